// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <cstddef>

#include "core/state.h"

namespace teno {

// The TextBuffer has no room for what was typed: the error buzz sounds and
// the next turn of the key loop saves the text.
void RefuseForNoRoom(Teno& t);

// True when `bytes` more bytes fit in the TextBuffer; otherwise false after
// RefuseForNoRoom. Inline, as every character asks.
inline bool RoomInText(Teno& t, size_t bytes) {
  if (bytes <= t.text.room()) return true;
  RefuseForNoRoom(t);
  return false;
}

}  // namespace teno
