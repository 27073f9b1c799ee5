#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# teno installed as a Linux program, into a temporary DESTDIR: the program
# and every data file in lib/teno, the links on the PATH, the man page; the
# link runs it, and it finds the installed phrase table through the link,
# or the user's own table in ~/.config/teno first; the vdctrl link lets it
# find vdctrl on the PATH.
# Usage: installed_tmux.sh BUILD_DIR (exit 0 when every check passes)

set -u
build_dir=${1:?usage: installed_tmux.sh BUILD_DIR}
source_dir=$(realpath "$(dirname "$0")/../..")
# shellcheck source=../console/devices/tmux_session.bash
source "$source_dir/tests/console/devices/tmux_session.bash"
program teno >/dev/null || exit 1

stage=$work/stage
DESTDIR=$stage cmake --install "$build_dir" --prefix /usr >"$work/install.log" 2>&1 \
  || { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
lib=$stage/usr/lib/teno
link=$stage/usr/bin/teno

[ -x "$lib/teno" ] || fail "no program in lib/teno"
for data_file in "$source_dir"/data/*; do
  installed=$lib/$(basename "$data_file")
  cmp -s "$data_file" "$installed" || fail "$(basename "$data_file") not installed"
  [ ! -x "$data_file" ] || [ -x "$installed" ] || fail "$(basename "$data_file") lost its execute bit"
done
# teno, and vdctrl, which teno looks for on the PATH.
for linked in teno vdctrl; do
  [ "$linked" == teno ] || [ -e "$source_dir/data/$linked" ] || continue
  check_equal "the link bin/$linked" "../lib/teno/$linked" "$(readlink "$stage/usr/bin/$linked")"
  [ -x "$stage/usr/bin/$linked" ] || fail "bin/$linked does not lead to a program"
done
for page in "$source_dir"/man/*.1; do
  installed_page=$stage/usr/share/man/man1/$(basename "$page").gz
  gzip -dc "$installed_page" 2>/dev/null | cmp -s - "$page" || fail "no man page $(basename "$page")"
done
# Nothing lands outside DESTDIR.
grep -v "^-- Install configuration" "$work/install.log" | grep -v -- "-- \(Installing\|Up-to-date\): $stage/" \
  && fail "installed outside DESTDIR"

# The link runs the program, without a terminal.
TENO_BEEPER=none "$link" --version </dev/null >"$work/version" 2>/dev/null
check_equal "exit code of --version" 1 "$?"
grep -qF "テンキーのみによる片手ライター(テノ)" "$work/version" || fail "--version printed: $(cat "$work/version")"

# Phrase 1 (".1") as a user hears of it: in the text, with the phrase cue.
insert_phrase() {  # name: runs the link in $work/name with HOME=$work/name/home
  mkdir -p "$work/$1/home"
  start_session "$1" \
    "HOME='$work/$1/home' XDG_CONFIG_HOME= PATH='$stage/usr/bin:$PATH' \
     VDCTRL_SPEAKUP='$work/no-speakup' VDCTRL_FENRIR_DIR='$work' \
     TENO_BEEPER=log:cues.log '$link'; exec sleep 60"
  wait_for "$1" "コマンド解説を見るには" || return
  tmux_ send-keys -t "$1" . 1
}
installed_phrase=$(head -n 1 "$lib/teno.tbl" | iconv -f CP932 -t UTF-8 | tr -d '\r')
[ -n "$installed_phrase" ] || fail "the installed teno.tbl has no first phrase"
insert_phrase installed && wait_for installed "$installed_phrase"

mkdir -p "$work/own/home/.config/teno"
printf 'WATASHI NO BUNSHOU\r\n' >"$work/own/home/.config/teno/TENO.TBL"
insert_phrase own && wait_for own "WATASHI NO BUNSHOU"

for name in installed own; do
  grep -q "cue T56" "$work/$name/cues.log" 2>/dev/null || fail "$name: no phrase cue T56"
done

# The installed vdctrl is found on the PATH through its link: "...1" runs it
# (T19), where a missing one would buzz (T67).
if [ -e "$source_dir/data/vdctrl" ]; then
  tmux_ send-keys -t installed . . . 1
  wait_for installed "キーエコー  オフ"
  for _ in $(seq 50); do
    grep -q "cue T19" "$work/installed/cues.log" && break
    sleep 0.1
  done
  grep -q "cue T19" "$work/installed/cues.log" || fail "the installed vdctrl did not run"
  grep -q "cue T67" "$work/installed/cues.log" && fail "vdctrl was not found on the PATH"
fi

[ "$failures" -eq 0 ] && echo "installed teno: ok"
exit "$((failures > 0))"
