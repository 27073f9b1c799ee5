// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <optional>

#include "core/state.h"

namespace teno {

// The blank cell carries out the first command armed for it, in this order:
// the end of the save-name entry, a delete or date stamp armed by "9" or "-",
// the quit question ("....(CR)"), the save ("..(CR)", "...(CR)" and the
// automatic save). nullopt when none is armed and the cell is the decoder's.
std::optional<RepeatVerdict> RunBlankCellCommand(Teno& t);

}  // namespace teno
