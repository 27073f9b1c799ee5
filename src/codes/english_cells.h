// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// English braille with grade-2 contractions, keyed by cell number (dots
// 1-3-4-5 are cell 1345): the single-cell meanings (RETURN), the two-cell
// readings among them, and the contractions (the 0 key), alone or after a
// first cell stored with the + key.

#include <array>
#include <string_view>

#include "core/cell_number.h"

namespace teno {

enum class EnglishRole {
  kText,
  kCapitalSign,  // the next letter a capital; pressed twice, all capitals
  kCapitalsOff,
  kRefused,
};

struct EnglishCell {
  int number;
  EnglishRole role;
  std::string_view text;
};

// A pending first cell, then this cell completed with RETURN.
struct TwoCellReading {
  int first;
  int number;
  std::string_view text;  // empty: refused
};

struct AfterFirstCell {
  int first;  // 0: an unused slot
  std::string_view word;
};

struct Contraction {
  int number;
  std::string_view alone;  // empty: refused without a first cell
  std::array<AfterFirstCell, 8> after;
};

namespace english_table {
using enum EnglishRole;

// The first cells, by their letter or contraction where they have one.
constexpr int kA = 1;
constexpr int kB = 12;
constexpr int kC = 14;
constexpr int kE = 15;
constexpr int kF = 124;
constexpr int kG = 1245;
constexpr int kH = 125;
constexpr int kL = 123;
constexpr int kM = 134;
constexpr int kP = 1234;
constexpr int kQ = 12345;
constexpr int kS = 234;
constexpr int kW = 2456;
constexpr int kX = 1346;
constexpr int kY = 13456;
constexpr int kCh = 16;
constexpr int kSh = 146;

// Every cell but the number sign 3456, which the kana decoder reads in every
// letter set.
inline constexpr std::array<EnglishCell, 62> kEnglishCells = {{
    {1, kText, "a"},        {12, kText, "b"},       {14, kText, "c"},       {145, kText, "d"},
    {15, kText, "e"},       {124, kText, "f"},      {1245, kText, "g"},     {125, kText, "h"},
    {24, kText, "i"},       {245, kText, "j"},      {13, kText, "k"},       {123, kText, "l"},
    {134, kText, "m"},      {1345, kText, "n"},     {135, kText, "o"},      {1234, kText, "p"},
    {12345, kText, "q"},    {1235, kText, "r"},     {234, kText, "s"},      {2345, kText, "t"},
    {136, kText, "u"},      {1236, kText, "v"},     {2456, kText, "w"},     {1346, kText, "x"},
    {13456, kText, "y"},    {1356, kText, "z"},     {2, kText, ","},        {3, kText, "'"},
    {4, kText, "("},        {5, kText, ")"},        {235, kText, "!"},      {236, kText, "?"},
    {2356, kText, "\""},    {45, kText, "^"},       {456, kText, "_"},      {16, kText, "ch"},
    {146, kText, "sh"},     {1456, kText, "th"},    {156, kText, "wh"},     {1256, kText, "ou"},
    {34, kText, "st"},      {246, kText, "ow"},     {345, kText, "ar"},     {346, kText, "ing"},
    {1246, kText, "ed"},    {12456, kText, "er"},   {126, kText, "gh"},     {23, kText, "bb"},
    {25, kText, "cc"},      {256, kText, "dd"},     {26, kText, "en"},      {35, kText, "in"},
    {36, kText, "com"},     {356, kText, "by"},     {2346, kText, "the"},   {12346, kText, "and"},
    {12356, kText, "of"},   {23456, kText, "with"}, {123456, kText, "for"}, {6, kCapitalSign, ""},
    {56, kCapitalsOff, ""}, {46, kRefused, ""},
}};

inline constexpr std::array<TwoCellReading, 4> kTwoCellReadings = {{
    {5, 36, "{"},
    {5, 2356, "("},
    {36, 2, "}"},
    {6, 36, ""},
}};

inline constexpr std::array<Contraction, 55> kContractions = {{
    {1, "a", {}},
    {2, "ea", {}},
    {12, "but", {{{kA, "about"}}}},
    {14, "can", {{{kA, "according"}, {5, "christ"}, {23, "because"}, {456, "cannot"}}}},
    {145,
     "do",
     {{{5, "day"},
       {kC, "could"},
       {46, "ound"},
       {kSh, "should"},
       {kS, "said"},
       {kP, "paid"},
       {kG, "good"},
       {kW, "would"}}}},
    {15, "every", {{{5, "ever"}, {46, "ance"}, {56, "ence"}}}},
    {124, "from", {{{kA, "after"}, {5, "father"}, {23, "before"}, {kX, "itself"}}}},
    {1245, "go", {{{kA, "again"}, {5, "god"}, {56, "ong"}}}},
    {125, "have", {{{5, "here"}, {23, "behind"}, {456, "had"}}}},
    {24, "I", {{{kE, "either"}}}},
    {245, "just", {{{5, "jesus"}}}},
    {13, "knowledge", {{{5, "know"}, {kQ, "quick"}}}},
    {123,
     "like",
     {{{kA, "also"},
       {5, "lord"},
       {kB, "blind"},
       {23, "below"},
       {56, "ful"},
       {kL, "little"},
       {kH, "holy"},
       {kG, "glory"}}}},
    {134, "more", {{{5, "mother"}, {kH, "him"}, {456, "many"}}}},
    {1345,
     "not",
     {{{5, "name"}, {6, "ation"}, {kCh, "children"}, {23, "beneath"}, {46, "sion"}, {56, "tion"}}}},
    {135, "o", {{{5, "one"}}}},
    {1234, "people", {{{5, "part"}}}},
    {12345, "quite", {}},
    {1235, "rather", {{{5, "right"}, {kL, "letter"}, {kG, "grace"}, {kY, "your"}}}},
    {234,
     "so",
     {{{5, "some"}, {23, "beside"}, {46, "less"}, {56, "ness"}, {456, "spirit"}, {kX, "its"}}}},
    {2345, "that", {{{5, "time"}, {23, "between"}, {46, "ount"}, {56, "ment"}}}},
    {136, "us", {{{5, "under"}, {45, "upon"}, {456, "unto"}}}},
    {1236, "very", {}},
    {2456, "will", {{{5, "work"}, {45, "word"}, {456, "world"}}}},
    {1346, "it", {}},
    {13456, "you", {{{5, "young"}, {6, "ally"}, {23, "beyond"}, {56, "ity"}}}},
    {1356, "as", {}},
    {16, "child", {{{5, "character"}, {kM, "much"}, {kS, "such"}}}},
    {146, "shall", {}},
    {1456, "this", {{{5, "through"}, {45, "those"}, {kF, "faith"}, {kS, "saith"}}}},
    {156, "which", {{{5, "where"}, {45, "whose"}}}},
    {1256, "out", {{{5, "ought"}}}},
    {34, "still", {{{kM, "must"}}}},
    {2346, "the", {{{5, "there"}, {45, "these"}, {456, "their"}}}},
    {23, "be", {}},
    {25, "con", {}},
    {26, "enough", {}},
    {35, "in", {}},
    {36, "com", {}},
    {235, "to", {}},
    {236, "his", {}},
    {256, "dis", {}},
    {356, "was", {}},
    {2356, "were", {}},
    {3456, "ble", {}},
    {126, "gh", {}},
    {246, "ow", {}},
    {345, "ar", {}},
    {346, "ing", {}},
    {1246, "ed", {}},
    {12456, "er", {}},
    {12346, "and", {}},
    {12356, "of", {}},
    {23456, "with", {}},
    {123456, "for", {}},
}};

}  // namespace english_table
using english_table::kContractions;
using english_table::kEnglishCells;
using english_table::kTwoCellReadings;

static_assert(AreDistinctCells(kEnglishCells));
static_assert(AreDistinctCells(kContractions));

// The + key takes the kana set's closing-parenthesis prefix here as well,
// though no reading follows it: the next cell drops it.
constexpr int kFirstCellWithoutReading = 2356;

namespace english_table {
constexpr bool ReadsAsFirstCell(int number) {
  if (number == 0) return false;
  if (number == kFirstCellWithoutReading) return true;
  for (const TwoCellReading& reading : kTwoCellReadings) {
    if (reading.first == number) return true;
  }
  for (const Contraction& contraction : kContractions) {
    for (const AfterFirstCell& after : contraction.after) {
      if (after.first == number) return true;
    }
  }
  return false;
}

// By CellDots, so that the key loop asks an index, not every reading.
inline constexpr std::array<bool, 64> kFirstCells = [] {
  std::array<bool, 64> first{};
  for (int dots = 1; dots < 64; ++dots) first[dots] = ReadsAsFirstCell(CellNumberOfDots(dots));
  return first;
}();
static_assert(
    [] {
      for (const TwoCellReading& reading : kTwoCellReadings) {
        if (CellDots(reading.first) < 0) return false;
      }
      for (const Contraction& contraction : kContractions) {
        for (const AfterFirstCell& after : contraction.after) {
          if (after.first != 0 && CellDots(after.first) < 0) return false;
        }
      }
      return CellDots(kFirstCellWithoutReading) > 0;
    }(),
    "every first cell is a cell, so the index holds it");
}  // namespace english_table

// The cells the + key stores as a first cell: every first cell of the
// contractions and of the two-cell readings.
constexpr bool IsEnglishFirstCell(int number) {
  const int dots = CellDots(number);
  return dots > 0 && english_table::kFirstCells[dots];
}

constexpr int CountEnglishFirstCells() {
  int count = 0;
  for (const EnglishCell& cell : kEnglishCells) {
    if (IsEnglishFirstCell(cell.number)) ++count;
  }
  return count;
}
static_assert(CountEnglishFirstCells() == 26);

}  // namespace teno
