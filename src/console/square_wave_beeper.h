// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "console/beeper.h"
#include "console/pacer.h"
#include "console/square_wave.h"

namespace teno {

// What every beeper that plays the square wave on a device shares: the
// tone calls go to the wave, each wait hands its frames to the device's
// Write, and a device that is gone is paced by the monotonic clock so the
// cues still take their time. A device adds Write, DeviceLost and Drain;
// its Drain ends with EndCue.
class SquareWaveBeeper : public Beeper {
 public:
  void StartTone(int hz) final;
  void StopTone() final;
  void Wait(int ms) final;
  void Mark(int cue) final;
  void SetVolume(int percent) final;

  int Rate() const { return wave_.Rate(); }
  // True once the device failed beyond recovery.
  virtual bool DeviceLost() const = 0;

 protected:
  // `about_to_block` (may be empty) runs right before the beeper blocks:
  // a sleep, or a device write or drain that will wait.
  SquareWaveBeeper(int rate, std::function<void()> about_to_block);

  // Hands the device the next frames of the wave, in order.
  virtual void Write(std::span<const int16_t> frames) = 0;
  // The end of a cue's Drain: `kept_time` when the device's clock held
  // the cue to its length, else the monotonic clock does.
  void EndCue(bool kept_time);
  // Runs the about-to-block call before the device blocks.
  void AboutToBlock() const { pacer_.AboutToBlock(); }

 private:
  // Starts a stretch of waits unless one is open.
  void Begin();

  SquareWave wave_;
  Pacer pacer_;
  bool caller_hurried_ = false;  // the calling thread asked for a short slice
};

}  // namespace teno
