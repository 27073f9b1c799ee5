// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <cstdint>
#include <span>

namespace teno {

// One call on the beeper, as data, so that a whole cue can be handed over
// at once (Beeper::Play).
struct BeeperCall {
  enum class Kind : uint8_t { kMark, kStartTone, kStopTone, kWait, kDrain };
  // No initial values: a cue gathers its calls in an array that is filled
  // as it goes.
  Kind kind;
  int value;  // the cue number, Hz or ms; 0 for the others
};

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

  // Makes the calls in order, exactly as one call each would. A beeper
  // that is called across a boundary (a forwarder, a recorder) takes them
  // at once; the others keep this.
  virtual void Play(std::span<const BeeperCall> calls);

 protected:
  // One call each on `beeper` as its own type: on a final beeper the calls
  // are made directly, not through the table of virtual functions.
  template <typename Self>
  static void PlayEach(Self& beeper, std::span<const BeeperCall> calls) {
    for (const BeeperCall& call : calls) {
      switch (call.kind) {
        case BeeperCall::Kind::kMark:
          beeper.Mark(call.value);
          break;
        case BeeperCall::Kind::kStartTone:
          beeper.StartTone(call.value);
          break;
        case BeeperCall::Kind::kStopTone:
          beeper.StopTone();
          break;
        case BeeperCall::Kind::kWait:
          beeper.Wait(call.value);
          break;
        case BeeperCall::Kind::kDrain:
          beeper.Drain();
          break;
      }
    }
  }
};

}  // namespace teno
