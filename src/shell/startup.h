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

}  // namespace teno
