// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "core/state.h"

namespace teno {

// A cell of the English set completed with RETURN: its single-cell meaning
// (or a two-cell reading with the pending first cell), a capital sign, or a
// refusal. Completed with the + key (ReserveFlag): stored as the first cell
// of a contraction. Writes the OutputChunk, remembered for "=" but after a
// capital sign.
RepeatVerdict DecodeEnglishCell(Teno& t, int number);

// The DotString completed with the 0 key: a whole-word contraction, or with
// the pending first cell one word or word part. A pair without a contraction
// is refused with the error buzz and drops the first cell. Writes the
// OutputChunk, remembered for "=".
RepeatVerdict DecodeEnglishContraction(Teno& t);

}  // namespace teno
