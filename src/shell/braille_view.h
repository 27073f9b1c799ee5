// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "console/braille_window.h"
#include "core/state.h"

namespace teno {

// What the braille display shows now: the pad's last line, the cell being
// typed (the dots pressed so far) as the cursor cell after it, and the
// status message while it stands on the status row.
BrailleContent BrailleNow(const Teno& t);

// Brings a connected display up to date; nothing without one.
void ShowOnBraille(Teno& t);

}  // namespace teno
