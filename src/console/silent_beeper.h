// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <functional>

#include "console/beeper.h"
#include "console/pacer.h"

namespace teno {

// No sound, but the cues take their real time: each wait returns at its
// deadline on the monotonic clock. For TENO_BEEPER=none and for a machine
// whose sound device cannot be opened.
class SilentBeeper : public Beeper {
 public:
  // `about_to_block` (may be empty) runs right before each real sleep.
  explicit SilentBeeper(std::function<void()> about_to_block = {});

  void StartTone(int hz) override;
  void StopTone() override;
  void Wait(int ms) override;
  void Drain() override;
  void Mark(int cue) override;

 private:
  Pacer pacer_;
};

}  // namespace teno
