#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# The built teno in a real terminal: what its speech switches turned off is
# switched back on at every way out (the quit commands, Esc, each catchable
# terminating signal, a closed terminal), after the text is saved; and the
# real vdctrl, found off the PATH where the install puts it, reaches a
# private speech-dispatcher and cuts its speech on "...3".
# Usage: speech_tmux.sh BUILD_DIR (exit 0 when every check passes)

set -u
build_dir=${1:?usage: speech_tmux.sh BUILD_DIR}
# shellcheck source=../console/devices/tmux_session.bash
source "$(dirname "$0")/../console/devices/tmux_session.bash"
teno=$(program teno) || exit 1
vdctrl=$(program vdctrl) || exit 1

# Every run keeps its HOME and XDG folders in the test's own folder.
mkdir -p "$work/home" "$work/xdg"
chmod 700 "$work/xdg"
private="HOME='$work/home' XDG_CONFIG_HOME='$work/home/.config' XDG_STATE_HOME='$work/home/state'"

# A vdctrl of the test's own on the PATH: it notes each word, and "saved"
# when the save file already holds the text.
mkdir -p "$work/bin"
cat >"$work/bin/vdctrl" <<'EOF'
#!/bin/sh
if [ -s memo.txt ]; then echo "$1 saved"; else echo "$1"; fi >>words
EOF
chmod +x "$work/bin/vdctrl"

