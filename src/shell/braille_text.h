// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <string_view>

#include "console/braille_window.h"
#include "core/state.h"

namespace teno {

// Dots 1 to 6 of a cell number (dots 1-3-4-5 are cell 1345), bit 0 for dot 1.
uint8_t DotsOfCell(int number);

// One line of Shift-JIS text as the braille the user writes it in: kana as
// the kana cells (a voiced kana as its prefix and base cell), digits after
// the number sign, letters after the foreign-letter sign, kanji as the code
// of the loaded dictionary; ASCII in NABCC, English or pager codes when that
// is the code in use. A character with no cells shows as six dots and dot 7.
BrailleCells BrailleOfText(const Teno& t, std::string_view line);

// Half-width katakana in kana braille, as the kana set writes it.
BrailleCells BrailleOfReading(std::string_view reading);

}  // namespace teno
