// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// The braille cells of the kana set and foreign-letter set 1, keyed by cell
// number (the dots as a decimal number: dots 1-3-4-5 are cell 1345).

#include <array>
#include <string_view>

#include "core/cell_number.h"

namespace teno {

// What a cell is besides its characters. Only the number sign keeps its role
// outside the kana set.
enum class CellRole {
  kCharacter,
  // Completed with the + key, the cell becomes the pending prefix and
  // ReserveFlag stays set, so the next cell may be a prefix too.
  kPrefixKeepingReserve,
  // As above, but ReserveFlag is cleared.
  kPrefixEndingReserve,
  kTemporaryEnglishSign,  // completed with the + key: foreign set 2 for the word
  kKanaFormSwitch,        // hiragana / katakana
  kNumberSign,
};

// Matches whatever prefix is pending.
constexpr int kAnyPrefix = -1;

struct PrefixedCharacter {
  int prefix = 0;  // 0: an unused slot
  std::string_view text;
};

struct KanaCell {
  int number;
  CellRole role;
  std::string_view kana;  // the kana set, no prefix pending
  std::array<PrefixedCharacter, 7> after_prefix;
  std::string_view digit;    // in number mode; empty: the cell ends number mode
  std::string_view foreign;  // foreign-letter set 1; empty: refused
};

namespace kana_table {
using enum CellRole;

// Half-width katakana in the literals are JIS X 0201 bytes (0xA1-0xDF).
inline constexpr std::array<KanaCell, 63> kKanaCells = {{
    {1, kCharacter, "ｱ", {{{45, "ｧ"}}}, "1", "A"},
    {2, kCharacter, "ｯ", {{{2356, ")"}, {36, "}"}}}, ".", ","},
    {3, kCharacter, "ﾜ", {}, "", "'"},
    {4, kPrefixKeepingReserve, "･", {}, "", "("},
    {5, kPrefixEndingReserve, "ﾞ", {}, "", ")"},
    {6, kPrefixEndingReserve, "ﾟ", {}, "", ""},
    {12, kCharacter, "ｲ", {{{45, "ｨ"}}}, "2", "B"},
    {13, kCharacter, "ﾅ", {{{4, "ﾆｬ"}}}, "", "K"},
    {14, kCharacter, "ｳ", {{{45, "ｩ"}}}, "3", "C"},
    {15, kCharacter, "ﾗ", {{{4, "ﾘｬ"}}}, "5", "E"},
    {16, kCharacter, "ｶ", {{{4, "ｷｬ"}, {5, "ｶﾞ"}, {45, "ｷﾞｬ"}}}, "", "*"},
    {23, kKanaFormSwitch, "", {}, "", ";"},
    {24, kCharacter, "ｵ", {{{45, "ｫ"}}}, "9", "I"},
    {25, kCharacter, "ｰ", {}, "", ":"},
    {26, kPrefixKeepingReserve, "?", {}, "", ">"},
    {34, kCharacter, "ﾔ", {{{45, "ｬ"}}}, "", "/"},
    {35, kCharacter, "ｦ", {}, "", "<"},
    {36, kPrefixEndingReserve, "\"", {{{5, "{"}}}, "", "-"},
    {45, kPrefixKeepingReserve, "｢", {}, "", "^"},
    {46, kPrefixKeepingReserve, "｣", {}, "", ""},
    {56, kTemporaryEnglishSign, "､", {{{kAnyPrefix, "､"}}}, "", ""},
    {123, kCharacter, "ﾆ", {}, "", "L"},
    {124, kCharacter, "ｴ", {{{45, "ｪ"}}}, "6", "F"},
    {125, kCharacter, "ﾘ", {}, "8", "H"},
    {126, kCharacter, "ｷ", {{{5, "ｷﾞ"}}}, "", "{"},
    {134, kCharacter, "ﾇ", {{{4, "ﾆｭ"}}}, "", "M"},
    {135, kCharacter, "ﾀ", {{{4, "ﾁｬ"}, {5, "ﾀﾞ"}, {45, "ﾁﾞｬ"}, {26, "ﾂｧ"}}}, "", "O"},
    {136,
     kCharacter,
     "ﾊ",
     {{{4, "ﾋｬ"}, {5, "ﾊﾞ"}, {6, "ﾊﾟ"}, {45, "ﾋﾞｬ"}, {46, "ﾋﾟｬ"}, {26, "ﾌｧ"}, {256, "ｳﾞｧ"}}},
     "",
     "U"},
    {145, kCharacter, "ﾙ", {{{4, "ﾘｭ"}}}, "4", "D"},
    {146, kCharacter, "ｸ", {{{4, "ｷｭ"}, {5, "ｸﾞ"}, {45, "ｷﾞｭ"}}}, "", "#"},
    {156, kCharacter, "ｻ", {{{4, "ｼｬ"}, {5, "ｻﾞ"}, {45, "ｼﾞｬ"}}}, "", "~"},
    {234, kCharacter, "ﾉ", {{{4, "ﾆｮ"}}}, "", "S"},
    {235, kCharacter, "!", {}, "", "!"},
    {236, kCharacter, "?", {}, "", "?"},
    {245, kCharacter, "ﾛ", {{{4, "ﾘｮ"}}}, "0", "J"},
    {246, kCharacter, "ｺ", {{{4, "ｷｮ"}, {5, "ｺﾞ"}, {45, "ｷﾞｮ"}}}, "", "@"},
    {256, kPrefixKeepingReserve, "｡", {}, "", "."},
    {345, kCharacter, "ﾖ", {{{45, "ｮ"}}}, "", "}"},
    {346, kCharacter, "ﾕ", {{{45, "ｭ"}}}, "", "+"},
    {356, kCharacter, "ﾝ", {}, "", ""},
    {456, kPrefixKeepingReserve, "(^_^)", {}, "", "_"},
    {1234, kCharacter, "ﾈ", {}, "", "P"},
    {1235, kCharacter, "ﾁ", {{{4, "ﾃｨ"}, {5, "ﾁﾞ"}, {45, "ﾃﾞｨ"}, {26, "ﾂｨ"}}}, "", "R"},
    {1236, kCharacter, "ﾋ", {{{5, "ﾋﾞ"}, {6, "ﾋﾟ"}, {26, "ﾌｨ"}, {256, "ｳﾞｨ"}}}, "", "V"},
    {1245, kCharacter, "ﾚ", {}, "7", "G"},
    {1246, kCharacter, "ｹ", {{{5, "ｹﾞ"}}}, "", "\\"},  // the yen sign of JIS X 0201
    {1256, kCharacter, "ｼ", {{{5, "ｼﾞ"}}}, "", "|"},
    {1345,
     kCharacter,
     "ﾂ",
     {{{4, "ﾁｭ"}, {5, "ﾂﾞ"}, {45, "ﾁﾞｭ"}, {456, "ﾃﾞｭ"}, {26, "ﾄｩ"}, {256, "ﾄﾞｩ"}}},
     "",
     "N"},
    {1346, kCharacter, "ﾌ", {{{4, "ﾋｭ"}, {5, "ﾌﾞ"}, {6, "ﾌﾟ"}, {45, "ﾋﾞｭ"}, {46, "ﾋﾟｭ"}}}, "", "X"},
    {1356, kCharacter, "ﾏ", {{{4, "ﾐｬ"}}}, "", "Z"},
    {1456, kCharacter, "ｽ", {{{4, "ｼｭ"}, {5, "ｽﾞ"}, {45, "ｼﾞｭ"}}}, "", "$"},
    {2345, kCharacter, "ﾄ", {{{4, "ﾁｮ"}, {5, "ﾄﾞ"}, {45, "ﾁﾞｮ"}, {26, "ﾂｫ"}}}, "", "T"},
    {2346,
     kCharacter,
     "ﾎ",
     {{{4, "ﾋｮ"}, {5, "ﾎﾞ"}, {6, "ﾎﾟ"}, {45, "ﾋﾞｮ"}, {46, "ﾋﾟｮ"}, {26, "ﾌｫ"}, {256, "ｳﾞｫ"}}},
     "",
     ""},
    {2356, kPrefixEndingReserve, "\"", {{{5, "("}, {kAnyPrefix, "\""}}}, "", "\""},
    {2456, kCharacter, "ｿ", {{{4, "ｼｮ"}, {5, "ｿﾞ"}, {45, "ｼﾞｮ"}}}, "", "W"},
    {3456, kNumberSign, "", {}, "", ""},
    {12345, kCharacter, "ﾃ", {{{4, "ﾁｪ"}, {5, "ﾃﾞ"}, {26, "ﾂｪ"}}}, "", "Q"},
    {12346, kCharacter, "ﾍ", {{{5, "ﾍﾞ"}, {6, "ﾍﾟ"}, {26, "ﾌｪ"}, {256, "ｳﾞｪ"}}}, "", "&"},
    {12356, kCharacter, "ﾐ", {}, "", "["},
    {12456, kCharacter, "ｾ", {{{4, "ｼｪ"}, {5, "ｾﾞ"}, {45, "ｼﾞｪ"}}}, "", "%"},
    {13456, kCharacter, "ﾑ", {{{4, "ﾐｭ"}}}, "", "Y"},
    {23456, kCharacter, "ﾓ", {{{4, "ﾐｮ"}}}, "", "]"},
    {123456, kCharacter, "ﾒ", {}, "", "="},
}};

}  // namespace kana_table
using kana_table::kKanaCells;

// Every one of the 63 cells has one row.
static_assert(kKanaCells.size() == 63 && AreDistinctCells(kKanaCells));

// The row of a DotString, or nullptr when it is no cell.
constexpr const KanaCell* FindKanaCell(std::string_view dot_string) {
  return FindCellRow<kKanaCells>(dot_string);
}

}  // namespace teno
