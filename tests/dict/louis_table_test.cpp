// SPDX-License-Identifier: LGPL-2.1-or-later
#include "dict/louis_table.h"

#include <gtest/gtest.h>

namespace teno {
namespace {

// UTF-8 as the liblouis tables are written; the source's narrow literals
// are Shift-JIS.
const char* U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The rules of one table, read as ja-test.utb, one a line.
void Feed(LouisTableConverter& converter, std::initializer_list<const char*> lines) {
  RuleSource source{"ja-test.utb", 0};
  for (const char* line : lines) {
    ++source.line;
    converter.AddLine(line, source);
  }
  converter.Finish();
}

// The left-out rules as "line:reason" pairs, in the order they were met.
std::vector<std::pair<int, LeftOutReason>> LeftOutOf(const LouisTableConverter& converter) {
  std::vector<std::pair<int, LeftOutReason>> left_out;
  for (const LeftOutRule& rule : converter.LeftOut()) {
    left_out.push_back({rule.source.line, rule.reason});
  }
  return left_out;
}

using enum LeftOutReason;

TEST(LouisTable, SixDotSignsBecomeNabccCodesAndShiftJisKanji) {
  LouisTableConverter converter(BrailleSystem::kSixDotKanji);
  Feed(converter, {
                      U8(u8"# a comment, then rules that are no kanji"),
                      U8(u8"space \\x3000 0"),
                      U8(u8"sign 山 456-156-34"),       // 山: _ : /
                      U8(u8"sign 川 43-1"),             // dots in any order
                      U8(u8"sign \\x5B57 1-12"),        // 字 by its code point
                      U8(u8"sign + 0-26-0"),            // no double-byte character
                      U8(u8"sign 𠀋 1-2"),              // not in Shift-JIS
                      U8(u8"sign ab 1-2"),              // two bytes, but not one character
                      U8(u8"sign 谷 1234567"),          // dot 7 is no six-dot dot
                      U8(u8"sign 林 1-1-1-1-1-1-1-1"),  // longer than a typed code can be
                      U8(u8"sign \\x68 1-2"),           // a malformed escape
                      U8(u8"always 山川 456-156-34-43-1"),
                  });
  const std::string file = converter.DictionaryFile();
  EXPECT_EQ(file, "_:/山\r\n/A川\r\nAB字\r\n");
  EXPECT_EQ(LeftOutOf(converter), (std::vector<std::pair<int, LeftOutReason>>{
                                      {6, kNotShiftJis},
                                      {7, kNotShiftJis},
                                      {8, kNotShiftJis},
                                      {9, kNoSuchDot},
                                      {10, kTooLong},
                                      {11, kBadEscape},
                                  }));
  EXPECT_EQ(converter.LoadedSize(), file.size() - converter.Lines().size());
  EXPECT_EQ(converter.Lines()[0].source.line, 3);
}

TEST(LouisTable, ACodeMetAgainKeepsTheFirstKanjiAndNamesBoth) {
  LouisTableConverter converter(BrailleSystem::kSixDotKanji);
  // The Kangxi radical is no Shift-JIS character: kept out of the test's macros.
  const std::string radical = U8(u8"⼭");
  Feed(converter,
       {U8(u8"sign 山 456-156-34"), U8(u8"sign 川 456-156-34"), U8(u8"sign 〇 34-156-456")});
  EXPECT_EQ(converter.DictionaryFile(), "_:/山\r\n/:_〇\r\n");
  ASSERT_EQ(converter.LeftOut().size(), 1u);
  const LeftOutRule& rule = converter.LeftOut()[0];
  EXPECT_EQ(rule.character, U8(u8"川"));
  EXPECT_EQ(rule.dots, "456-156-34");
  EXPECT_EQ(rule.reason, kCodeTaken);
  EXPECT_EQ(converter.Lines()[rule.taken_by].character, U8(u8"山"));
  EXPECT_EQ(ShiftJisDoubleByte(radical), std::nullopt);
}

// A blank cell cannot be typed in a code: a 0 key typed first is the space
// and one after a cell adds nothing, so the blank cells at a code's ends go.
TEST(LouisTable, BlankCellsAtTheEndsOfACodeAreDropped) {
  LouisTableConverter converter(BrailleSystem::kSixDotKanji);
  Feed(converter, {
                      U8(u8"sign ＋ 0-26-0"),        // 5
                      U8(u8"sign ① 3456-1-256-0"),   // #A4
                      U8(u8"sign ← 0-246-25-25-0"),  // [33
                      U8(u8"sign ↑ 0-246-25-25-0"),  // the same code: the first keeps it
                      U8(u8"sign ％ 56-1234-0"),     // ;P, which the kanji below has
                      U8(u8"sign ＝ 0"),             // nothing but a blank cell
                      U8(u8"sign ※ 35-0-35"),        // a blank cell between cells
                      U8(u8"sign 漢 56-1234"),       // written without blanks: it keeps ;P
                  });
  EXPECT_EQ(converter.DictionaryFile(), ";P漢\r\n5＋\r\n#A4①\r\n[33←\r\n");
  EXPECT_EQ(LeftOutOf(converter), (std::vector<std::pair<int, LeftOutReason>>{
                                      {6, kBlankOnly},
                                      {7, kBlankInside},
                                      {4, kCodeTaken},
                                      {5, kCodeTaken},
                                  }));
}

TEST(LouisTable, CorrectionsWriteTheCharacterMeantAndDisagreementsAreListed) {
  const std::vector<Correction> corrections = {
      {"ja-test.utb", 1, "\\x2014", "4-4-12356", U8(u8"〔")},  // ― for 〔: now written
      {"ja-test.utb", 2, "\\x2021", "456-146", U8(u8"〱")},    // ‡ for 〱, which Shift-JIS lacks
      {"ja-test.utb", 3, "\\x1540", "45-1346", U8(u8"♀")},     // a character that was left out
      {"ja-test.utb", 4, "\\x2003", "3456-245", U8(u8"〇")},   // a comment that names none
      {"ja-test.utb", 5, "\\x1111", "45-1", U8(u8"⊆")},        // its code is the kanji's
      {"ja-test.utb", 1, "\\x2014", "4-4-23456", U8(u8"〕")},  // a rule that is not there
      {"ja-other.utb", 1, "\\x2014", "4", U8(u8"〕")},         // a table not read
  };
  LouisTableConverter converter(BrailleSystem::kSixDotKanji, corrections);
  Feed(converter, {
                      U8(u8"sign \\x2014 4-4-12356 〔"),
                      U8(u8"sign \\x2021 456-146 〱 VERTICAL KANA REPEAT MARK"),
                      U8(u8"sign \\x1540 45-1346 ♀"),
                      U8(u8"sign \\x2003 3456-245 漢数字の0 IDEOGRAPHIC NUMBER ZERO"),
                      U8(u8"sign \\x1111 45-1 ⊆"),
                      U8(u8"sign \\x2015 36-36 〜"),  // not corrected: listed all the same
                      U8(u8"sign \\x5C71 456-156-34 山 mountain"),  // agrees
                      U8(u8"sign 聞 45-1"),
                  });
  EXPECT_EQ(converter.DictionaryFile(), "--―\r\n_:/山\r\n^A聞\r\n@@(〔\r\n^X♀\r\n#J〇\r\n");
  ASSERT_EQ(converter.Disagreements().size(), 5u);
  const EscapeDisagreement& first = converter.Disagreements()[0];
  EXPECT_EQ(first.source.line, 1);
  EXPECT_EQ(first.written, U8(u8"—"));
  EXPECT_EQ(first.named, U8(u8"〔"));
  EXPECT_TRUE(first.corrected);
  const EscapeDisagreement& last = converter.Disagreements()[4];
  EXPECT_EQ(last.source.line, 6);
  EXPECT_FALSE(last.corrected);
  EXPECT_EQ(converter.Applied().size(), 5u);
  EXPECT_EQ(LeftOutOf(converter), (std::vector<std::pair<int, LeftOutReason>>{
                                      {2, kNotShiftJis},
                                      {5, kCodeTaken},
                                  }));
  ASSERT_EQ(converter.UnusedCorrections().size(), 1u);
  EXPECT_EQ(converter.UnusedCorrections()[0]->dots, "4-4-23456");
}

TEST(LouisTable, CorrectionsFilesAreReadLineByLine) {
  const CorrectionsFile good = ParseCorrections(
      U8(u8"# table line escape dots meant\n"
         "\n"
         "ja-rokutenkanji.utb  644 \\x2014 4-4-12356 〔  U+3014 LEFT TORTOISE SHELL BRACKET\r\n"
         "ja-rokutenkanji.utb  645 \\x2014 4-4-23456 〕\n"));
  EXPECT_EQ(good.error, "");
  ASSERT_EQ(good.corrections.size(), 2u);
  EXPECT_EQ(good.corrections[0].table, "ja-rokutenkanji.utb");
  EXPECT_EQ(good.corrections[0].line, 644);
  EXPECT_EQ(good.corrections[0].escape, "\\x2014");
  EXPECT_EQ(good.corrections[0].dots, "4-4-12356");
  EXPECT_EQ(good.corrections[1].meant, U8(u8"〕"));
  const struct {
    const char* text;
    const char* error_start;
  } bad[] = {
      {"t.utb 644 \\x2014 4-4\n", "line 1: "},
      {"# c\nt.utb x \\x2014 4-4 a\n", "line 2: "},
      {"t.utb 0 \\x2014 4-4 a\n", "line 1: "},
      {"t.utb 3 \\x2014 4-4 ab\n", "line 1: \"ab\" is not one character"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.text);
    const CorrectionsFile file = ParseCorrections(c.text);
    EXPECT_TRUE(file.error.starts_with(c.error_start)) << file.error;
    EXPECT_TRUE(file.corrections.empty());
  }
}

TEST(LouisTable, KantenjiDropsTheTopMarksAndKeepsTheSixOrdinaryDots) {
  LouisTableConverter converter(BrailleSystem::kKantenji);
  Feed(converter, {
                      U8(u8"sign 山 175-24"),        // 3-4 then 1: / A
                      U8(u8"sign 家 1245"),          // one cell, both marks: 1-4
                      U8(u8"sign 愛 178-235-24"),    // 3-6, 1-2-4, 1
                      U8(u8"sign 「 68-37"),         // no marks: ordinary braille
                      U8(u8"sign 林 2375-36-3746"),  // marks in the wrong cells
                      U8(u8"sign 亜 14"),            // a cell of marks alone
                      U8(u8"sign ＋ 0-38-0"),        // ordinary braille with blanks
                  });
  EXPECT_EQ(converter.DictionaryFile(), "/A山\r\nC家\r\n-FA愛\r\n");
  EXPECT_EQ(LeftOutOf(converter), (std::vector<std::pair<int, LeftOutReason>>{
                                      {4, kUnmarked},
                                      {5, kUnmarked},
                                      {6, kMarksOnly},
                                      {7, kUnmarked},
                                  }));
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
