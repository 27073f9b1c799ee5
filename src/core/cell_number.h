// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// Cell numbers: the dots of a braille cell written as a decimal number, the
// key of every cell table (dots 1-3-4-5 are cell 1345).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace teno {

// The number of a DotString; 0 for the blank cell.
constexpr int CellNumber(std::string_view dots) {
  int number = 0;
  for (char dot : dots) number = number * 10 + (dot - '0');
  return number;
}

// The dots of cell `number` as a set, bit 0 for dot 1; -1 when `number` is
// no cell: the dots 1 to 6, each at most once, ascending.
constexpr int CellDots(int number) {
  int dots = 0;
  int higher_dot = 7;
  for (; number > 0; number /= 10) {
    const int dot = number % 10;
    if (dot < 1 || dot >= higher_dot) return -1;
    dots |= 1 << (dot - 1);
    higher_dot = dot;
  }
  return higher_dot < 7 ? dots : -1;
}

// True when `number` is a cell: the dots 1 to 6, each at most once, ascending.
constexpr bool IsCellNumber(int number) { return CellDots(number) >= 0; }

// The dots of a DotString ("1345") as above, without dividing by ten.
constexpr int CellDots(std::string_view dot_string) {
  int dots = 0;
  char higher_dot = '0';
  for (const char dot : dot_string) {
    if (dot <= higher_dot || dot > '6') return -1;
    dots |= 1 << (dot - '1');
    higher_dot = dot;
  }
  return dots == 0 ? -1 : dots;
}

// The number of the cell whose dots are `dots` (as CellDots gives them).
constexpr int CellNumberOfDots(int dots) {
  int number = 0;
  for (int dot = 1; dot <= 6; ++dot) {
    if ((dots & (1 << (dot - 1))) != 0) number = number * 10 + dot;
  }
  return number;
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

// The row of each cell (by CellDots) in a table of distinct cells keyed by
// `number`; -1 where the table has none. Built once, at compile time, so a
// look-up is an index instead of a search.
template <const auto& Table>
inline constexpr std::array<int16_t, 64> kRowOfCell = [] {
  std::array<int16_t, 64> rows{};
  rows.fill(-1);
  for (size_t i = 0; i < Table.size(); ++i) {
    rows[CellDots(Table[i].number)] = static_cast<int16_t>(i);
  }
  return rows;
}();

// The row of cell `number` (or of a DotString) in Table, or nullptr when
// it has none.
template <const auto& Table, typename Cell>
constexpr auto FindCellRow(Cell number) -> decltype(&Table[0]) {
  static_assert(AreDistinctCells(Table));
  const int dots = CellDots(number);
  if (dots < 0) return nullptr;
  const int row = kRowOfCell<Table>[dots];
  return row < 0 ? nullptr : &Table[row];
}

}  // namespace teno
