// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "core/state.h"

namespace teno {

// Builds one cell per turn until an exit ends the program.
[[noreturn]] void RunKeyLoop(Teno& t);

}  // namespace teno
