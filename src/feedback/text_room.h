// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <cstddef>

#include "core/state.h"

namespace teno {

// True when `bytes` more bytes fit in the TextBuffer. Otherwise the error
// buzz sounds and the next turn of the key loop saves the text.
bool RoomInText(Teno& t, size_t bytes);

}  // namespace teno
