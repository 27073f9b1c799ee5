#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# The built teno without a terminal: "--version" and "--help" print their
# text to a pipe or a file, with no cue, and end with exit code 0; "?"
# prints the screen with the command list; a run that needs keys says that
# it needs a terminal. Every way but the first two ends with exit code 1.
# Usage: teno_without_terminal.sh BUILD_DIR (exit 0 when every check passes)

set -u
build_dir=${1:?usage: teno_without_terminal.sh BUILD_DIR}
teno=$(realpath "$build_dir/teno")
export LANG=C.UTF-8 LC_ALL=C.UTF-8 TENO_BEEPER=none
[ -x "$teno" ] || { echo "FAIL: $teno is not built"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
run() {  # name args...: stdin from /dev/null, stdout and stderr to files
  local name=$1
  shift
  "$teno" "$@" </dev/null >"$name.out" 2>"$name.err"
  echo $? >"$name.status"
}
expect() {  # name exit-code text-on-stdout text-on-stderr ("" for none)
  [ "$(cat "$1.status")" == "$2" ] || fail "$1: exit code $(cat "$1.status"), not $2"
  if [ -n "$3" ]; then
    grep -qF -- "$3" "$1.out" || fail "$1: '$3' not on stdout: $(head -c 300 "$1.out")"
  else
    [ ! -s "$1.out" ] || fail "$1: stdout not empty: $(head -c 300 "$1.out")"
  fi
  if [ -n "$4" ]; then
    grep -qF -- "$4" "$1.err" || fail "$1: '$4' not on stderr: $(cat "$1.err")"
  fi
}

title="テンキーのみによる片手ライター(テノ)"
TENO_BEEPER=log:$work/cues.log run version --version
expect version 0 "$title" ""
grep -qF "LGPL-2.1-or-later" version.out || fail "version: no licence named"
TENO_BEEPER=log:$work/cues.log run help --help extra words
expect help 0 "TENO --help | --version | ?" ""
[ ! -s "$work/cues.log" ] || fail "--help or --version played: $(cat "$work/cues.log")"
grep -q $'\e' help.out && fail "help: screen codes in the text"
# The lines as written: none broken where the screen would wrap it.
for line in "....(CR) > クイット" "は 3)    8 > キャンセル"; do
  grep -B1 -F -- "$line" help.out | head -n 1 | grep -q . || fail "help: a blank line before '$line'"
done
tail -n 1 help.out | grep -qF "...5 > 文字ＢＭ OFF" || fail "help: the command list does not end it"
[ "$(TENO_BEEPER=none "$teno" --help 2>/dev/null >/dev/full; echo $?)" == 1 ] \
  || fail "help: a failed write ended with exit code 0"
run question "?"
expect question 1 "テノコマンド一覧" ""
grep -qF -- "$title" question.out || fail "question: the title is missing"
run usage a b c
expect usage 1 "USAGE: TENO" ""
run writing
expect writing 1 "" "must be a terminal"
[ ! -e tenomemo.txt ] || fail "writing: a save file was made"
# A sound setting that cannot be used is named where it was made.
mkdir -p "$work/settings/teno"
echo "sound = log:" >"$work/settings/teno/teno.conf"
(
  unset TENO_BEEPER
  XDG_CONFIG_HOME="$work/settings" run from_file "?"
)
XDG_CONFIG_HOME="$work/settings" TENO_BEEPER=log: run from_environment "?"
expect from_file 1 "テノコマンド一覧" "$work/settings/teno/teno.conf: sound = log: names no file"
grep -q TENO_BEEPER from_file.err && fail "from_file: the warning names TENO_BEEPER"
expect from_environment 1 "テノコマンド一覧" "TENO_BEEPER=log: names no file"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks without a terminal passed"
