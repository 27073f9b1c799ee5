// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/system.h"

namespace teno {

// File names cross the file-system boundary in the locale's encoding (its
// codeset, as nl_langinfo(CODESET) names it); inside, every name is
// Shift-JIS. In the C locale, or a Shift-JIS one, names stay bytes.
bool NamesStayBytes(std::string_view codeset);

// A name from outside (a command-line word, TENOTXT, a path) as the screen
// shows it: Shift-JIS, with "〓" for a character Shift-JIS has no form for
// and for a byte that is no character of the codeset.
std::string ShownName(const System& dos, std::string_view outside);
// A name テノ made (typed, read from the name script) as open(2) takes it.
// A name the codeset cannot hold stays as it is.
std::string OutsideName(const System& dos, std::string_view shift_jis);
// How to count the bytes of the character at `at` of an outside name.
using CharacterWidthRule = size_t (*)(std::string_view text, size_t at);
CharacterWidthRule OutsideCharacterWidth(const System& dos);

}  // namespace teno
