// SPDX-License-Identifier: LGPL-2.1-or-later
#include "core/cell_number.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "codes/english_cells.h"
#include "kana/kana_cells.h"

namespace teno {
namespace {

// Checks the conversion between a cell number, whose decimal digits name its dots, and a mask with
// dot n at bit n-1, then the table index built on it. 1345 sets bits 0, 2, 3 and 4; repeated or
// descending digits, as in 11 and 21, give -1. The second test sends all 63 non-empty masks
// through CellNumberOfDots and back, and looks table rows up by the numbers this yields.
TEST(CellDots, SetsABitForEachDotAndRefusesWhatIsNoCell) {
  struct Case {
    int number;
    int dots;
  };
  constexpr Case kCases[] = {
      {1, 0b000001}, {6, 0b100000}, {1345, 0b011101}, {123456, 0b111111}, {0, -1},  {7, -1},
      {21, -1},      {11, -1},      {1234567, -1},    {102, -1},          {-3, -1},
  };
  for (const Case& c : kCases) EXPECT_EQ(CellDots(c.number), c.dots) << c.number;
  for (const Case& c : kCases) {
    if (c.number >= 0) {
      EXPECT_EQ(CellDots(std::to_string(c.number)), c.dots) << c.number;
    }
  }
  EXPECT_EQ(CellDots(std::string_view("")), -1);
  EXPECT_EQ(CellDots(std::string_view("1a")), -1);
}

// The index finds every row of a table, and nothing for a cell the table
// lacks or a number that is no cell.
TEST(FindCellRow, FindsEveryRowByItsNumber) {
  for (const KanaCell& cell : kKanaCells) {
    // Addresses are compared, so two rows sharing a number would fail here.
    EXPECT_EQ(FindCellRow<kKanaCells>(cell.number), &cell) << cell.number;
  }
  for (const EnglishCell& cell : kEnglishCells) {
    EXPECT_EQ(FindCellRow<kEnglishCells>(cell.number), &cell) << cell.number;
  }
  int missing = 0;
  for (int dots = 1; dots < 64; ++dots) {
    const int number = CellNumberOfDots(dots);
    EXPECT_EQ(CellDots(number), dots);
    if (FindCellRow<kEnglishCells>(number) == nullptr) ++missing;
  }
  // A number used by two rows would leave this count one too high.
  EXPECT_EQ(missing, 63 - static_cast<int>(kEnglishCells.size()));
  for (const KanaCell& cell : kKanaCells) {
    EXPECT_EQ(FindKanaCell(std::to_string(cell.number)), &cell) << cell.number;
  }
  EXPECT_EQ(FindCellRow<kKanaCells>(0), nullptr);
  EXPECT_EQ(FindCellRow<kKanaCells>(21), nullptr);
  EXPECT_EQ(FindCellRow<kKanaCells>(1234567), nullptr);
}

}  // namespace
}  // namespace teno
