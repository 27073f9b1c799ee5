// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <cstdint>
#include <span>

#include "console/beeper.h"

namespace teno::testing {

// A beeper that only counts the calls handed to it, as a sound device takes
// a cue and plays it on its own; for a benchmark of the program's own cost.
// The tests' RecordingBeeper keeps every call on a virtual clock, which
// costs more than the program's side of the cue; what the cues are is the
// tests' business.
class CountingBeeper final : public Beeper {
 public:
  void StartTone(int /*hz*/) override { ++calls_; }
  void StopTone() override { ++calls_; }
  void Wait(int /*ms*/) override { ++calls_; }
  void Drain() override { ++calls_; }
  void Mark(int /*cue*/) override { ++calls_; }
  void Play(std::span<const BeeperCall> calls) override {
    calls_ += static_cast<int64_t>(calls.size());
  }

  int64_t Calls() const { return calls_; }

 private:
  int64_t calls_ = 0;
};

}  // namespace teno::testing