run_teno() {  # name: teno saving in memo.txt, its exit code in status
  start_session "$1" "env $private PATH='$work/bin:/usr/bin:/bin' TENO_BEEPER=none \
'$teno' memo.txt; echo \$? >status; exec sleep 600"
}
words() { [ -f "$work/$1/words" ] && tr '\n' '|' <"$work/$1/words"; }
wait_for_words() {  # name count: waits up to 10 s for that many words
  for _ in $(seq 100); do
    [ "$(wc -l 2>/dev/null <"$work/$1/words" || echo 0)" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

# Every way out: the quit commands and Esc with nothing to save, save and
# quit, each kind of catchable terminating signal (one handler serves them
# all), a closed terminal. Only what is still off comes back on, and after
# the save when there is text.
ways_out=(
  # name               text  switches  way out                    vdctrl words
  "esc                 no    1,3       Escape                     sw12off|sw1off|sw12on|sw1on|"
  "quit                no    1,3       KP.,KP.,KP.,KP.,KPEnter    sw12off|sw1off|sw12on|sw1on|"
  "esc_after_voice_on  no    3,4       Escape                     sw1off|sw1on|"
  "save_quit           yes   3         KP.,KP.,KP.,KPEnter        sw1off|sw1on saved|"
  "term                yes   3         TERM                       sw1off|sw1on saved|"
  "hup                 yes   3         HUP                        sw1off|sw1on saved|"
  "int                 yes   3         INT                        sw1off|sw1on saved|"
  "usr1                yes   3         USR1                       sw1off|sw1on saved|"
  "closed              yes   3         closed                     sw1off|sw1on saved|"
)
# A session that outlives the others, so the tmux server stays.
start_session keeper "exec sleep 600"
for way in "${ways_out[@]}"; do
  read -r name _ <<<"$way"
  run_teno "$name"
done
for way in "${ways_out[@]}"; do
  read -r name text switches way_out expected <<<"$way"
  wait_for "$name" "テンキーのみによる片手ライター(テノ)" || continue
  [ "$text" = yes ] && tmux_ send-keys -t "$name" KP1 KPEnter
  count=0
  for key in ${switches//,/ }; do
    tmux_ send-keys -t "$name" KP. KP. KP. "KP$key"
    count=$((count + 1))
    wait_for_words "$name" "$count" || fail "$name: ...$key did not run vdctrl"
  done
  # shellcheck disable=SC2086
  case $way_out in
    closed) tmux_ kill-session -t "$name" ;;
    TERM | HUP | INT | USR1) kill -s "$way_out" "$(teno_pid "$name")" ;;
    *) tmux_ send-keys -t "$name" ${way_out//,/ } ;;
  esac
  wait_for_words "$name" "$(tr -cd '|' <<<"$expected" | wc -c)" \
    || fail "$name: the voice was not given back"
  check_equal "$name: vdctrl words" "$expected" "$(words "$name")"
  if [ "$way_out" != closed ]; then
    wait_for_file "$work/$name/status" || fail "$name: teno did not end"
    check_equal "$name: exit code" 1 "$(cat "$work/$name/status" 2>/dev/null)"
  fi
done

# The real vdctrl where the install puts it, no vdctrl on the PATH, and a
# private speech-dispatcher whose output module "speaks" until it is stopped.
if command -v vdctrl >/dev/null; then
  fail "a vdctrl on this machine's PATH ($(command -v vdctrl)) would be found first"
elif ! command -v speech-dispatcher >/dev/null || ! command -v spd-say >/dev/null; then
  fail "speech-dispatcher is not installed (make test installs it)"
else
  mkdir -p "$work/inst/bin" "$work/inst/libexec/teno" "$work/speechd/modules" \
    "$work/xdg/speech-dispatcher" "$work/speechd-log"
  cp "$teno" "$work/inst/bin/teno"
  cp "$vdctrl" "$work/inst/libexec/teno/vdctrl"
  cat >"$work/speechd/speechd.conf" <<'EOF'
LogLevel 5
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "endless" "sd_generic" "endless.conf"
DefaultModule endless
EOF
  cat >"$work/speechd/modules/endless.conf" <<EOF
GenericExecuteSynth "echo \$\$ >'$work/speaking.pid'; echo \$DATA >>'$work/spoken'; exec sleep 60"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "en"
DefaultVoice "en"
EOF
  log=$work/speechd-log/speech-dispatcher.log
  env HOME="$work/home" XDG_RUNTIME_DIR="$work/xdg" speech-dispatcher -s -t 0 \
    -C "$work/speechd" -L "$work/speechd-log" -l 5 \
    -S "$work/xdg/speech-dispatcher/speechd.sock" -P "$work/xdg/speechd.pid" \
    >"$work/speechd.out" 2>&1 &
  server=$!
  trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; cleanup' EXIT
  for _ in $(seq 50); do
    [ -S "$work/xdg/speech-dispatcher/speechd.sock" ] && break
    sleep 0.1
  done
  env HOME="$work/home" XDG_RUNTIME_DIR="$work/xdg" spd-say -l en \
    "A long text that the reader is in the middle of saying" >/dev/null 2>&1
  wait_for_file "$work/spoken" || fail "speech-dispatcher never began to speak: $(tail -3 "$work/speechd.out")"
  speaking=$(cat "$work/speaking.pid" 2>/dev/null)
  grep -q "|703 STOP" "$log" && fail "speech stopped before ...3"

  start_session real "env $private XDG_RUNTIME_DIR='$work/xdg' PATH=/usr/bin:/bin \
TENO_BEEPER=none '$work/inst/bin/teno'; echo \$? >status; exec sleep 600"
  wait_for real "テンキーのみによる片手ライター(テノ)"
  tmux_ send-keys -t real KP. KP. KP. KP3
  wait_for real "ボイス  オフ"
  for _ in $(seq 50); do
    grep -q "|703 STOP" "$log" && break
    sleep 0.1
  done
  grep -q "DATA:|CANCEL ALL" "$log" || fail "...3: speech-dispatcher got no cancel"
  grep -q "|703 STOP" "$log" || fail "...3: speech-dispatcher's speech was not cut"
  for _ in $(seq 50); do
    [ -n "$speaking" ] && [ ! -e "/proc/$speaking" ] && break
    sleep 0.1
  done
  [ -n "$speaking" ] && [ -e "/proc/$speaking" ] && fail "...3: the speaking process still runs"
  tmux_ send-keys -t real Escape
  wait_for_file "$work/real/status" || fail "real: teno did not end"
  check_equal "real: exit code" 1 "$(cat "$work/real/status" 2>/dev/null)"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all speech checks passed"
