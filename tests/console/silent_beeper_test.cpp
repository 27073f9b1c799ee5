// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/silent_beeper.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cstdint>

#include "harness/beeper_timing.h"

namespace teno {
namespace {

using testing::MonotonicMs;

// Pacing is the silent beeper's whole behaviour, so these check that a
// stretch never ends before its nominal length (a lower bound only).

TEST(SilentBeeperTest, ManyShortWaitsTakeTheirWholeTime) {
  int blocked = 0;
  SilentBeeper beeper([&blocked] { ++blocked; });
  const double start = MonotonicMs();
  for (int i = 0; i < 20; ++i) {
    beeper.StartTone(i % 2 == 0 ? 1125 : 1500);
    beeper.Wait(2);
  }
  beeper.StopTone();
  beeper.Wait(3);
  beeper.Drain();
  EXPECT_GE(MonotonicMs() - start, 43);
  EXPECT_GT(blocked, 0);
}

TEST(SilentBeeperTest, EachCueStartsItsOwnTime) {
  SilentBeeper beeper;
  beeper.Mark(2);
  beeper.Wait(5);
  beeper.Drain();
  // Time spent between cues must not be taken off the next cue.
  const timespec pause{0, 30'000'000};
  nanosleep(&pause, nullptr);
  const double start = MonotonicMs();
  beeper.Mark(12);
  beeper.StartTone(1850);
  beeper.Wait(20);
  beeper.Drain();
  EXPECT_GE(MonotonicMs() - start, 20);
}

}  // namespace
}  // namespace teno
