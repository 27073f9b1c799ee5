// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "core/state.h"

namespace teno {

// Decodes the DotString (empty: the blank cell) into the OutputChunk, or
// carries out the prefix, command cell or blank-cell command.
void DecodeKanaCell(Teno& t);

}  // namespace teno
