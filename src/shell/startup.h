// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "core/state.h"

namespace teno {

// Start-up with t.Arguments, then the key loop; ends only through
// Platform::Exit.
[[noreturn]] void RunTeno(Teno& t);

void ShowBanner(Teno& t);
void ShowUsage(Teno& t);
[[noreturn]] void Shutdown(Teno& t);
// Esc: ends the program at once and leaves the save file alone; text that no
// save has written goes to a recovery file first (KeepUnsavedText).
[[noreturn]] void QuitByEscape(Teno& t);

}  // namespace teno
