#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# The vdctrl beside the built teno, against fake screen readers, one case per
# supported version: Speakup's sysfs settings in a folder; Orca 49, 50 and 51
# behind a fake gdbus that answers as each version's remote control does;
# Fenrir up to 1.9.7 and from 1.9.8 as a listener on its socket that keeps
# only the settings its version knows; a speech-dispatcher socket. Nothing of
# the machine's own readers is touched.
# Usage: vdctrl_fakes.sh BUILD_DIR (exit 0 when every check passes)

set -u
build_dir=${1:?usage: vdctrl_fakes.sh BUILD_DIR}
# The shared prelude of the scripts: a temporary folder, fail, check_equal.
# shellcheck source=../console/devices/tmux_session.bash
source "$(dirname "$0")/../console/devices/tmux_session.bash"
vdctrl=$(program vdctrl) || exit 1
command -v python3 >/dev/null || { echo "FAIL: python3 is needed for the fake Fenrir"; exit 1; }

mkdir -p "$work/bin"
# Orca on the session bus, of the version in $VDCTRL_TEST_ORCA/version (none:
# not running). Each setting is a file $VDCTRL_TEST_ORCA/MANAGER/PROPERTY;
# a manager that the version lacks is an object that does not exist.
cat >"$work/bin/gdbus" <<'EOF'
#!/bin/sh
state=$VDCTRL_TEST_ORCA
while [ $# -gt 0 ]; do
  case $1 in
    --dest) dest=$2 ;;
    --object-path) path=$2 ;;
    --method) method=$2; shift 2; break ;;
  esac
  shift
done
echo "$dest $path $method $*" >>"$VDCTRL_TEST_LOG/gdbus"
version=$(cat "$state/version" 2>/dev/null)
case $version in
  49 | 50) service=org.gnome.Orca.Service root=/org/gnome/Orca/Service ;;
  51) service=org.gnome.Orca1.Service root=/org/gnome/Orca1/Service ;;
  *) service=none root=none ;;
esac
if [ "$method" = org.freedesktop.DBus.NameHasOwner ]; then
  if [ "$1" = "$service" ]; then echo "(true,)"; else echo "(false,)"; fi
  exit 0
fi
[ "$dest" = "$service" ] || { echo "Error: The name $dest was not provided" >&2; exit 1; }
# An Orca that owns its name but never answers (busy, or stopped in a debugger).
[ -f "$state/hangs" ] && exec sleep 60
manager=${path#"$root"/}
[ "$manager" != "$path" ] && [ -d "$state/$manager" ] \
  || { echo "Error: No such object path '$path'" >&2; exit 1; }
case "$version $method" in
  "49 org.gnome.Orca.Module.ExecuteRuntimeGetter" | "50 org.gnome.Orca.Module.ExecuteRuntimeGetter")
    # An unknown getter answers an empty string, as Orca does.
    if [ -f "$state/$manager/$1" ]; then echo "(<$(cat "$state/$manager/$1")>,)"; else echo "(<''>,)"; fi ;;
  "49 org.gnome.Orca.Module.ExecuteRuntimeSetter" | "50 org.gnome.Orca.Module.ExecuteRuntimeSetter")
    if [ -f "$state/$manager/$1" ]; then
      value=${2#<}; echo "${value%>}" >"$state/$manager/$1"; echo "(true,)"
    else
      echo "(false,)"
    fi ;;
  "51 org.freedesktop.DBus.Properties.Get" | "51 org.freedesktop.DBus.Properties.Set")
    [ "$1" = "org.gnome.Orca1.$manager" ] && [ -f "$state/$manager/$2" ] \
      || { echo "Error: No such property '$2'" >&2; exit 1; }
    if [ "$method" = org.freedesktop.DBus.Properties.Get ]; then
      echo "(<$(cat "$state/$manager/$2")>,)"
    else
      value=${3#<}; echo "${value%>}" >"$state/$manager/$2"; echo "()"
    fi ;;
  *) echo "Error: No such method '$method'" >&2; exit 1 ;;
esac
EOF
cat >"$work/bin/spd-say" <<'EOF'
#!/bin/sh
echo "$*" >>"$VDCTRL_TEST_LOG/spd-say"
[ -f "$VDCTRL_TEST_LOG/spd-say-hangs" ] && exec sleep 60
EOF
chmod +x "$work/bin/"*

# Fenrir's remote socket: one message per connection; "setting set" keeps
# only the names this version knows (Fenrir drops the others), "setting
# reset" goes back to the settings file. Its settings after each message are
# in $work/fenrir/now, the messages in $work/fenrir/messages.
cat >"$work/fenrir.py" <<'EOF'
import os, socket, sys

