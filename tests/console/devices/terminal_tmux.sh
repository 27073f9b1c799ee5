#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# The terminal layer in a real terminal: the screen fixture runs in tmux,
# and the pane is checked for its text and colours, the key codes of the
# keypad, cursor and function keys, the notice of a terminal too small, and
# the terminal given back on every way out.
# Usage: terminal_tmux.sh BUILD_DIR (exit 0 when every check passes)

set -u
build_dir=${1:?usage: terminal_tmux.sh BUILD_DIR}
# shellcheck source=tmux_session.bash
source "$(dirname "$0")/tmux_session.bash"
fixture=$(program screen_fixture) || exit 1

# Starts the fixture in its own session of COLUMNS x ROWS, with extra
# environment settings; its stderr, the terminal's settings after it and
# its exit code land in $work/NAME.*. The shell stays, so the pane keeps
# the terminal's modes for the checks. IGNORED names signals the fixture is
# started ignoring, as nohup does.
start() {  # name columns rows [VAR=value ...]
  local name=$1 columns=$2 rows=$3
  shift 3
  tmux_ new-session -d -s "$name" -x "$columns" -y "$rows" \
    "${IGNORED:+trap '' $IGNORED; }env $* '$fixture' 2>'$work/$name.err'; status=\$?; stty -a >'$work/$name.stty'; echo \$status >'$work/$name.status'; exec sleep 60"
}
row() { screen_text "$1" | sed -n "$2p"; }
exit_status() {  # name: waits up to 5 s for the fixture to end
  for _ in $(seq 50); do
    [ -s "$work/$1.status" ] && { cat "$work/$1.status"; return; }
    sleep 0.1
  done
  echo "still running"
}
# The key codes the fixture echoes on rows 10 to 20, as one line.
codes() { tmux_ capture-pane -p -t "$1" -S 9 -E 19 | tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }
# Waits up to 5 s for what READ says of the pane to be EXPECTED.
wait_until() {  # read what name expected
  for _ in $(seq 50); do
    [ "$("$1" "$3")" == "$4" ] && return 0
    sleep 0.1
  done
  check_equal "$3: $2" "$4" "$("$1" "$3")"
}
wait_for_codes() { wait_until codes "key codes" "$@"; }  # name expected
# The attribute codes right before TEXT on row ROW, one line, space separated.
attributes_before() {  # name row text
  tmux_ capture-pane -p -e -t "$1" | sed -n "$2p" |
    grep -oP "(\x1b\[[0-9;]*m)+(?=\Q$3\E)" | head -1 | tr -c '0-9' ' ' | tr -s ' '
}
check_attributes() {  # name row text code...
  local name=$1 row_number=$2 text=$3
  shift 3
  local found
  found=" $(attributes_before "$name" "$row_number" "$text") "
  for code in "$@"; do
    [[ "$found" == *" $code "* ]] || fail "$name: '$text' lacks attribute $code (has:$found)"
  done
}
# The terminal as the program left it: main screen, cursor shown, keypad
# back in numeric mode, lines edited and echoed again.
check_restored() {  # name
  check_equal "$1: terminal modes after the end" "alternate 0 cursor 1 keypad 0" \
    "$(tmux_ display -p -t "$1" 'alternate #{alternate_on} cursor #{cursor_flag} keypad #{keypad_flag}')"
  local settings
  settings=" $(tr '\n;' '  ' <"$work/$1.stty") "
  for setting in icanon echo icrnl; do
    [[ "$settings" == *" $setting "* ]] || fail "$1: the terminal was left with -$setting"
  done
}
fixture_pid() { pgrep -P "$(tmux_ display -p -t "$1" '#{pane_pid}')"; }

# A terminal smaller than 80 x 25 is refused.
for size in "80 24" "79 25"; do
  name="small${size/ /x}"
  start "$name" $size
  check_equal "$name: exit code" 1 "$(exit_status "$name")"
  grep -qF "it needs at least 80x25" "$work/$name.err" ||
    fail "$name: no size message on stderr: $(cat "$work/$name.err")"
done

start main 80 25
start linux 80 25 TERM=linux
for signal in TERM HUP INT QUIT SEGV ABRT; do start "signal$signal" 80 25; done
IGNORED="HUP USR1 RTMIN" start ignoring 80 25
# In a shell with job control, where a stop really stops (a process group
# without one, as under tmux's own shell, drops it).
tmux_ new-session -d -s stopping -x 80 -y 25 "env HISTFILE=/dev/null PS1='$ ' bash --norc --noprofile -i"
tmux_ send-keys -t stopping "'$fixture' 2>'$work/stopping.err'" Enter

# The screen: Japanese text laid out by source bytes, in its colours.
wait_for main "keys:"
check_equal "title" " テンキー画面の試験" "$(row main 1)"
check_equal "colour words" "白 赤い字 緑 黄色 水色" "$(row main 2)"
check_equal "reverse video" "反転表示 黄色の反転" "$(row main 3)"
check_equal "half-width katakana" "ｶﾀｶﾅ ﾃﾝｷｰ" "$(row main 4)"
check_equal "a character at columns 79-80" "$(printf '%78s')端" "$(row main 5)"
check_equal "one-column characters keep two columns" "○ ← ” A" "$(row main 6)"
check_equal "yen sign and overline" "¥100 ‾" "$(row main 7)"
check_equal "mode line" " モード行" "$(row main 25)"
check_attributes main 1 " テンキー" 33
check_attributes main 2 "赤い字" 31
check_attributes main 2 "緑" 32
check_attributes main 2 "黄色" 33
check_attributes main 2 "水色" 36
check_attributes main 3 "反転表示" 7
check_attributes main 3 "黄色の反転" 7 33
check_attributes main 25 " モード行" 7 36

