// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/silent_beeper.h"

#include <utility>

namespace teno {

SilentBeeper::SilentBeeper(std::function<void()> about_to_block)
    : pacer_(std::move(about_to_block)) {}

void SilentBeeper::StartTone(int /*hz*/) { pacer_.Begin(); }

void SilentBeeper::StopTone() { pacer_.Begin(); }

// The deadline moves on before the sleep, which then lasts only until that deadline.
void SilentBeeper::Wait(int ms) {
  pacer_.Advance(ms);
  pacer_.SleepUntilDeadline();
}

// What is left of the last wait is slept out before the stretch is closed.
void SilentBeeper::Drain() {
  pacer_.SleepUntilDeadline();
  pacer_.End();
}

void SilentBeeper::Mark(int /*cue*/) { pacer_.Begin(); }

}  // namespace teno
