// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <time.h>

#include "console/beeper.h"

namespace teno::testing {

// Milliseconds on the monotonic clock, with their fraction.
inline double MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// 1500/20, rest 10, 1490/20, and the end of a cue as the cues end it: 50 ms.
inline void PlayShortCue(Beeper& beeper) {
  beeper.Mark(1);
  beeper.StartTone(1500);
  beeper.Wait(20);
  beeper.StopTone();
  beeper.Wait(10);
  beeper.StartTone(1490);
  beeper.Wait(20);
  beeper.StartTone(2000);
  beeper.StopTone();
  beeper.Drain();
}

}  // namespace teno::testing
