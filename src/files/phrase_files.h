// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <optional>

#include "core/state.h"

namespace teno {

constexpr size_t kPhrasePieceSize = 80;  // one read of the phrase table, the terminator included
using Phrase = FixedString<kPhrasePieceSize>;

// Line `line` of the phrase table for ".1"-".7", or nullopt once the failure
// is reported.
std::optional<Phrase> ReadPhrase(Teno& t, int line);
void LoadScriptName(Teno& t, int line);  // "..1"-"..7"

}  // namespace teno
