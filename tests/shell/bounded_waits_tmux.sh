#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# The built teno in a real terminal where it waits on something outside it:
# Esc keeps the unsaved text in a recovery file and leaves the save file
# alone; a keypad key split over a slow link is still the key; an endless
# user dictionary and a vdctrl that never ends or takes over the terminal
# neither hang teno nor keep a termination request from saving the text
# within a second.
# Usage: bounded_waits_tmux.sh BUILD_DIR (exit 0 when every check passes)

set -u
build_dir=${1:?usage: bounded_waits_tmux.sh BUILD_DIR}
# shellcheck source=../console/devices/tmux_session.bash
source "$(dirname "$0")/../console/devices/tmux_session.bash"
teno=$(program teno) || exit 1

title="テンキーのみによる片手ライター(テノ)"

# Starts teno in $work/NAME with the environment words ENV; the exit code
# lands in status, stderr in err, the cues in cues.log.
start() {  # name env
  start_session "$1" \
    "env TERM=xterm-256color TENO_BEEPER=log:cues.log $2 '$teno' 2>err; \
     echo \$? >status; exec sleep 60"
  wait_for "$1" "$title"
}
# Waits up to one second for teno in NAME to end.
ends_within_a_second() {  # name what
  for _ in $(seq 10); do
    [ -s "$work/$1/status" ] && return 0
    sleep 0.1
  done
  fail "$1: $2 did not end teno within a second"
  return 1
}
running() { [ ! -e "$work/$1/status" ]; }

# Esc with a text no save has written: the save file stays as it was, the
# text is in a file named by the date and time under the state folder, and
# stderr says where.
mkdir -p "$work/esc"
printf 'kept\r\n' >"$work/esc/memo.txt"
start esc "TENOTXT=memo.txt XDG_STATE_HOME='$work/esc/state'"
tmux_ send-keys -t esc KP1 KP6 KPEnter
wait_for esc "ｶ"
tmux_ send-keys -t esc Escape
ends_within_a_second esc "Esc"
check_equal "esc: the save file" "6b6570740d0a" "$(hex "$work/esc/memo.txt")"
recovery=$(ls "$work/esc/state/teno/"*.txt 2>/dev/null)
[[ $(basename "$recovery") =~ ^[0-9]{8}-[0-9]{6}\.txt$ ]] || fail "esc: recovery file '$recovery'"
check_equal "esc: the recovery file" "b60d0a" "$(hex "$recovery")"
grep -qF "kept in $recovery" "$work/esc/err" || fail "esc: stderr: $(cat "$work/esc/err")"

# ESC, 80 ms, "Op" (keypad 0 as a slow link delivers it): the key, not Esc.
# The pause is the tmux server's own, so no client start-up adds to it.
split_keys() {  # name
  tmux_ send-keys -t "$1" -H 1b \; run-shell "sleep 0.08" \; send-keys -t "$1" -l Op
}
start split ""
split_keys split
sleep 0.5
running split || fail "split: a keypad key split by 80 ms was taken as Esc"
grep -q "cue T50" "$work/split/cues.log" && fail "split: the quit cue played"
tmux_ send-keys -t split Escape
ends_within_a_second split "a lone Esc"
# With ESCDELAY=20 the same split is an Esc, as the user asked.
start short "ESCDELAY=20"
split_keys short
ends_within_a_second short "ESC after ESCDELAY"

# The user dictionary is /dev/zero: "cannot be opened", and teno goes on.
mkdir -p "$work/zero/config/teno"
ln -s /dev/zero "$work/zero/config/teno/tenomy.dic"
start zero "XDG_CONFIG_HOME='$work/zero/config'"
tmux_ send-keys -t zero . +
wait_for zero "TENOMY.DIC がありません"
tmux_ send-keys -t zero KP1 KP6 KPEnter KPEnter
wait_for zero "ｶ"
kill -TERM "$(teno_pid zero)"
ends_within_a_second zero "SIGTERM"
check_equal "zero: the saved text" "b60d0a" "$(hex "$work/zero/tenomemo.txt")"

