// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "console/braille_window.h"
#include "core/state.h"

namespace teno {

// What the braille display shows now: the pad's last line, the cell being
// typed (the dots pressed so far) as the cursor cell after it, and the
// status message while it stands on the status row.
BrailleContent BrailleNow(const Teno& t);

// Shows BrailleNow on the display.
void ShowNowOnBraille(const Teno& t, BrailleDisplay& braille);

// Brings a connected display up to date; nothing without one. Inline, as the
// check is made before every key.
inline void ShowOnBraille(Teno& t) {
  BrailleDisplay& braille = t.braille();
  if (braille.Present()) ShowNowOnBraille(t, braille);
}

}  // namespace teno
