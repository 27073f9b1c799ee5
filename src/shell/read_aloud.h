// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "core/state.h"

namespace teno {

// Shows the text line by line on the status row, at a pace a screen reader
// can follow; any key stops it.
void ReadTextAloud(Teno& t);

}  // namespace teno