socket_path, settings_path, folder, version = sys.argv[1:5]
echo = "charEchoMode" if version == "1.9.8" else "charEcho"
known = {"keyboard": {echo, "wordEcho"}, "speech": {"enabled"}}

def from_file():
    values, section = {}, None
    for line in open(settings_path):
        line = line.strip()
        if line.startswith("["):
            section = line.strip("[]")
        elif "=" in line and line.split("=")[0] in known.get(section, ()):
            values[section + "#" + line.split("=")[0]] = line.split("=", 1)[1]
    return values

def write(name, text):
    with open(os.path.join(folder, name + ".new"), "w") as out:
        out.write(text)
    os.rename(os.path.join(folder, name + ".new"), os.path.join(folder, name))

values, messages = from_file(), ""
write("now", "".join(k + "=" + values[k] + "\n" for k in sorted(values)))
server = socket.socket(socket.AF_UNIX)
server.bind(socket_path)
server.listen(4)
while True:
    client, _ = server.accept()
    data = client.recv(8192).decode().rstrip()
    client.close()
    if data.upper().startswith("SETTING SET "):
        for item in data[len("setting set "):].split(";"):
            section, _, rest = item.partition("#")
            name, _, value = rest.partition("=")
            if name in known.get(section, ()):
                values[section + "#" + name] = value
    elif data.upper().startswith("SETTING RESET"):
        values = from_file()
    write("now", "".join(k + "=" + values[k] + "\n" for k in sorted(values)))
    messages += data + "\n"
    write("messages", messages)
EOF
fenrir_pid=
stop_fenrir() {
  [ -n "$fenrir_pid" ] && kill "$fenrir_pid" 2>/dev/null && wait "$fenrir_pid" 2>/dev/null
  fenrir_pid=
}
trap 'stop_fenrir; cleanup' EXIT

# A fresh machine: a Speakup with key echo 2, no Orca, no Fenrir, a
# speech-dispatcher socket, the default places for the state file.
runtime_dir= state_home=
fresh() {
  stop_fenrir
  rm -rf "$work/speakup" "$work/run" "$work/state" "$work/home" "$work/orca" "$work/fenrir" \
    "$work/log"
  mkdir -p "$work/speakup" "$work/run/speech-dispatcher" "$work/home" "$work/orca" \
    "$work/fenrir" "$work/log"
  echo soft >"$work/speakup/synth"
  echo 2 >"$work/speakup/key_echo"
  : >"$work/speakup/silent"
  python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' \
    "$work/run/speech-dispatcher/speechd.sock"
  runtime_dir=$work/run state_home=
}
vd() {
  local -a environment=(PATH="$work/bin:/usr/bin:/bin" HOME="$work/home"
    VDCTRL_SPEAKUP="$work/speakup" VDCTRL_FENRIR_DIR="$work/fenrir"
    VDCTRL_FENRIR_SETTINGS="$work/fenrir/settings.conf"
    DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus" VDCTRL_TEST_LOG="$work/log"
    VDCTRL_TEST_ORCA="$work/orca")
  [ -n "$runtime_dir" ] && environment+=(XDG_RUNTIME_DIR="$runtime_dir")
  [ -n "$state_home" ] && environment+=(XDG_STATE_HOME="$state_home")
  env -i "${environment[@]}" "$vdctrl" "$@"
  check_equal "vdctrl $*: exit code" 0 $?
}
value() { cat "$work/speakup/$1"; }
logged() { cat "$work/log/$1" 2>/dev/null; }
mode() { stat -c %a "$1" 2>/dev/null; }

# Speakup: key echo off and back to what the user had; the voice.
fresh
vd sw12off
check_equal "sw12off: key_echo" 0 "$(value key_echo)"
vd sw12off
vd sw12on
check_equal "sw12on: the user's key_echo comes back" 2 "$(value key_echo)"
vd sw1off
check_equal "sw1off: silent" 7 "$(value silent)"
vd sw1on
check_equal "sw1on: silent" 6 "$(value silent)"

fresh
vd sw12on
check_equal "sw12on with nothing saved: key_echo" 1 "$(value key_echo)"

# Speakup loaded without a synthesizer is not running: nothing is written.
fresh
echo none >"$work/speakup/synth"
vd sw12off
vd sw1off
check_equal "no synthesizer: key_echo" 2 "$(value key_echo)"
check_equal "no synthesizer: silent" "" "$(value silent)"

