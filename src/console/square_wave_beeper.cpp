// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/square_wave_beeper.h"

#include <utility>

#include "console/audio_thread_priority.h"

namespace teno {

SquareWaveBeeper::SquareWaveBeeper(int rate, std::function<void()> about_to_block)
    : wave_(rate), pacer_(std::move(about_to_block)) {}

void SquareWaveBeeper::Begin() {
  // The thread that plays the cues reads the keys too (it may not be the
  // one that opened the device): woken by a key, it should run at once.
  if (!std::exchange(caller_hurried_, true)) ShortenAudioThreadSlice();
  pacer_.Begin();
}

void SquareWaveBeeper::StartTone(int hz) {
  Begin();
  wave_.StartTone(hz);
}

void SquareWaveBeeper::StopTone() {
  Begin();
  wave_.StopTone();
}

void SquareWaveBeeper::SetVolume(int percent) { wave_.SetVolume(percent); }

void SquareWaveBeeper::Wait(int ms) {
  Begin();
  pacer_.Advance(ms);
  wave_.Wait(ms, [this](std::span<const int16_t> block) { Write(block); });
  if (DeviceLost()) pacer_.SleepUntilDeadline();
}

void SquareWaveBeeper::Mark(int /*cue*/) { Begin(); }

void SquareWaveBeeper::EndCue(bool kept_time) {
  if (!kept_time) pacer_.SleepUntilDeadline();
  pacer_.End();
}

}  // namespace teno
