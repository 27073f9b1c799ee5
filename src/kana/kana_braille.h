// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// The kana cells read the other way: from a written character back to the
// cells that write it.

#include <cstddef>
#include <optional>
#include <string_view>

namespace teno {

// The cell numbers that write a piece of half-width text in the kana set: a
// prefix cell (0: none) and the cell, and how many bytes they write.
struct KanaCellsOfText {
  int prefix = 0;
  int cell = 0;
  size_t length = 0;
};

// The longest piece at the start of `text` that a kana cell writes, with or
// without a prefix ("ｷﾞｬ" is 45 then 16); nullopt when none does.
std::optional<KanaCellsOfText> KanaCellsAt(std::string_view text);

// The cell that writes a digit in number mode, or of a letter or sign of
// foreign-letter set 1 (a lower-case letter as its capital); 0 when none.
int DigitCell(char digit);
int ForeignLetterCell(char character);

// The number sign, and the sign before letters of the foreign-letter set.
constexpr int kNumberSignCell = 3456;
constexpr int kForeignLetterSignCell = 56;

}  // namespace teno
