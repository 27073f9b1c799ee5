// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/beeper.h"

namespace teno {

// Out of line, so that a cue is one call through the table of virtual
// functions: seen inline, the compiler guesses this one at every call and
// tests its guess first.
void Beeper::Play(std::span<const BeeperCall> calls) { PlayEach(*this, calls); }

}  // namespace teno
