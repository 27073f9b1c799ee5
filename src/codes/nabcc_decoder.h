// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "core/state.h"

namespace teno {

// Decodes the NabccKeyString (writing-side keys: the embossed side is mapped
// as the keys are read) into one character of the OutputChunk, remembered
// for "=". A string without a cell key is refused with the error buzz.
RepeatVerdict DecodeNabccCell(Teno& t);

}  // namespace teno
