#pragma once

#include "shell/state.h"

namespace teno {

constexpr int kStatusRow = 24;
constexpr int kMessageCount = 118;

// Writes the catalogue entry of `number` from the cursor on the status row,
// with the entry's own cues and waits; nothing is written past column 80. A
// number without an entry writes nothing.
void WriteCatalogueEntry(Teno& t, int number);

}  // namespace teno
