// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <string_view>

#include "core/state.h"

namespace teno {

// Decodes the NabccKeyString (writing-side keys: the embossed side is mapped
// as the keys are read) into one character of the OutputChunk, remembered
// for "=". A string without a cell key is refused with the error buzz.
RepeatVerdict DecodeNabccCell(Teno& t);

// The dots (bit 0 for dot 1) of the writing-side keys 7 8 / 4 5 / 1 2 among
// `keys`; other keys add nothing.
int NabccDotsOfKeys(std::string_view keys);

}  // namespace teno
