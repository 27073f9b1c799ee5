// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/square_wave.h"

#include <algorithm>

namespace teno {

SquareWave::SquareWave(int rate) : rate_(rate) {}

void SquareWave::StartTone(int hz) {
  hz_ = std::clamp(hz, 0, rate_ / 2);
  sounding_ = true;
}

void SquareWave::StopTone() { sounding_ = false; }

void SquareWave::SetVolume(int percent) {
  amplitude_ = static_cast<int16_t>(kAmplitude * std::clamp(percent, 0, kFullVolume) / kFullVolume);
}

int64_t SquareWave::Advance(int ms) {
  if (ms <= 0) return 0;
  total_ms_ += ms;
  // Rounding the running total, not each wait, keeps errors from adding up: at 44100 frames per
  // second, five waits of 1 ms give 44, 44, 44, 44 and 45 frames, 221 in all.
  const int64_t end = (total_ms_ * rate_ + 500) / 1000;  // rounded to the nearest frame
  const int64_t frames = end - frames_so_far_;
  frames_so_far_ = end;
  return frames;
}

void SquareWave::Render(std::span<int16_t> out) {
  const bool audible = sounding_ && hz_ > 0;
  for (int16_t& sample : out) {
    sample = !audible ? 0 : phase_ < rate_ / 2 ? amplitude_ : static_cast<int16_t>(-amplitude_);
    phase_ += hz_;
    // One subtraction is enough, since StartTone holds the step to half the rate.
    if (phase_ >= rate_) phase_ -= rate_;
  }
}

}  // namespace teno
