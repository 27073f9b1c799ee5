#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# The built teno with a real brltty: brltty runs headless on a free port,
# its TTY braille driver drawing the display as Unicode braille on the second
# row of a tmux pane. teno shows a kana, a voiced kana, a number and a kanji
# typed by its code there, then the refused key's message; when brltty stops
# and then goes away mid-run, teno carries on and saves. Without a server,
# teno says so in one line when one was named, and nothing otherwise.
# Usage: braille_tmux.sh BUILD_DIR (exit 0 when every check passes)

set -u
build_dir=${1:?usage: braille_tmux.sh BUILD_DIR}
# shellcheck source=tmux_session.bash
source "$(dirname "$0")/tmux_session.bash"
teno=$(program teno) || exit 1
command -v brltty >/dev/null || { echo "FAIL: brltty is not installed"; exit 1; }

brltty_pid=""
stop_brltty() {
  [ -n "$brltty_pid" ] && kill -KILL "$brltty_pid" 2>/dev/null
  brltty_pid=""
}
trap 'stop_brltty; cleanup' EXIT

# A BrlAPI server listens on port 4101 plus its number; one nobody answers on.
port_is_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
free_server_number() {
  local number
  for _ in $(seq 50); do
    number=$((20000 + RANDOM % 20000))
    port_is_free $((4101 + number)) && { echo "$number"; return; }
  done
  echo "FAIL: no free port" >&2
  exit 1
}

# The display's cells as brltty draws them, the blank end cut.
display_cells() { screen_text display | sed -n 2p | sed 's/⠀*$//'; }
wait_for_cells() {  # what, expected cells
  for _ in $(seq 50); do
    [ "$(display_cells)" == "$2" ] && return 0
    sleep 0.1
  done
  fail "$1: the display shows '$(display_cells)', expected '$2'"
}

start_teno() {  # name environment..., with its home and XDG folders in $work/NAME
  local name=$1
  shift
  start_session "$name" \
    "env HOME='$work/$name' XDG_CONFIG_HOME='$work/$name/config' XDG_STATE_HOME='$work/$name/state' \
       $* TENO_BEEPER=log:cues.log '$teno' 2>stderr.txt; echo \$? >status; exec sleep 60"
}
# What teno said on stderr of the braille display.
braille_lines() { grep '^braille' "$work/$1/stderr.txt"; }

title="テンキーのみによる片手ライター(テノ)"

number=$(free_server_number)
tmux_ new-session -d -s display -x 60 -y 5 "exec sleep 120"
mkdir -p "$work/brltty"
brltty -q -n -e -b tt -d "$(tmux_ display -p -t display '#{pane_tty}')" -x no -s no \
  -A "host=127.0.0.1:$number,auth=none" -f /dev/null -F "$work/brltty/preferences" \
  -U "$work/brltty" -W "$work/brltty" -P "$work/brltty/pid" 2>"$work/brltty/log" &
brltty_pid=$!
# Ready once it listens and its driver draws: it listens some 0.5 s before
# the display is up, and a client that comes in between finds no display.
for _ in $(seq 50); do
  port_is_free $((4101 + number)) || [ -z "$(display_cells)" ] || break
  sleep 0.1
done

start_teno write "BRLAPI_HOST=127.0.0.1:$number"
wait_for write "$title"
# ｶ (1 6), ｶﾞ (5 +, 1 6), 2 (3 4 5 6 +, 1 2); cursor cell: dots 7 and 8.
tmux_ send-keys -t write 1 6 Enter
wait_for_cells "a kana" "⠡⣀"
tmux_ send-keys -t write 1
wait_for_cells "a key pressed" "⠡⣁"
tmux_ send-keys -t write 6 Enter 5 + 1 6 Enter 3 4 5 6 + 1 2 Enter
wait_for_cells "a voiced kana and a number" "⠡⠡⠐⠡⠼⠃⣀"
# 山 by its six-dot code 456-156-34, once the dictionary is on.
tmux_ send-keys -t write . 9
wait_for write "辞書ＯＮ"
tmux_ send-keys -t write 4 5 6 0 1 5 6 0 3 4 Enter
wait_for write "山"
wait_for_cells "a kanji by its code" "⠡⠡⠐⠡⠼⠃⠸⠱⠌⣀"
# A refused key: the error message, ｴﾗｰ in kana braille.
tmux_ send-keys -t write Tab
wait_for_cells "a refused key" "⠋⠑⠒"
check_equal "nothing on stderr with a server" "" "$(cat "$work/write/stderr.txt")"

