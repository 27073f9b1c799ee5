// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// The pager-style number codes: a two-digit code picks a row (first digit)
// and a column (second digit) of the grid; a third digit 0 asks for the
// small kana or the lower-case letter. 135 codes in all.

#include <array>
#include <string_view>

namespace teno {

struct PagerRow {
  int first_digit;
  std::string_view characters;  // under the second digits 1 to 9, then 0
};

// Half-width katakana in the literals are JIS X 0201 bytes (0xA1-0xDF).
inline constexpr std::array<PagerRow, 10> kPagerGrid = {{
    {1, "ｱｲｳｴｵABCDE"},
    {2, "ｶｷｸｹｺFGHIJ"},
    {3, "ｻｼｽｾｿKLMNO"},
    {4, "ﾀﾁﾂﾃﾄPQRST"},
    {5, "ﾅﾆﾇﾈﾉUVWXY"},
    {6, "ﾊﾋﾌﾍﾎZ?!-/"},
    {7, "ﾏﾐﾑﾒﾓ\\&$%+"},  // 76: 0x5C, the yen sign of JIS X 0201
    {8, "ﾔ(ﾕ)ﾖ*# ,."},   // 88: the space
    {9, "ﾗﾘﾙﾚﾛ12345"},
    {0, "ﾜｦﾝﾞﾟ67890"},  // 04, 05: the sound marks; 00 and 0: the digit 0
}};

struct PagerCode {
  int code;
  std::string_view character;
};

// A two-digit code followed by 0, in three columns.
// clang-format off
inline constexpr std::array<PagerCode, 35> kThreeDigitCodes = {{
    {100, "e"},  {260, "f"},  {460, "p"},
    {110, "ｧ"},  {270, "g"},  {470, "q"},
    {120, "ｨ"},  {280, "h"},  {480, "r"},
    {130, "ｩ"},  {290, "i"},  {490, "s"},
    {140, "ｪ"},  {300, "o"},  {500, "y"},
    {150, "ｫ"},  {360, "k"},  {560, "u"},
    {160, "a"},  {370, "l"},  {570, "v"},
    {170, "b"},  {380, "m"},  {580, "w"},
    {180, "c"},  {390, "n"},  {590, "x"},
    {190, "d"},  {400, "t"},  {660, "z"},
    {200, "j"},  {430, "ｯ"},  {810, "ｬ"},
                              {830, "ｭ"},
                              {850, "ｮ"},
}};
// clang-format on

// Ten single-byte characters in every row of the grid, one in every
// three-digit code, each code once.
constexpr bool IsWholeCodeTable() {
  std::array<bool, 10> rows{};
  for (const PagerRow& row : kPagerGrid) {
    if (row.characters.size() != 10 || rows[row.first_digit]) return false;
    rows[row.first_digit] = true;
  }
  for (size_t i = 0; i < kThreeDigitCodes.size(); ++i) {
    const PagerCode& code = kThreeDigitCodes[i];
    if (code.character.size() != 1 || code.code % 10 != 0 || code.code < 100 || code.code > 999) {
      return false;
    }
    for (size_t j = 0; j < i; ++j) {
      if (kThreeDigitCodes[j].code == code.code) return false;
    }
  }
  return true;
}
static_assert(IsWholeCodeTable());
static_assert(kPagerGrid.size() * 10 + kThreeDigitCodes.size() == 135);

}  // namespace teno
