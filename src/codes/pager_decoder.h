// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "core/state.h"

namespace teno {

// Decodes the KeyEntry, the digits of one code as typed (leading zeros do not
// count), into one character of the OutputChunk, remembered for "=". The
// space (88) sounds its own cue; a number without a code is refused with the
// error buzz.
RepeatVerdict DecodePagerCode(Teno& t);

}  // namespace teno