# brltty stopped: teno goes on as before; then gone: teno carries on and
# saves. Number mode goes on after the kanji: 1 4 is ３.
kill -STOP "$brltty_pid"
tmux_ send-keys -t write 1 4 Enter
wait_for write "ｶｶｶﾞ2山３"
stop_brltty
tmux_ send-keys -t write 1 2 Enter . . Enter
wait_for write "でセーブしました"
# ｶｶｶﾞ2 half-width, then the dictionary's full width: 山３２, and the line end.
check_equal "the saved text" "b6b6b6de328e52825282510d0a" "$(hex "$work/write/tenomemo.txt")"
tmux_ send-keys -t write Escape
wait_for_file "$work/write/status" || fail "teno did not end after brltty went away"
check_equal "the exit code" 1 "$(cat "$work/write/status" 2>/dev/null)"
grep -q "cue T03" "$work/write/cues.log" || fail "the refused key had no error buzz"

# No server: one line on stderr when one was named, none otherwise; teno
# works. Turned off (TENO_BRAILLE or teno.conf), no server is asked.
# The named server's line comes first, before the settings file's notes.
mkdir -p "$work/named/config/teno"
echo "no such setting = 1" >"$work/named/config/teno/teno.conf"
start_teno named "BRLAPI_HOST=127.0.0.1:$(free_server_number)"
start_teno unnamed "BRLAPI_HOST="
start_teno off "TENO_BRAILLE=off BRLAPI_HOST=127.0.0.1:$(free_server_number)"
mkdir -p "$work/conf/config/teno"
echo "braille = off" >"$work/conf/config/teno/teno.conf"
start_teno conf "BRLAPI_HOST=127.0.0.1:$(free_server_number)"
for name in named unnamed off conf; do
  wait_for "$name" "$title"
  tmux_ send-keys -t "$name" 1 6 Enter Escape
  wait_for_file "$work/$name/status" || fail "$name: teno did not end"
done
check_equal "a named server that does not answer" "braille display: no BrlAPI server answered" \
  "$(braille_lines named)"
check_equal "the braille line before the notes" "braille display: no BrlAPI server answered" \
  "$(head -1 "$work/named/stderr.txt")"
check_equal "no server named" "" "$(braille_lines unnamed)"
# A terminal too small ends the start: the display's line still comes first.
mkdir -p "$work/small"
tmux_ new-session -d -s small -x 60 -y 20 -c "$work/small" \
  "env HOME='$work/small' XDG_CONFIG_HOME='$work/small/config' \
     BRLAPI_HOST=127.0.0.1:$(free_server_number) TENO_BEEPER=none '$teno' 2>stderr.txt; \
   echo \$? >status; exec sleep 60"
wait_for_file "$work/small/status" || fail "small: teno did not end"
check_equal "a terminal too small, after the braille line" \
  "braille display: no BrlAPI server answered|teno: the terminal is 60x20; it needs at least 80x25 (columns x rows)" \
  "$(paste -sd'|' "$work/small/stderr.txt")"
check_equal "turned off" "" "$(braille_lines off)"
check_equal "turned off in teno.conf" "" "$(braille_lines conf)"

[ "$failures" -eq 0 ] || exit 1
echo "braille display in tmux: ok"
