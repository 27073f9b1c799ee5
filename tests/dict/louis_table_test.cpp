// SPDX-License-Identifier: LGPL-2.1-or-later
#include "dict/louis_table.h"

#include <gtest/gtest.h>

namespace teno {
namespace {

// UTF-8 as the liblouis tables are written; the source's narrow literals
// are Shift-JIS.
const char* U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

std::string Convert(BrailleSystem system, std::initializer_list<const char*> lines,
                    LouisTableConverter* out = nullptr) {
  LouisTableConverter converter(system);
  for (const char* line : lines) converter.AddLine(line);
  if (out) *out = converter;
  return converter.DictionaryFile();
}

TEST(LouisTable, SixDotSignsBecomeNabccCodesAndShiftJisKanji) {
  LouisTableConverter converter(BrailleSystem::kSixDotKanji);
  const std::string file =
      Convert(BrailleSystem::kSixDotKanji,
              {
                  U8(u8"# a comment, then rules that are no kanji"),
                  U8(u8"space \\x3000 0"),
                  U8(u8"sign 山 456-156-34"),       // 山: _ : /
                  U8(u8"sign 川 43-1"),             // dots in any order
                  U8(u8"sign \\x5B57 1-12"),        // 字 by its code point
                  U8(u8"sign + 0-26-0"),            // a blank cell, and no double-byte character
                  U8(u8"sign 𠀋 1-2"),              // not in Shift-JIS
                  U8(u8"sign ab 1-2"),              // two bytes, but not one double-byte character
                  U8(u8"sign 谷 1234567"),          // dot 7 is no six-dot dot
                  U8(u8"sign 林 1-1-1-1-1-1-1-1"),  // eight cells: longer than a typed code can be
                  U8(u8"always 山川 456-156-34-43-1"),
              },
              &converter);
  EXPECT_EQ(file, "_:/山\r\n/A川\r\nAB字\r\n");
  EXPECT_EQ(converter.Skipped(), 5);
  EXPECT_EQ(converter.LoadedSize(), file.size() - converter.Lines().size());
}

TEST(LouisTable, ACodeMetAgainKeepsTheFirstKanjiAndSaysSo) {
  LouisTableConverter converter(BrailleSystem::kSixDotKanji);
  // The Kangxi radical is no Shift-JIS character: kept out of the test's macros.
  const std::string radical = U8(u8"⼭");
  const std::string file =
      Convert(BrailleSystem::kSixDotKanji,
              {U8(u8"sign 山 456-156-34"), U8(u8"sign 川 456-156-34"), U8(u8"sign 〇 34-156-456")},
              &converter);
  EXPECT_EQ(file, "_:/山\r\n/:_〇\r\n");
  ASSERT_EQ(converter.Notices().size(), 1u);
  EXPECT_NE(converter.Notices()[0].find(U8(u8"川")), std::string::npos);
  EXPECT_NE(converter.Notices()[0].find("456-156-34"), std::string::npos);
  EXPECT_EQ(ShiftJisDoubleByte(radical), std::nullopt);
}

TEST(LouisTable, KantenjiDropsTheTopMarksAndKeepsTheSixOrdinaryDots) {
  LouisTableConverter converter(BrailleSystem::kKantenji);
  const std::string file = Convert(BrailleSystem::kKantenji,
                                   {
                                       U8(u8"sign 山 175-24"),        // 3-4 then 1: / A
                                       U8(u8"sign 家 1245"),          // one cell, both marks: 1-4
                                       U8(u8"sign 愛 178-235-24"),    // 3-6, 1-2-4, 1
                                       U8(u8"sign 「 68-37"),         // no marks: ordinary braille
                                       U8(u8"sign 祲 2375-36-3746"),  // marks in the wrong cells
                                       U8(u8"sign 亜 14"),            // a cell of marks alone
                                   },
                                   &converter);
  EXPECT_EQ(file, "/A山\r\nC家\r\n-FA愛\r\n");
  EXPECT_EQ(converter.Skipped(), 3);
}

TEST(LouisTable, AnIncludeRuleNamesTheTableToReadNext) {
  LouisTableConverter converter(BrailleSystem::kKantenji);
  EXPECT_EQ(converter.AddLine("include ja-kantenji-ucs2.utb"), "ja-kantenji-ucs2.utb");
  EXPECT_EQ(converter.AddLine(U8(u8"sign 山 175-24")), std::nullopt);
}

TEST(LouisTable, CharacterOperandsDecodeTheirEscapes) {
  EXPECT_EQ(DecodeLouisCharacters("\\x5C71"), U8(u8"山"));
  EXPECT_EQ(DecodeLouisCharacters("\\\\"), "\\");
  EXPECT_EQ(DecodeLouisCharacters("\\x5C"), std::nullopt);
  EXPECT_EQ(DecodeLouisCharacters("\\s"), std::nullopt);
}

}  // namespace
}  // namespace teno
