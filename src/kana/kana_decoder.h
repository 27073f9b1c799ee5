// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <optional>

#include "core/state.h"

namespace teno {

// Decodes the DotString (empty: the blank cell, once the key loop has run any
// command armed for it) into the OutputChunk, or carries out the prefix or
// command cell. nullopt: a letter of the English set, which the English
// decoder reads.
std::optional<RepeatVerdict> DecodeKanaCell(Teno& t);

}  // namespace teno
