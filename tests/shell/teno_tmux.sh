#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# Drives the built teno in a real terminal (tmux): it starts, shows the title,
# hint and mode lines, writes what is typed, saves it, and ESC ends it with
# exit code 1 and the terminal restored.
# Usage: teno_tmux.sh BUILD_DIR (exit 0 when every check passes)

set -u
build_dir=${1:?usage: teno_tmux.sh BUILD_DIR}
# shellcheck source=../console/devices/tmux_session.bash
source "$(dirname "$0")/../console/devices/tmux_session.bash"
teno=$(program teno) || exit 1

start_session run \
  "TENO_BEEPER=log:cues.log '$teno'; echo \"exit=\$?\" >exit; echo terminal-restored; exec sleep 60"
wait_for run "テンキーのみによる片手ライター(テノ)" || exit 1
wait_for run "コマンド解説を見るには"
wait_for run "現在モード ＝    点字書側点番号式    半角    カタカナ"

# ｶ then the line end, then "..(CR)" saves.
tmux_ send-keys -t run 1 6 Enter
wait_for run "ｶ"
tmux_ send-keys -t run Enter . . Enter
wait_for run "でセーブしました"
check_equal "saved bytes" "b60d0a" "$(od -An -tx1 "$work/run/tenomemo.txt" 2>/dev/null | tr -d ' \n')"

tmux_ send-keys -t run Escape
for _ in $(seq 50); do
  [ -s "$work/run/exit" ] && break
  sleep 0.1
done
check_equal "exit code" "exit=1" "$(cat "$work/run/exit" 2>/dev/null)"
grep -q "cue T50" "$work/run/cues.log" || fail "no quit cue"
# The terminal is back to normal: out of the alternate screen, cursor shown.
wait_for run "terminal-restored"
check_equal "alternate screen" 0 "$(tmux_ display -p -t run '#{alternate_on}')"
check_equal "cursor shown" 1 "$(tmux_ display -p -t run '#{cursor_flag}')"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "teno in tmux: ok"