# No Speakup at all, an unknown word, no word: nothing happens, exit 0.
fresh
rm -rf "$work/speakup"
vd sw1off
[ -e "$work/speakup" ] && fail "no Speakup: its folder was made"
fresh
vd sw3off
vd
check_equal "unknown word: key_echo" 2 "$(value key_echo)"
check_equal "unknown word: silent" "" "$(value silent)"
check_equal "unknown word: no reader was called" "" "$(ls "$work/log")"
[ -e "$work/run/teno" ] && fail "unknown word: a state folder was made"

# The state file: under XDG_RUNTIME_DIR, else XDG_STATE_HOME, else
# ~/.local/state; private to the user.
fresh
vd sw12off
check_equal "state file" "speakup_key_echo=2" "$(cat "$work/run/teno/vdctrl.saved" 2>/dev/null)"
check_equal "state folder mode" 700 "$(mode "$work/run/teno")"
check_equal "state file mode" 600 "$(mode "$work/run/teno/vdctrl.saved")"
for place in state home; do
  fresh
  runtime_dir=
  if [ "$place" = state ]; then
    state_home=$work/state saved=$work/state/teno/vdctrl.saved
  else
    saved=$work/home/.local/state/teno/vdctrl.saved
  fi
  vd sw12off
  check_equal "without XDG_RUNTIME_DIR ($place): state file" "speakup_key_echo=2" \
    "$(cat "$saved" 2>/dev/null)"
  check_equal "without XDG_RUNTIME_DIR ($place): file mode" 600 "$(mode "$saved")"
  vd sw12on
  check_equal "without XDG_RUNTIME_DIR ($place): key_echo back" 2 "$(value key_echo)"
done

# A link planted where the state file or its folder goes is never followed;
# the switch itself still works.
fresh
mkdir -p "$work/run/teno"
echo "someone's file" >"$work/victim"
ln -s "$work/victim" "$work/run/teno/vdctrl.saved"
vd sw12off
check_equal "planted file link: its target" "someone's file" "$(cat "$work/victim")"
[ -L "$work/run/teno/vdctrl.saved" ] && fail "planted file link: still a link"
check_equal "planted file link: state file" "speakup_key_echo=2" \
  "$(cat "$work/run/teno/vdctrl.saved" 2>/dev/null)"
fresh
mkdir -p "$work/elsewhere"
ln -s "$work/elsewhere" "$work/run/teno"
vd sw12off
check_equal "planted folder link: nothing written through it" "" "$(ls -A "$work/elsewhere")"
check_equal "planted folder link: key_echo still off" 0 "$(value key_echo)"
rm -rf "$work/elsewhere"

# Orca of each version with a remote control, with its own defaults (speech
# on, key echo on, character echo off).
orca() {  # version: starts that Orca
  local speech=SpeechManager
  [ "$1" = 49 ] && speech=SpeechAndVerbosityManager
  mkdir -p "$work/orca/$speech" "$work/orca/TypingEchoPresenter"
  echo false >"$work/orca/$speech/SpeechIsMuted"
  echo true >"$work/orca/TypingEchoPresenter/KeyEchoEnabled"
  echo false >"$work/orca/TypingEchoPresenter/CharacterEchoEnabled"
  echo "$1" >"$work/orca/version"
  orca_speech=$work/orca/$speech/SpeechIsMuted
}
orca_echo() {
  echo "$(cat "$work/orca/TypingEchoPresenter/KeyEchoEnabled") $(cat \
    "$work/orca/TypingEchoPresenter/CharacterEchoEnabled")"
}
for version in 49 50 51; do
  fresh
  orca "$version"
  vd sw1off
  check_equal "Orca $version sw1off: muted" true "$(cat "$orca_speech")"
  vd sw12off
  check_equal "Orca $version sw12off: key and character echo" "false false" "$(orca_echo)"
  vd sw12off
  vd sw1on
  check_equal "Orca $version sw1on: speaks again" false "$(cat "$orca_speech")"
  vd sw12on
  check_equal "Orca $version sw12on: the user's echo comes back" "true false" "$(orca_echo)"
  # Nothing kept: the user's own setting stays as it is.
  echo false >"$work/orca/TypingEchoPresenter/KeyEchoEnabled"
  echo true >"$work/orca/TypingEchoPresenter/CharacterEchoEnabled"
  vd sw12on
  check_equal "Orca $version sw12on with nothing kept: unchanged" "false true" "$(orca_echo)"
  # Muted by the user before テノ: still muted afterwards.
  echo true >"$orca_speech"
  vd sw1off
  vd sw1on
  check_equal "Orca $version muted by the user: still muted" true "$(cat "$orca_speech")"
