#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# The built teno in a real terminal against what could lose the text: every
# signal that would end it saves the pad and gives the terminal back; a FIFO
# as the save name, the phrase table or the cue log never hangs it; no
# phrase or memo moves the title or the mode line; the
# closing save's last way out is TMPDIR; a terminal without cursor
# addressing is refused with a reason.
# Usage: teno_no_byte_lost_tmux.sh BUILD_DIR (exit 0 when every check passes)

set -u
build_dir=${1:?usage: teno_no_byte_lost_tmux.sh BUILD_DIR}
# shellcheck source=tmux_session.bash
source "$(dirname "$0")/tmux_session.bash"
teno=$(program teno) || exit 1

# Starts teno with ARGS (and the environment words in ENV) in $work/NAME, in
# a session of 80 x 25. The terminal settings before and after the run land
# in stty.before and stty.after, the exit code in status (written last, so
# the settings are there once it is), stderr in err.
start() {  # name env [args...]
  local name=$1 env=$2
  shift 2
  start_session "$name" \
    "stty -g >stty.before; env TERM=xterm-256color TENO_BEEPER=none $env '$teno' $* 2>err; \
     code=\$?; stty -g >stty.after; echo \$code >status; exec sleep 60"
}

title="テンキーのみによる片手ライター(テノ)"

# ｶ (dots 1 6) and a line end, then the signal.
signals="QUIT USR1 USR2 ALRM VTALRM PROF XCPU SYS TRAP IO PWR RTMIN RTMAX"
for sig in $signals; do start "sig$sig" ""; done
for sig in $signals; do
  wait_for "sig$sig" "$title"
  tmux_ send-keys -t "sig$sig" KP1 KP6 KPEnter KPEnter
done
for sig in $signals; do
  wait_for "sig$sig" "ｶ" && kill -s "$sig" "$(teno_pid "sig$sig")"
done
for sig in $signals; do
  wait_for_file "$work/sig$sig/status" || fail "$sig: teno did not end"
  check_equal "$sig: exit code" 1 "$(cat "$work/sig$sig/status")"
  check_equal "$sig: the saved text" "b60d0a" "$(hex "$work/sig$sig/tenomemo.txt")"
  check_equal "$sig: the terminal settings" "$(cat "$work/sig$sig/stty.before")" \
    "$(cat "$work/sig$sig/stty.after")"
done

# FIFOs as the environment's save name, the cue log and the phrase table:
# teno starts, refuses the name (message 81, the standard name), writes the
# phrase table's absence, saves and quits.
mkdir -p "$work/fifo"
mkfifo "$work/fifo/named.txt" "$work/fifo/cues.log"
cp "$teno" "$work/fifo/teno"
mkfifo "$work/fifo/teno.tbl"
start_session fifo \
  "TERM=xterm-256color TENOTXT=named.txt TENO_BEEPER=log:cues.log ./teno 2>err; \
   echo \$? >status; exec sleep 60"
wait_for fifo "$title"
wait_for fifo "環境変数からの指定セーブファイル名は、不正です"
tmux_ send-keys -t fifo . KP1
wait_for fifo "TENO.TBL がありません"
tmux_ send-keys -t fifo KP1 KP6 KPEnter . . . KPEnter
wait_for_file "$work/fifo/status" || fail "fifo: teno did not end"
check_equal "fifo: the saved text" "b60d0a" "$(hex "$work/fifo/tenomemo.txt")"
grep -qF "cues.log" "$work/fifo/err" || fail "fifo: the cue log was not reported: $(cat "$work/fifo/err")"

# A phrase holding escape sequences, then a memo of line ends written back
# on the last text row: the title and the mode line stay where they are.
mkdir -p "$work/screen"
cp "$teno" "$work/screen/teno"
printf '\033[20A\033[2Jup\n' >"$work/screen/teno.tbl"
start_session screen \
  "TERM=xterm-256color TENO_BEEPER=log:/dev/null ./teno; exec sleep 60"
wait_for screen "$title"
tmux_ send-keys -t screen . KP1
wait_for screen "[20A[2Jup"
tmux_ send-keys -t screen KPEnter . / KP1 KPEnter KPEnter KP1 KPEnter KPEnter KP1 KPEnter KPEnter . /
for _ in $(seq 18); do tmux_ send-keys -t screen KPEnter; done
tmux_ send-keys -t screen . = KP1 KP6 KPEnter
sleep 1
check_equal "screen: row 1" "$title" "$(screen_text screen | sed -n 1p | sed 's/^ *//; s/ .*//')"
check_equal "screen: the mode line" "  現在モード ＝    点字書側点番号式    半角    カタカナ" \
  "$(screen_text screen | sed -n 25p | sed 's/ *$//')"
check_equal "screen: the last text row" "ｶ" "$(screen_text screen | sed -n 23p | sed 's/ *$//')"

# No name, no working directory and no home directory can take the text:
# it goes to a file of its own in TMPDIR, and stderr says where, after the
# terminal was given back.
mkdir -p "$work/fallback/gone" "$work/fallback/tmp"
tmux_ new-session -d -s fallback -x 80 -y 25 -c "$work/fallback/gone" \
  "rmdir '$work/fallback/gone'; env -u HOME TERM=xterm-256color TENO_BEEPER=log:/dev/null \
   TENOTXT=no/such/memo.txt TMPDIR='$work/fallback/tmp' '$teno' 2>'$work/fallback/err'; \
   echo \$? >'$work/fallback/status'; exec sleep 60"
wait_for fallback "$title"
tmux_ send-keys -t fallback KP1 KP6 KPEnter
wait_for fallback "ｶ"
kill -s HUP "$(teno_pid fallback)"
wait_for_file "$work/fallback/status" || fail "fallback: teno did not end"
saved=$(find "$work/fallback/tmp" -name 'teno-*.txt')
check_equal "fallback: the saved text" "b60d0a" "$(hex "$saved")"
grep -qF "teno: the text was saved in $saved" "$work/fallback/err" ||
  fail "fallback: stderr does not say where: $(cat "$work/fallback/err")"

# TERM=dumb cannot place the cursor: refused before anything is drawn.
start dumb "TERM=dumb"
wait_for_file "$work/dumb/status" || fail "dumb: teno did not end"
check_equal "dumb: exit code" 1 "$(cat "$work/dumb/status")"
grep -qF 'the terminal type "dumb" cannot move the cursor' "$work/dumb/err" ||
  fail "dumb: no reason on stderr: $(cat "$work/dumb/err")"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all no-byte-lost checks passed"