# A 20 GB sparse user dictionary without a line end: SIGTERM during the
# search saves the text at once.
mkdir -p "$work/sparse/config/teno"
truncate -s 20G "$work/sparse/config/teno/tenomy.dic"
start sparse "XDG_CONFIG_HOME='$work/sparse/config'"
tmux_ send-keys -t sparse KP1 KP6 KPEnter KPEnter . + KP1 KP2 KPEnter KPEnter
sleep 0.5
kill -TERM "$(teno_pid sparse)"
ends_within_a_second sparse "SIGTERM during the search"
check_equal "sparse: the saved text" "b60d0a" "$(hex "$work/sparse/tenomemo.txt")"

# vdctrl programs of the test's own, first on the PATH.
vdctrl_in() {  # name script
  mkdir -p "$work/$1/bin"
  printf '#!/bin/sh\n%s\n' "$2" >"$work/$1/bin/vdctrl"
  chmod +x "$work/$1/bin/vdctrl"
}

# A vdctrl that never ends and ignores SIGTERM and SIGHUP: SIGTERM saves and
# ends it too.
vdctrl_in hang "trap '' TERM HUP; echo \$\$ >'$work/hang/vdctrl.pid'; exec sleep 1000"
start hang "PATH='$work/hang/bin:$PATH'"
tmux_ send-keys -t hang KP1 KP6 KPEnter KPEnter
wait_for hang "ｶ"
tmux_ send-keys -t hang . . . KP3
wait_for_file "$work/hang/vdctrl.pid" || fail "hang: vdctrl did not run"
hanging=$(cat "$work/hang/vdctrl.pid")
kill -TERM "$(teno_pid hang)"
for _ in $(seq 10); do
  [ -s "$work/hang/tenomemo.txt" ] && break
  sleep 0.1
done
check_equal "hang: the text saved within a second" "b60d0a" "$(hex "$work/hang/tenomemo.txt")"
[ -d "/proc/$hanging" ] && fail "hang: vdctrl was left running"
# On the way out the voice is switched back on by the same vdctrl, which
# hangs again: only its time limit holds teno.
wait_for_file "$work/hang/status" ||
  for _ in $(seq 30); do [ -s "$work/hang/status" ] && break; sleep 0.1; done
[ -s "$work/hang/status" ] || fail "hang: teno did not end after the time limit"

# The terminal closes while it runs: the text is saved all the same.
vdctrl_in hup "trap '' TERM HUP; echo \$\$ >'$work/hup/vdctrl.pid'; exec sleep 1000"
start_session hup "cd '$work/hup' && env TERM=xterm-256color TENO_BEEPER=none \
  PATH='$work/hup/bin:$PATH' '$teno'"
wait_for hup "$title"
tmux_ send-keys -t hup KP1 KP6 KPEnter KPEnter . . . KP3
wait_for_file "$work/hup/vdctrl.pid" || fail "hup: vdctrl did not run"
tmux_ kill-session -t hup
for _ in $(seq 10); do
  [ -s "$work/hup/tenomemo.txt" ] && break
  sleep 0.1
done
check_equal "hup: the saved text" "b60d0a" "$(hex "$work/hup/tenomemo.txt")"

# Left alone, the hanging vdctrl is ended at the time limit and counts as
# failed (T67 and the error buzz); teno goes on.
vdctrl_in limit "exec sleep 1000"
start limit "PATH='$work/limit/bin:$PATH'"
tmux_ send-keys -t limit . . . KP3
wait_for_cue "$work/limit/cues.log" T67 70 || fail "limit: no failure cue after the time limit"
tmux_ send-keys -t limit KP1 KP6 KPEnter
wait_for limit "ｶ"

# A vdctrl that sets the terminal to cooked mode and clears the screen: teno
# puts its own mode back and redraws everything.
vdctrl_in tty "trap '' TTOU; stty sane </dev/tty; printf '\\033[2J\\033[Hwiped' >/dev/tty"
start tty "PATH='$work/tty/bin:$PATH'"
tmux_ send-keys -t tty . . . KP3
wait_for_cue "$work/tty/cues.log" T19 30
wait_for tty "$title"
screen_text tty | grep -qF "wiped" && fail "tty: the screen was not redrawn"
tmux_ send-keys -t tty KP1 KP6 KPEnter
wait_for tty "ｶ"

exit $((failures > 0))
