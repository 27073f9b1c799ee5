#!/bin/bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# The audio benchmark: for each sound server it can start (PulseAudio, and
# PipeWire with its pulse server where installed), a private instance with
# a null sink; on it テノ and a reference client, with and without a keeper
# stream, at rest and with a busy loop on every core. Prints a table each.
#   bench/audio/run.sh BUILD_DIR
# TENO_BENCH_ONLY (an extended regular expression) runs only the tables
# whose titles match it, e.g. "PulseAudio, no keeper, loaded".
set -euo pipefail
build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
work=$(mktemp -d /tmp/teno-bench-audio.XXXXXX)
pids=()
finish() {
  stop_all
  if [ -n "${TENO_BENCH_KEEP:-}" ]; then echo "kept: $work"; else rm -rf "$work"; fi
}
stop_all() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
}
trap finish EXIT

# The server's own files stay in the work folder, whoever runs this (root
# included: a per-user server needs no --system, only a home and a runtime
# folder of its own).
fresh_session() {
  rm -rf "$work/runtime" "$work/home"
  mkdir -p "$work/runtime" "$work/home"
  chmod 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
  export PULSE_SINK=teno_null PULSE_SOURCE=teno_null.monitor
}

wait_for_server() {
  for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  cat "$work"/*.log >&2
  return 1
}

# Each server runs in a session of its own, as a desktop starts it as a
# service of its own: where the kernel shares the processor out by session
# (autogroup, or a cgroup per service), the bench's load does not slow it.
# It asks for realtime priority as a desktop's does through rtkit, and
# lets an idle sink sleep as a desktop's default configuration does (there
# after 5 s, here after 1 s to keep the bench short).
start_pulseaudio() {
  fresh_session
  export PULSE_SERVER="unix:$work/runtime/native"
  setsid pulseaudio -n --daemonize=no --realtime=yes --high-priority=yes --exit-idle-time=-1 \
    --use-pid-file=no --log-target=stderr \
    --load="module-native-protocol-unix socket=$work/runtime/native auth-anonymous=1" \
    --load="module-null-sink sink_name=teno_null rate=48000 channels=1 format=s16le" \
    --load="module-suspend-on-idle timeout=1" \
    2>"$work/pulseaudio.log" &
  pids+=($!)
  server_pids="$!"
  wait_for_server
}

# A desktop's pipewire-pulse holds its clients to a quantum of at least
# 256 frames (pulse.min.quantum, pulse.min.req: 5.3 ms). TENO_BENCH_QUANTUM
# (frames at 48 kHz) lowers that floor, to show what a shorter one gives.
start_pipewire() {
  fresh_session
  if [ -n "${TENO_BENCH_QUANTUM:-}" ]; then
    mkdir -p "$HOME/.config/pipewire/pipewire-pulse.conf.d"
    echo "pulse.properties = { pulse.min.quantum = $TENO_BENCH_QUANTUM/48000" \
      "pulse.min.req = $TENO_BENCH_QUANTUM/48000 }" \
      >"$HOME/.config/pipewire/pipewire-pulse.conf.d/quantum.conf"
  fi
  export PULSE_SERVER="unix:$work/runtime/pulse/native"
  # The session manager needs a session bus: a private one.
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/bus"
  setsid dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS" 2>"$work/dbus.log" &
  pids+=($!)
  sleep 0.3
  setsid pipewire 2>"$work/pipewire.log" &
  pids+=($!)
  server_pids="$!"
  sleep 0.3
  setsid wireplumber 2>"$work/wireplumber.log" &
  pids+=($!)
  server_pids="$server_pids $!"
  setsid pipewire-pulse 2>"$work/pipewire-pulse.log" &
  pids+=($!)
  server_pids="$server_pids $!"
  wait_for_server
  pactl load-module module-null-sink sink_name=teno_null rate=48000 channels=1 >/dev/null
  pactl set-default-sink teno_null
  sleep 0.5
  # A recording that asks for a long latency sets the graph's cycle to
  # 1024 frames whenever it is alone; each time teno's stream then pauses
  # and plays again the cycle changes, and pipewire-pulse's recording of
  # the monitor loses or shifts frames (up to a whole cue, or 140 ms),
  # while the sink itself plays the cue in time. A recording at 10 ms holds
  # the cycle at pulse's floor (256 frames) and records what was played.
  export TENO_BENCH_RECORD_MS=10
}

title_of() {  # server, then "keeper" or "", then "loaded" or ""
  local title="$1, no keeper"
  [ "$2" = keeper ] && title="$1, with a keeper"
  if [ "$3" = loaded ]; then echo "$title, loaded"; else echo "$title, at rest"; fi
}
wanted() { grep -Eq -- "${TENO_BENCH_ONLY:-.}" <<<"$1"; }
wanted_server() {  # server
  local keeper load
  for keeper in keeper ""; do
    for load in "" loaded; do wanted "$(title_of "$1" "$keeper" "$load")" && return 0; done
  done
  return 1
}

# A null sink with no client sleeps; a silent keeper stream holds it awake,
# as a desktop's other sounds may: at a short latency (2 ms), or at the
# one TENO_BENCH_KEEPER_MS asks for.
bench() {  # server, then "keeper" or "", then "loaded" or ""
  local keeper_pid=""
  local title
  title=$(title_of "$@")
  wanted "$title" || return 0
  if [ "$2" = keeper ]; then
    pacat --playback --raw --format=s16le --rate=48000 --channels=1 --latency-msec="${TENO_BENCH_KEEPER_MS:-2}" \
      --client-name=keeper </dev/zero &
    keeper_pid=$!
    sleep 0.5
  fi
  env TENO_BENCH_SERVER_PIDS="$server_pids" ${3:+TENO_BENCH_LOADED=1} \
    "$build/audio_bench" "$build/teno" "$work" "$build/libteno_alloc_counter.so" \
    "$build/audio_reference_client" "$title"
  if [ -n "$keeper_pid" ]; then kill "$keeper_pid"; wait "$keeper_pid" 2>/dev/null || true; fi
}

bench_server() {  # name
  for keeper in keeper ""; do
    for load in "" loaded; do
      bench "$1" "$keeper" "$load"
    done
  done
}

if wanted_server PulseAudio; then
  start_pulseaudio
  bench_server PulseAudio
  stop_all
fi

if ! wanted_server PipeWire; then
  :
elif command -v pipewire >/dev/null && command -v pipewire-pulse >/dev/null &&
  command -v wireplumber >/dev/null; then
  if start_pipewire; then
    bench_server PipeWire
  else
    echo "PipeWire: its pulse server did not start (logs above)"
  fi
  stop_all
else
  echo "PipeWire: not installed (pipewire, pipewire-pulse, wireplumber)"
fi
