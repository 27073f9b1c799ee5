# SPDX-License-Identifier: LGPL-2.1-or-later
# Sourced by the scripts that drive a built program in tmux: a private tmux
# server in a temporary folder that goes at exit, a failure count, and a
# wait for a text on a pane.
# The sourcing script sets build_dir first; `program NAME` gives the path of
# a built program, or ends the script when it is not there. For the scripts
# that run teno: a wait for a file, a file in hex, the pid of a pane's teno.

export LANG=C.UTF-8 LC_ALL=C.UTF-8
command -v tmux >/dev/null || { echo "FAIL: tmux is not installed"; exit 1; }

program() {
  local path
  path=$(realpath -m "$build_dir/$1")
  [ -x "$path" ] || { echo "FAIL: $path is not built" >&2; exit 1; }
  echo "$path"
}

work=$(mktemp -d)
# The user's own folders never reach a test: a home of the script's own.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  XDG_STATE_HOME="$work/home/.local/state" XDG_DATA_HOME="$work/home/.local/share" \
  XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME"
echo "set -g default-terminal screen" >"$work/tmux.conf"
tmux_() { tmux -S "$work/socket" -f "$work/tmux.conf" "$@"; }
cleanup() {
  tmux_ kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
check_equal() {  # what, expected, actual
  [ "$2" == "$3" ] || fail "$1: expected '$2', got '$3'"
}

start_session() {  # name command: runs it in $work/NAME, in a session of 80 x 25
  mkdir -p "$work/$1"
  tmux_ new-session -d -s "$1" -x 80 -y 25 -c "$work/$1" "$2"
}
screen_text() { tmux_ capture-pane -p -t "$1"; }
wait_for() {  # name text: waits up to 5 s for the text on the pane
  for _ in $(seq 50); do
    screen_text "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  fail "$1: never showed '$2'"
  screen_text "$1"
  return 1
}
wait_for_file() {  # path: waits up to 5 s for it to be there and not empty
  for _ in $(seq 50); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
wait_for_cue() {  # log cue [tenths]: waits up to tenths/10 s (5 s) for the cue in the cue log
  for _ in $(seq "${3:-50}"); do
    grep -q "cue $2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
hex() { od -An -tx1 "$1" 2>/dev/null | tr -d ' \n'; }
teno_pid() { pgrep -P "$(tmux_ display -p -t "$1" '#{pane_pid}')"; }
