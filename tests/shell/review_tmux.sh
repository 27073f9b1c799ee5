#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# The built teno in a real terminal: HELP (F1) shows the command list and a
# key brings the text back; "...0" reads each line on row 24; the delete menu
# and the date stamp change the screen as they change the text; "...4" runs
# the vdctrl found on PATH.
# Usage: review_tmux.sh BUILD_DIR (exit 0 when every check passes)

set -u
build_dir=${1:?usage: review_tmux.sh BUILD_DIR}
# shellcheck source=../console/devices/tmux_session.bash
source "$(dirname "$0")/../console/devices/tmux_session.bash"
teno=$(program teno) || exit 1

row() { screen_text run | sed -n "${1}p" | sed 's/ *$//'; }
# Waits up to 5 s for row N to read TEXT exactly.
wait_for_row() {  # row text
  for _ in $(seq 50); do
    [ "$(row "$1")" == "$2" ] && return 0
    sleep 0.1
  done
  fail "row $1 never read '$2' (it reads '$(row "$1")')"
}

# A vdctrl of the test's own on PATH, noting the word it was given.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$1" >>"%s/vdctrl.words"\n' "$work" >"$work/bin/vdctrl"
chmod +x "$work/bin/vdctrl"
start_session run \
  "PATH='$work/bin' TENO_BEEPER=none '$teno'; echo \$? >status; exec sleep 60"
wait_for run "テンキーのみによる片手ライター(テノ)" || exit 1

# ｶ, the line end, ｱ: two lines of text.
tmux_ send-keys -t run KP1 KP6 KPEnter KPEnter KP1 KPEnter
wait_for_row 4 "ｱ"

tmux_ send-keys -t run F1
wait_for run "テノコマンド一覧"
wait_for_row 24 "  なにかキーを押すと前画面に戻ります。"
tmux_ send-keys -t run KP5
wait_for_row 3 "ｶ"
wait_for_row 4 "ｱ"
wait_for_row 2 ""
wait_for run "入力 ＯＫ"
check_equal "status row after the list" "入力 ＯＫ" "$(row 24 | sed 's/^ *//')"
check_equal "mode line after the list" "  現在モード ＝    点字書側点番号式    半角    カタカナ" "$(row 25)"

# "...0": each line in turn on row 24, then "読み終了". (The silent beeper
# keeps the pace of the cues; the log would not wait.)
tmux_ send-keys -t run KP. KP. KP. KP0
wait_for_row 24 "ｶ"
wait_for_row 24 "ｱ"
wait_for run "読み終了"
check_equal "text after the reading" "ｶ|ｱ" "$(row 3)|$(row 4)"

# "9 9 RETURN" deletes the line being written; "- RETURN" writes the date.
tmux_ send-keys -t run KP9 KP9 KPEnter
wait_for_row 4 ""
tmux_ send-keys -t run KP- KPEnter
wait_for_row 5 "  $(date +%Y/%m/%d)"

# "...4": the vdctrl on PATH runs with the word for voice on.
tmux_ send-keys -t run KP. KP. KP. KP4
wait_for run "ボイス  オン"
check_equal "vdctrl words" "sw1on" "$(cat "$work/vdctrl.words" 2>/dev/null)"

# ESC ends teno before the folder goes.
tmux_ send-keys -t run Escape
for _ in $(seq 50); do
  [ -s "$work/run/status" ] && break
  sleep 0.1
done
check_equal "exit code" 1 "$(cat "$work/run/status" 2>/dev/null)"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all review checks passed"
