#!/bin/bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# Drives the built teno in a real terminal (tmux) with the shipped
# dictionaries: ".9" and the six-dot code of 山, in a second run that of 〔,
# then ".8" in a third and the kan-tenji code of 山; each run saves, and the
# file holds the character.
set -uo pipefail
build_dir=$(cd "$1" && pwd)
source "$(dirname "$0")/../console/devices/tmux_session.bash"
teno=$(program teno)

# keys...: types them in a fresh run in its own folder, then saves and quits.
write_kanji() {
  local name=$1
  shift
  start_session "$name" \
    "TENO_BEEPER=log:$work/$name/cues.log '$teno'; sleep 30"
  wait_for "$name" "コマンド解説を見るには" || return
  tmux_ send-keys -t "$name" "$@"
}

save_and_check() {  # name, expected saved bytes in hex
  tmux_ send-keys -t "$1" Enter . . Enter
  wait_for "$1" "でセーブしました" || return
  check_equal "$1 saved bytes" "$2" "$(od -An -tx1 "$work/$1/tenomemo.txt" | tr -d ' \n')"
  tmux_ send-keys -t "$1" Escape
}

# 山 is 456-156-34 in six-dot kanji; Shift-JIS 8E 52.
write_kanji six . 9
wait_for six "辞書ＯＮ"
wait_for six "漢字入力可能"
tmux_ send-keys -t six 4 5 6 0 1 5 6 0 3 4 Enter
wait_for six "山"
save_and_check six "8e520d0a"
grep -q "cue T36" "$work/six/cues.log" || fail "six: no six-dot loading cue"
grep -q "cue T64" "$work/six/cues.log" || fail "six: no dictionary-on cue"

# 〔 is 4-4-12356, which the six-dot table writes with a wrong escape (―);
# the shipped dictionary holds the character meant, Shift-JIS 81 6B.
write_kanji bracket . 9
wait_for bracket "漢字入力可能"
tmux_ send-keys -t bracket 4 0 4 0 1 2 3 5 6 Enter
wait_for bracket "〔"
save_and_check bracket "816b0d0a"

# 山 is 34 then 1 in kan-tenji once the top marks are dropped.
write_kanji eight . 8
wait_for eight "辞書ＯＮ"
tmux_ send-keys -t eight 3 4 0 1 Enter
wait_for eight "山"
save_and_check eight "8e520d0a"
grep -q "cue T37" "$work/eight/cues.log" || fail "eight: no kan-tenji loading cue"

[ "$failures" -eq 0 ] || exit 1
echo "dictionaries in tmux: ok"