# Keys: tmux sends the keypad in application mode, as ESC O sequences.
tmux_ send-keys -t main KP1 KP2 KP+ KP- KP\* KP/ KP. KP0 KPEnter
tmux_ send-keys -t main Up Down Left Right Home End F1
tmux_ send-keys -t main F2 F12 S-F1 PPage NPage IC DC BSpace Enter S-Home
tmux_ send-keys -t main -l $'\eOX\eOl9='
wait_for_codes main "49 50 43 45 42 47 46 48 13 11 10 8 12 26 41 41 127 127 127 61 44 33 33 8 13 30 61 44 57 61"
# Home blanked row 6: nothing of its one-column characters stays behind.
check_equal "row 6 blanked" "" "$(row main 6)"

# Too small after a resize: a notice, whole even where it needs two rows,
# and keys still read; then the screen again.
tmux_ resize-window -t main -x 70 -y 25
wait_for main "it needs at least 80x25"
tmux_ resize-window -t main -x 40 -y 10
wait_for main "(columns x rows)"
tmux_ send-keys -t main KP5
tmux_ resize-window -t main -x 80 -y 25
wait_for main "テンキー画面の試験"
wait_for_codes main "49 50 43 45 42 47 46 48 13 11 10 8 12 26 41 41 127 127 127 61 44 33 33 8 13 30 61 44 57 61 53"
check_equal "title after the resize" " テンキー画面の試験" "$(row main 1)"

# A lone Esc is the Esc key; the fixture ends on it and leaves its text.
tmux_ send-keys -t main Escape
check_equal "main: exit code" 0 "$(exit_status main)"
wait_for main "49 50 43 45 42"
screen_text main | grep -qF "ｶﾀｶﾅ ﾃﾝｷｰ" || fail "main: the text was not left on the terminal"
check_restored main

# The Linux console: its own keypad sequences, and keypad mode set by hand.
wait_for linux "keys:"
check_equal "linux: keypad mode at start" 1 "$(tmux_ display -p -t linux '#{keypad_flag}')"
tmux_ send-keys -t linux -l $'\eOl\eOS\eOR\eOQ\eOP\e[[A\e[[B\eOq'
wait_for_codes linux "43 45 42 47 61 41 127 49"
tmux_ send-keys -t linux Escape
check_equal "linux: exit code" 0 "$(exit_status linux)"
check_restored linux

# Signals. A termination request (SIGQUIT too) reaches the program as a key;
# crashes give the terminal back and end it.
for signal in TERM HUP INT QUIT SEGV ABRT; do wait_for "signal$signal" "keys:"; done
for signal in TERM HUP INT QUIT SEGV ABRT; do kill -s "$signal" "$(fixture_pid "signal$signal")"; done
for signal in TERM HUP INT QUIT; do
  name="signal$signal"
  check_equal "$name: exit code" 3 "$(exit_status "$name")"
  wait_for "$name" "terminate requested"
  check_restored "$name"
done
# The crash goes on to the disposition found at start: death by the signal,
# or in a sanitizer build the sanitizer's report and its exit code.
segv_status=$(exit_status signalSEGV)
if grep -qF "AddressSanitizer: SEGV" "$work/signalSEGV.err"; then
  check_equal "signalSEGV: exit code" 1 "$segv_status"
else
  check_equal "signalSEGV: exit code" $((128 + 11)) "$segv_status"
fi
check_restored signalSEGV
check_equal "signalABRT: exit code" $((128 + 6)) "$(exit_status signalABRT)"
check_restored signalABRT
# A stop gives the terminal back; once continued, the program takes it again.
modes() { tmux_ display -p -t "$1" 'alternate #{alternate_on} keypad #{keypad_flag}'; }
wait_for stopping "keys:"
stopping_pid=$(fixture_pid stopping)
kill -s TSTP "$stopping_pid"
wait_for stopping "Stopped"
check_equal "stopping: process state" T "$(ps -o stat= -p "$stopping_pid" | cut -c1)"
check_equal "stopping: terminal modes while stopped" "alternate 0 keypad 0" "$(modes stopping)"
tmux_ send-keys -t stopping "fg" Enter
wait_until modes "terminal modes" stopping "alternate 1 keypad 1"
wait_for stopping "keys:"
tmux_ send-keys -t stopping -l "1"
wait_for_codes stopping "49"
tmux_ send-keys -t stopping Escape
for _ in $(seq 50); do
  kill -0 "$stopping_pid" 2>/dev/null || break
  sleep 0.1
done
tmux_ send-keys -t stopping "echo \$? >'$work/stopping.status'" Enter
check_equal "stopping: exit code" 0 "$(exit_status stopping)"
# Signals ignored at start stay ignored; the others still end it.
wait_for ignoring "keys:"
for signal in HUP USR1 RTMIN; do kill -s "$signal" "$(fixture_pid ignoring)"; done
sleep 0.5
[ -e "$work/ignoring.status" ] && fail "ignoring: ended by a signal it was started ignoring"
screen_text ignoring | grep -qF "terminate requested" && fail "ignoring: an ignored signal was taken as a request"
kill -s TERM "$(fixture_pid ignoring)"
check_equal "ignoring: exit code" 3 "$(exit_status ignoring)"
check_restored ignoring

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all terminal checks passed"
