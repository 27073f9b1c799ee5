#!/bin/bash
# SPDX-License-Identifier: LGPL-2.1-or-later
# The audio benchmark: starts a private PulseAudio server with a null sink,
# runs teno on it and prints the figures; stops the server it started.
#   bench/audio/run.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
work=$(mktemp -d /tmp/teno-bench-audio.XXXXXX)
server_pid=""
keeper_pid=""
finish() {
  [ -n "$keeper_pid" ] && kill "$keeper_pid" 2>/dev/null && wait "$keeper_pid" 2>/dev/null
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  if [ -n "${TENO_BENCH_KEEP:-}" ]; then echo "kept: $work"; else rm -rf "$work"; fi
}
trap finish EXIT

# The server's own files stay in the work folder, whoever runs this (root
# included: a per-user server needs no --system, only a home and a runtime
# folder of its own).
mkdir -p "$work/runtime" "$work/home"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
export PULSE_SERVER="unix:$work/runtime/native"
export PULSE_SINK=teno_null PULSE_SOURCE=teno_null.monitor
pulseaudio -n --daemonize=no --realtime=yes --high-priority=yes --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
  --load="module-native-protocol-unix socket=$work/runtime/native auth-anonymous=1" \
  --load="module-null-sink sink_name=teno_null rate=48000 channels=1 format=s16le" \
  2>"$work/server.log" &
server_pid=$!
for _ in $(seq 100); do
  pactl info >/dev/null 2>&1 && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log" >&2; exit 1; }
  sleep 0.05
done
pactl info >/dev/null

# A null sink with no client sleeps; its first stream may wait long to
# sound. A silent keeper stream keeps it awake at a short latency.
pacat --playback --raw --format=s16le --rate=48000 --channels=1 --latency-msec=2 \
  --client-name=keeper </dev/zero &
keeper_pid=$!
sleep 0.5

"$build/audio_bench" "$build/teno" "$work" "$build/libteno_alloc_counter.so"
