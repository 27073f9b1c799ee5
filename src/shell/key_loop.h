// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "core/state.h"

namespace teno {

// Builds one cell per turn until an exit ends the program.
[[noreturn]] void RunKeyLoop(Teno& t);

// The cell in the KeyEntry, decoded in the code in use into the OutputChunk
// and kept for "=" as its decoder says; a blank cell first runs the command
// armed for it. False when a command ran and there is no chunk to write.
bool DecodeTypedCell(Teno& t);

}  // namespace teno
