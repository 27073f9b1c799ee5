#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# The built teno in a real terminal, as a user meets it: "?" leaves the
# title and the whole command list behind; closing the terminal or stopping
# teno with a signal saves the text of the pad in the working directory;
# the screen comes back after the window was too small; the Linux console's
# keypad works; keys teno cannot use sound the error buzz.
# Usage: teno_session_tmux.sh BUILD_DIR (exit 0 when every check passes)

set -u
build_dir=${1:?usage: teno_session_tmux.sh BUILD_DIR}
# shellcheck source=tmux_session.bash
source "$(dirname "$0")/tmux_session.bash"
teno=$(program teno) || exit 1

# Starts teno with ARGS in a directory of its own, $work/NAME, in a session
# of 80 x 25; its exit code lands in $work/NAME/status. The shell stays, so
# the pane keeps what teno left on it.
start() {  # name term [args...]
  local name=$1 term=$2
  shift 2
  start_session "$name" \
    "TERM=$term TENO_BEEPER=log:cues.log '$teno' $*; echo \$? >status; exec sleep 60"
}

title="テンキーのみによる片手ライター(テノ)"

# "?": the title, the usage line and the command list stay on the terminal,
# the title too although the list scrolled it off the 25 rows.
start help xterm-256color "?"
wait_for_file "$work/help/status" || fail "help: teno did not end"
check_equal "help: exit code" 1 "$(cat "$work/help/status")"
left=$(tmux_ capture-pane -p -S - -t help)
for text in "$title" "USAGE: TENO" "テノコマンド一覧" "...5 > 文字ＢＭ OFF"; do
  grep -qF -- "$text" <<<"$left" || fail "help: '$text' was not left on the terminal"
done
check_equal "help: the title comes first" "$title" \
  "$(grep -v '^$' <<<"$left" | head -1 | sed 's/^ *//; s/ .*//')"

# The text of the pad is saved when the terminal goes away or teno is asked
# to stop: ｶ (dots 1 6) and the line end.
for way in kill-session TERM INT HUP; do
  start "save$way" xterm-256color
done
for way in kill-session TERM INT HUP; do
  wait_for "save$way" "$title"
  tmux_ send-keys -t "save$way" KP1 KP6 KPEnter KPEnter
done
for way in kill-session TERM INT HUP; do
  wait_for "save$way" "ｶ"
  if [ "$way" == kill-session ]; then
    tmux_ kill-session -t "save$way"
  else
    kill -s "$way" "$(teno_pid "save$way")"
  fi
done
for way in kill-session TERM INT HUP; do
  wait_for_file "$work/save$way/tenomemo.txt"
  check_equal "$way: the saved text" "b60d0a" "$(hex "$work/save$way/tenomemo.txt")"
done

# Too small a window: a notice; back at 80 x 25, the screen as it was.
start resize xterm-256color
wait_for resize "$title"
tmux_ send-keys -t resize KP1 KP6 KPEnter
wait_for resize "ｶ"
tmux_ resize-window -t resize -x 60 -y 20
wait_for resize "80x25"
tmux_ send-keys -t resize KP1 KPEnter
tmux_ resize-window -t resize -x 80 -y 25
wait_for resize "$title"
wait_for resize "ｶｱ"
check_equal "resize: the mode line" "  現在モード ＝    点字書側点番号式    半角    カタカナ" \
  "$(screen_text resize | sed -n 25p | sed 's/ *$//')"

# The Linux console: keypad mode is switched on by hand, and its own
# sequences are read (ESC O q and ESC O v are 1 and 6, ESC O M Enter).
start linux linux
wait_for linux "$title"
check_equal "linux: keypad mode" 1 "$(tmux_ display -p -t linux '#{keypad_flag}')"
tmux_ send-keys -t linux -l $'\eOq\eOv\eOM'
wait_for linux "ｶ"
tmux_ send-keys -t linux Escape
wait_for_file "$work/linux/status" || fail "linux: Esc did not end teno"
check_equal "linux: keypad mode after the end" 0 "$(tmux_ display -p -t linux '#{keypad_flag}')"

# Keys teno cannot use sound the error buzz, whatever the terminal sends for
# them: Tab, then Ctrl+A.
start refused xterm-256color
wait_for refused "$title"
buzzes() { grep -c "cue T03" "$work/refused/cues.log"; }
wait_for_buzzes() {  # count
  for _ in $(seq 50); do
    [ "$(buzzes)" == "$1" ] && return 0
    sleep 0.1
  done
  fail "refused: expected $1 error buzz(es), the cue log has $(buzzes)"
}
tmux_ send-keys -t refused Tab
wait_for_buzzes 1
tmux_ send-keys -t refused C-a
wait_for_buzzes 2

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all teno session checks passed"
