// SPDX-License-Identifier: LGPL-2.1-or-later
// NABCC cells typed on the keypad block 7 8 / 4 5 / 1 2, decoded by the
// whole program.

#include "codes/nabcc_decoder.h"

#include <gtest/gtest.h>

#include "codes/codes_fixture.h"

namespace teno::testing {
namespace {

class NabccTest : public CodesTest {};

TEST_F(NabccTest, CellsOnTheWritingSide) {
  ExpectWritten({"/m3"}, {
                             {"8\r", "A"},
                             {"58\r", "B"},
                             {"85\r", "B"},   // in any order
                             {"885\r", "B"},  // a key typed twice counts once
                             {"78\r", "C"},
                             {"478\r", "D"},
                             {"874\r", "D"},
                             {"7\r", "@"},
                             {"5\r", "1"},
                             {"4\r", "\""},
                             {"1\r", ","},
                             {"147\r", "_"},
                             {"124578\r", "="},
                             {"258\r", "L"},
                             {"1458\r", "\\"},
                             {"124\r", "0"},  // dots 3 5 6
                             {"12\r", "-"},   // dots 3 6
                         });
}

TEST_F(NabccTest, TheEmbossedSideTakesTheSameKeysAsTheCellIsRead) {
  ExpectWritten({"/m3"}, {
                             {".,85\r", "^"},  // dots 4 5 there
                             {".,74\r", "B"},
                             {".,7\r", "A"},
                             {".,8\r", "@"},
                             {".,.,85\r", "B"},  // back on the writing side
                         });
}

TEST_F(NabccTest, OnlyTheFirstSixKeysCount) {
  // The seventh key completes the cell without RETURN and is not looked at.
  EXPECT_EQ(Write({"/m3"}, "8888885"), "A");
  EXPECT_TRUE(teno().cell.keys.empty());
}

TEST_F(NabccTest, FullWidthOutput) {
  EXPECT_EQ(Hex(Write({"/m3z1"}, "8\r7\r1458\r")), Hex("Ａ＠￥"));
}

TEST_F(NabccTest, TheBlankCellEndsTheLineAndZeroWritesASpace) {
  EXPECT_EQ(Write({"/m3"}, "8\r\r5\r0"), "A\n1 ");
  EXPECT_EQ(Cues(), "T02 T30 T12 T02 T30 T10");
}

TEST_F(NabccTest, EditingKeys) {
  ExpectWritten({"/m3"}, {
                             {"8\r5\r+", "A"},  // backspace
                             {"8*5\r", "1"},    // cancel drops the cell
                             {"8\r=", "AA"},    // repeat
                             {"\x1a"
                              "8\r",
                              "A"},  // HOME is one more key of the cell
                         });
}

TEST_F(NabccTest, ACellWithoutADotKeyIsRefusedAndLeavesNothingToRepeat) {
  EXPECT_EQ(Write({"/m3"}, "8\r)\r="), "A");
  EXPECT_EQ(Cues(), "T02 T30 T02 T03 T03");
  EXPECT_TRUE(teno().LastChunk.empty());
}

TEST_F(NabccTest, SavesUnderTheNabccExtension) {
  EXPECT_EQ(Saved({"/m3"}, "8\r58\r", "tenomemo.txn"), "AB\r\n");
  EXPECT_FALSE(run->platform.system.ReadFile("tenomemo.txt"));
}

TEST_F(NabccTest, ReachedWithTheModeKey) { EXPECT_EQ(Saved({}, "//8\r", "tenomemo.txn"), "A\r\n"); }

}  // namespace
}  // namespace teno::testing
