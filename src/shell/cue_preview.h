// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "core/state.h"

namespace teno {

// "...9": plays every cue in turn; a key interrupts it.
void PreviewAllCues(Teno& t);

}  // namespace teno
