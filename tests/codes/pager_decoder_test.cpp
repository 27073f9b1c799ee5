// SPDX-License-Identifier: LGPL-2.1-or-later
// Pager-style number codes typed on the keypad, decoded by the whole program.

#include "codes/pager_decoder.h"

#include <gtest/gtest.h>

#include "codes/codes_fixture.h"

namespace teno::testing {
namespace {

// Types number codes through the whole program and checks the text written, the cues sounded and
// the file saved. The digits gather until RETURN or the seventh digit completes the code, which is
// then looked up as a number and written as one chunk. A number with no code writes nothing and
// clears the chunk that the repeat key would use. The helpers come from CodesTest, and the option
// /m2 starts the program in this mode.
class PagerTest : public CodesTest {};

TEST_F(PagerTest, Codes) {
  ExpectWritten({"/m2"}, {
                             {"11\r", "ｱ"},
                             {"110\r", "ｧ"},
                             {"43\r", "ﾂ"},
                             {"430\r", "ｯ"},
                             {"10\r", "E"},
                             {"100\r", "e"},
                             {"66\r", "Z"},
                             {"660\r", "z"},
                             {"850\r", "ｮ"},
                             {"89\r", ","},
                             {"80\r", "."},
                             {"76\r", "\\"},
                             {"99\r", "4"},
                             {"90\r", "5"},
                             {"06\r", "6"},
                             {"03\r", "ﾝ"},
                             {"55\r", "ﾉ"},
                         });
}

// Only zeros in front are dropped: 010 reads as 10 and gives E, while the zero at the end of 100
// makes it another code, e.
TEST_F(PagerTest, LeadingZerosDoNotCount) {
  ExpectWritten({"/m2"}, {
                             {"1\r", "ﾜ"},
                             {"01\r", "ﾜ"},
                             {"001\r", "ﾜ"},
                             {"0\r", "0"},
                             {"00\r", "0"},
                             {"010\r", "E"},
                             {"0000011", "ｱ"},  // seven digits complete the code by themselves
                         });
}

TEST_F(PagerTest, NumbersWithoutACodeAreRefusedAndLeaveNothingToRepeat) {
  for (const char* keys : {"210\r", "101\r", "1111\r", "880\r"}) {
    SCOPED_TRACE(keys);
    // The 11 first writes a chunk, so an empty LastChunk afterwards shows that the refusal cleared
    // it.
    EXPECT_EQ(Write({"/m2"}, std::string("11\r") + keys + "="), "ｱ");
    // One T03 is for the refused code, the other for the = that finds nothing to repeat.
    EXPECT_TRUE(Cues().ends_with("T03 T03")) << Cues();
    EXPECT_TRUE(teno().LastChunk.empty());
  }
}

TEST_F(PagerTest, EachCodeIsItsOwnChunk) {
  // Half-width kana take one byte each: 21 gives B6 and 04 gives DE, and the two are not merged.
  EXPECT_EQ(Hex(Write({"/m2"}, "21\r04\r")), Hex("\xB6\xDE"));
  // In full width the sound mark stays a mark of its own.
  EXPECT_EQ(Hex(Write({"/m2z1"}, "21\r04\r")), Hex("か゛"));
  EXPECT_EQ(Hex(Write({"/m2z1"}, "76\r")), Hex("￥"));
}

TEST_F(PagerTest, TheSpaceCodeHasItsOwnCueInBothWidths) {
  EXPECT_EQ(Write({"/m2"}, "11\r88\r"), "ｱ ");
  // Each digit sounds T02. RETURN then sounds T30 for a character but T10 for the space.
  EXPECT_EQ(Cues(), "T02 T02 T30 T02 T02 T10");
  EXPECT_EQ(Hex(Write({"/m2z1"}, "88\r")), Hex("　"));
  EXPECT_EQ(Cues(), "T02 T02 T10");
}

TEST_F(PagerTest, KeysOfTheMode) {
  ExpectWritten({"/m2"}, {
                             {"11\r12\r+", "ｱ"},  // backspace
                             {"11*12\r", "ｲ"},    // cancel drops the code
                             {"1\x08"
                              "1\r",
                              "ｱ"},                   // ← is refused, the code stays
                             {"11\r=", "ｱｱ"},         // repeat
                             {"11\r\r12\r", "ｱ\nｲ"},  // RETURN alone ends the line
                             {"99\r9\r", "49"},       // 9 is a digit
                         });
}

TEST_F(PagerTest, TheDeleteMenuIsDotNine) {
  Write({"/m2"}, "11\r.9");
  // After the dot the 9 sounds T32 and not the T02 of a digit, so it does not start a code.
  EXPECT_EQ(Cues(), "T02 T02 T30 T24 T32");
  EXPECT_EQ(teno().cell.EditCommandCount, 1);
}

TEST_F(PagerTest, SavedAfterTheModeKey) { EXPECT_EQ(Saved({}, "/11\r10\r100\r"), "ｱEe\r\n"); }

}  // namespace
}  // namespace teno::testing
