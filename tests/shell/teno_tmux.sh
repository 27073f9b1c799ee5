#!/bin/bash
# Drives the built teno in a real terminal (tmux): it starts, shows the title,
# hint and mode lines, writes what is typed, saves it, and ESC ends it with
# exit code 1 and the terminal restored.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
export LANG=C.UTF-8 LC_ALL=C.UTF-8
session="teno-test-$$"
work=$(mktemp -d)
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; echo "--- screen ---"; cat "$work/screen" 2>/dev/null || true; exit 1; }

screen() { tmux capture-pane -p -t "$session" >"$work/screen"; }

wait_for() {
  for _ in $(seq 1 100); do
    screen
    grep -qF -- "$1" "$work/screen" && return 0
    sleep 0.1
  done
  fail "never showed: $1"
}

cd "$work"
tmux new-session -d -s "$session" -x 80 -y 25 \
  "TENO_BEEPER=log:$work/cues.log '$build_dir/teno'; echo \"exit=\$?\" >'$work/exit'; echo terminal-restored; sleep 30"
wait_for "テンキーのみによる片手ライター(テノ)"
wait_for "コマンド解説を見るには"
wait_for "現在モード ＝    点字書側点番号式    半角    カタカナ"

# ｶ then the line end, then "..(CR)" saves.
tmux send-keys -t "$session" 1 6 Enter
wait_for "ｶ"
tmux send-keys -t "$session" Enter . . Enter
wait_for "でセーブしました"
[ "$(od -An -tx1 "$work/tenomemo.txt" | tr -d ' \n')" = "b60d0a" ] \
  || fail "saved bytes: $(od -An -tx1 "$work/tenomemo.txt")"

tmux send-keys -t "$session" Escape
for _ in $(seq 1 50); do [ -s "$work/exit" ] && break; sleep 0.1; done
[ "$(cat "$work/exit" 2>/dev/null)" = "exit=1" ] || fail "exit code: $(cat "$work/exit" 2>/dev/null)"
grep -q "cue T50" "$work/cues.log" || fail "no quit cue"
# The terminal is back to normal: out of the alternate screen, cursor shown.
wait_for "terminal-restored"
[ "$(tmux display -p -t "$session" '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
[ "$(tmux display -p -t "$session" '#{cursor_flag}')" = 1 ] || fail "cursor left hidden"
echo "teno in tmux: ok"
