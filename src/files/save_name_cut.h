// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <cstddef>
#include <string_view>

#include "console/name_encoding.h"
#include "console/shift_jis.h"

namespace teno {

// The cut rule of save names, made for 8.3 names: the last path component
// ends three characters after its first full stop that has at least three
// characters after it ("MEMO.TXTX" -> "MEMO.TXT", "A.B.TXT" -> "A.B.T").
// Returns the length of the name to keep; directories are never cut.
// Characters are Shift-JIS unless `width` counts them otherwise.
size_t SaveNameCutLength(std::string_view name, CharacterWidthRule width = CharacterWidth);

}  // namespace teno
