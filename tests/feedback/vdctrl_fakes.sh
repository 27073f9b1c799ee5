#!/usr/bin/env bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# The vdctrl beside the built teno, against fake screen readers: Speakup's
# sysfs settings in a folder, Orca behind a fake gdbus, Fenrir's socket, a
# speech-dispatcher socket. Nothing of the machine's own readers is touched.
# Usage: vdctrl_fakes.sh BUILD_DIR (exit 0 when every check passes)

set -u
build_dir=${1:?usage: vdctrl_fakes.sh BUILD_DIR}
# The shared prelude of the scripts: a temporary folder, fail, check_equal.
# shellcheck source=../console/devices/tmux_session.bash
source "$(dirname "$0")/../console/devices/tmux_session.bash"
vdctrl=$(program vdctrl) || exit 1

# Fake programs first on the PATH; each notes how it was called.
mkdir -p "$work/bin"
cat >"$work/bin/gdbus" <<'EOF'
#!/bin/sh
echo "$*" >>"$VDCTRL_TEST_LOG/gdbus"
case "$*" in
  *NameHasOwner\ org.gnome.Orca.Service) echo "(true,)" ;;
  *NameHasOwner*) echo "(false,)" ;;
esac
EOF
cat >"$work/bin/socat" <<'EOF'
#!/bin/sh
{ cat; echo " -> $2"; } >>"$VDCTRL_TEST_LOG/socat"
EOF
cat >"$work/bin/spd-say" <<'EOF'
#!/bin/sh
echo "$*" >>"$VDCTRL_TEST_LOG/spd-say"
EOF
chmod +x "$work/bin/"*

# A fresh machine: a Speakup with key echo 2, and the sockets.
fresh() {
  rm -rf "$work/speakup" "$work/run" "$work/fenrir" "$work/log"
  mkdir -p "$work/speakup" "$work/run/speech-dispatcher" "$work/fenrir" "$work/log"
  echo soft >"$work/speakup/synth"
  echo 2 >"$work/speakup/key_echo"
  : >"$work/speakup/silent"
  if command -v python3 >/dev/null; then
    python3 -c 'import socket, sys
for path in sys.argv[1:]:
    socket.socket(socket.AF_UNIX).bind(path)' \
      "$work/fenrir/fenrirscreenreader-deamon.sock" "$work/run/speech-dispatcher/speechd.sock"
  fi
}
vd() {
  env PATH="$work/bin:/usr/bin:/bin" VDCTRL_SPEAKUP="$work/speakup" VDCTRL_FENRIR_DIR="$work/fenrir" \
    XDG_RUNTIME_DIR="$work/run" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus" \
    VDCTRL_TEST_LOG="$work/log" "$vdctrl" "$@"
  check_equal "vdctrl $*: exit code" 0 $?
}
value() { cat "$work/speakup/$1"; }
logged() { cat "$work/log/$1" 2>/dev/null; }

# Speakup: key echo off and back to what the user had; the voice.
fresh
vd sw12off
check_equal "sw12off: key_echo" 0 "$(value key_echo)"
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

# Orca 49 answers on the session bus: it is muted and its echo switched.
fresh
vd sw1off
grep -qF "ExecuteRuntimeSetter SpeechIsMuted <true>" <<<"$(logged gdbus)" \
  || fail "sw1off: Orca not muted: $(logged gdbus)"
fresh
vd sw12on
for property in KeyEchoEnabled CharacterEchoEnabled; do
  grep -qF "/org/gnome/Orca/Service/TypingEchoPresenter --method org.gnome.Orca.Module.ExecuteRuntimeSetter $property <true>" \
    <<<"$(logged gdbus)" || fail "sw12on: Orca's $property not set: $(logged gdbus)"
done

# Fenrir's socket, and speech-dispatcher's cancel on voice off only.
if command -v python3 >/dev/null; then
  fresh
  vd sw1off
  check_equal "sw1off: Fenrir" "setting set speech#enabled=False -> UNIX-CLIENT:$work/fenrir/fenrirscreenreader-deamon.sock" \
    "$(logged socat)"
  check_equal "sw1off: speech-dispatcher" "-C" "$(logged spd-say)"
  fresh
  vd sw1on
  check_equal "sw1on: Fenrir" "setting set speech#enabled=True -> UNIX-CLIENT:$work/fenrir/fenrirscreenreader-deamon.sock" \
    "$(logged socat)"
  check_equal "sw1on: speech-dispatcher is left alone" "" "$(logged spd-say)"
else
  echo "python3 missing: the Fenrir and speech-dispatcher sockets were not checked"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all vdctrl checks passed"
