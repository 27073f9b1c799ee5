// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/square_wave_beeper.h"

#include <utility>

namespace teno {

SquareWaveBeeper::SquareWaveBeeper(int rate, std::function<void()> about_to_block)
    : wave_(rate), pacer_(std::move(about_to_block)) {}

void SquareWaveBeeper::StartTone(int hz) {
  pacer_.Begin();
  wave_.StartTone(hz);
}

void SquareWaveBeeper::StopTone() {
  pacer_.Begin();
  wave_.StopTone();
}

void SquareWaveBeeper::SetVolume(int percent) { wave_.SetVolume(percent); }

void SquareWaveBeeper::Wait(int ms) {
  pacer_.Advance(ms);
  wave_.Wait(ms, [this](std::span<const int16_t> block) { Write(block); });
  if (DeviceLost()) pacer_.SleepUntilDeadline();
}

void SquareWaveBeeper::Mark(int /*cue*/) { pacer_.Begin(); }

void SquareWaveBeeper::EndCue(bool kept_time) {
  if (!kept_time) pacer_.SleepUntilDeadline();
  pacer_.End();
}

}  // namespace teno