done

# Fenrir of each version; its settings file as shipped up to 1.9.7 (no key
# echo), and a user's choice of 1.9.8's caps-lock echo.
fenrir() {  # version echo-line: starts that Fenrir
  printf '[speech]\nenabled=True\n[keyboard]\n%s\nwordEcho=False\n' "$2" \
    >"$work/fenrir/settings.conf"
  python3 "$work/fenrir.py" "$work/fenrir/fenrirscreenreader-deamon.sock" \
    "$work/fenrir/settings.conf" "$work/fenrir" "$1" &
  fenrir_pid=$!
  wait_for_file "$work/fenrir/now" || fail "Fenrir $1 did not start"
}
fenrir_now() {  # the settings once the fake has read `count` messages
  for _ in $(seq 50); do
    [ "$(wc -l <"$work/fenrir/messages" 2>/dev/null || echo 0)" -ge "$1" ] && break
    sleep 0.1
  done
  tr '\n' ' ' <"$work/fenrir/now"
}
fenrir_case() {  # version echo-line off-settings on-settings
  fresh
  fenrir "$1" "$2"
  vd sw12off
  check_equal "Fenrir $1 sw12off" "$3" "$(fenrir_now 1)"
  vd sw1off
  vd sw12on
  check_equal "Fenrir $1 sw12on: the user's echo, voice still off" "$4" "$(fenrir_now 3)"
  vd sw1on
  check_equal "Fenrir $1 sw1on" "${4%speech#enabled=False }speech#enabled=True " "$(fenrir_now 4)"
}
fenrir_case 1.9.5 charEcho=False \
  "keyboard#charEcho=False keyboard#wordEcho=False speech#enabled=True " \
  "keyboard#charEcho=False keyboard#wordEcho=False speech#enabled=False "
fenrir_case 1.9.8 charEchoMode=2 \
  "keyboard#charEchoMode=0 keyboard#wordEcho=False speech#enabled=True " \
  "keyboard#charEchoMode=2 keyboard#wordEcho=False speech#enabled=False "

# Readers that never answer do not use up the time テノ gives the whole run
# (5 s, then the run is ended and counted as failed): an Orca and a
# speech-dispatcher that hang, and Fenrir between them is still switched;
# also with a timeout that takes whole seconds only, as BusyBox's may.
mkdir -p "$work/whole-seconds"
cat >"$work/whole-seconds/timeout" <<'EOF'
#!/bin/sh
case $1 in *[!0-9]*) echo "timeout: invalid time interval '$1'" >&2; exit 125 ;; esac
exec /usr/bin/timeout "$@"
EOF
chmod +x "$work/whole-seconds/timeout"
for timeouts in "" whole-seconds; do
  fresh
  orca 50
  : >"$work/orca/hangs"
  : >"$work/log/spd-say-hangs"
  fenrir 1.9.8 charEchoMode=1
  environment=(PATH="${timeouts:+$work/$timeouts:}$work/bin:/usr/bin:/bin" HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
    VDCTRL_SPEAKUP="$work/speakup" VDCTRL_FENRIR_DIR="$work/fenrir"
    VDCTRL_FENRIR_SETTINGS="$work/fenrir/settings.conf"
    DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus" VDCTRL_TEST_LOG="$work/log"
    VDCTRL_TEST_ORCA="$work/orca")
  env -i "${environment[@]}" timeout 5 "$vdctrl" sw1off
  check_equal "hung readers${timeouts:+, $timeouts}: vdctrl ends inside テノ's limit" 0 $?
  check_equal "hung readers${timeouts:+, $timeouts}: Fenrir is still switched" \
    "keyboard#charEchoMode=1 keyboard#wordEcho=False speech#enabled=False " "$(fenrir_now 1)"
done

# A settings file that cannot be read: "on" leaves Fenrir's setting alone.
fresh
fenrir 1.9.8 charEchoMode=1
rm "$work/fenrir/settings.conf"
vd sw12off
vd sw12on
fenrir_now 1 >/dev/null
sleep 0.3
check_equal "Fenrir without its settings: only the switch off was sent" \
  "setting set keyboard#charEcho=False;keyboard#charEchoMode=0;keyboard#wordEcho=False" \
  "$(cat "$work/fenrir/messages")"

# speech-dispatcher: its queue is cancelled on voice off only.
fresh
vd sw1off
check_equal "sw1off: speech-dispatcher" "-C" "$(logged spd-say)"
fresh
vd sw1on
check_equal "sw1on: speech-dispatcher is left alone" "" "$(logged spd-say)"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all vdctrl checks passed"
