// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// Cell numbers: the dots of a braille cell written as a decimal number, the
// key of every cell table (dots 1-3-4-5 are cell 1345).

#include <cstddef>
#include <string_view>

namespace teno {

// The number of a DotString; 0 for the blank cell.
constexpr int CellNumber(std::string_view dots) {
  int number = 0;
  for (char dot : dots) number = number * 10 + (dot - '0');
  return number;
}

// True when `number` is a cell: the dots 1 to 6, each at most once, ascending.
constexpr bool IsCellNumber(int number) {
  int higher_dot = 7;
  for (; number > 0; number /= 10) {
    const int dot = number % 10;
    if (dot < 1 || dot >= higher_dot) return false;
    higher_dot = dot;
  }
  return higher_dot < 7;
}

// True when every row of `table` names a cell (its `number`) and no two rows
// name the same one.
template <typename Table>
constexpr bool AreDistinctCells(const Table& table) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (!IsCellNumber(table[i].number)) return false;
    for (size_t j = 0; j < i; ++j) {
      if (table[j].number == table[i].number) return false;
    }
  }
  return true;
}

}  // namespace teno
