// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace teno {

// The beeper's sound as samples: a square wave, S16 mono, on a frame clock.
// Like the beeper's timer, the oscillator runs on through pitch changes and
// silences (stopping only gates it), so a new pitch follows the old one
// without a gap and without a phase jump. Every wait ends at the frame that
// the total time so far rounds to, so thousands of short waits add up to
// exactly the frames of their sum.
class SquareWave {
 public:
  static constexpr int kDefaultRate = 48000;   // frames per second
  static constexpr int16_t kAmplitude = 8192;  // a quarter of full scale, at full volume
  static constexpr int kFullVolume = 100;      // percent
  static constexpr size_t kBlockFrames = 512;  // the largest block handed out

  explicit SquareWave(int rate = kDefaultRate);

  // Sounds `hz` from now on; a tone already sounding changes pitch in
  // phase. Frequencies of 0 or less are silence; those above half the rate
  // are held at half the rate.
  void StartTone(int hz);
  void StopTone();
  // Scales the amplitude from the next frame on: 0 is silence that still
  // takes its time, kFullVolume the full kAmplitude. Held to 0 to 100.
  void SetVolume(int percent);
  int16_t Amplitude() const { return amplitude_; }

  // Lets the tone or the silence go on for `ms` milliseconds: hands the
  // frames of that stretch to `sink` as std::span<const int16_t> blocks of
  // at most kBlockFrames, in order.
  template <typename Sink>
  void Wait(int ms, Sink&& sink);

  int Rate() const { return rate_; }
  // Frames handed out since the start.
  int64_t FramesSoFar() const { return frames_so_far_; }

 private:
  // The frames that the next `ms` of waiting covers; advances the clock.
  int64_t Advance(int ms);
  // Fills `out` with the next frames and moves the phase on.
  void Render(std::span<int16_t> out);

  int rate_;
  int hz_ = 0;  // the pitch, kept while stopped
  int16_t amplitude_ = kAmplitude;
  bool sounding_ = false;
  // Position in the current cycle, in 1/rate_ of a cycle: 0 to rate_ - 1.
  // The first half of a cycle is high, the second low.
  int phase_ = 0;
  int64_t total_ms_ = 0;
  int64_t frames_so_far_ = 0;
  std::array<int16_t, kBlockFrames> block_{};
};

template <typename Sink>
void SquareWave::Wait(int ms, Sink&& sink) {
  int64_t frames = Advance(ms);
  while (frames > 0) {
    const size_t count = frames < static_cast<int64_t>(kBlockFrames) ? frames : kBlockFrames;
    const std::span<int16_t> out(block_.data(), count);
    Render(out);
    sink(std::span<const int16_t>(out));
    frames -= static_cast<int64_t>(count);
  }
}

}  // namespace teno
