// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

namespace teno {

// The beeper: a square-wave tone that sounds from StartTone until StopTone.
// Waits are kept on the audio clock, so tones and silences never drift.
class Beeper {
 public:
  virtual ~Beeper() = default;
  // Starts (or changes without a gap) the tone, in Hz.
  virtual void StartTone(int hz) = 0;
  virtual void StopTone() = 0;
  // Lets the current tone or silence go on for `ms` milliseconds.
  virtual void Wait(int ms) = 0;
  // The end of a cue: returns when everything written has been heard.
  virtual void Drain() = 0;
  // A numbered cue begins (1 for T01 ... 92 for T92); for logs.
  virtual void Mark(int cue) = 0;
  // The loudness of the tones from now on, 0 to 100 percent of the full
  // level; a beeper that sounds nothing has nothing to scale.
  virtual void SetVolume(int /*percent*/) {}
};

}  // namespace teno
