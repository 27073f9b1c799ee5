// SPDX-License-Identifier: LGPL-2.1-or-later
// Going round the input modes and letter sets with the keys a user presses:
// after every switch the mode line names the code the keys then write in.

#include <gtest/gtest.h>

#include <string>

#include "codes/codes_fixture.h"

namespace teno::testing {
namespace {

class CodeSwitchingTest : public CodesTest {};

TEST_F(CodeSwitchingTest, TheModeLineMatchesWhatTheKeysWrite) {
  struct Step {
    const char* keys;   // the switch, then a character typed in the new mode
    const char* label;  // on the mode line after the switch
    const char* kind;
    const char* written;
  } steps[] = {
      {"1\r", "点字書側点番号式", "カタカナ", "ｱ"},
      {"/11\r", "ポケベル的番号式", "かな英数", "ｱ"},
      {"/8\r", "ＮＡＢＣＣ書形式", "英大文字", "A"},
      {".,8\r", "ＮＡＢＣＣ凸形式", "英大文字", "@"},
      {"/7\r", "点字凸側同形態式", "カタカナ", "ｱ"},  // the physical 7 is dot 1 there
      {".,8\r", "点字書側同形態式", "カタカナ", "ｱ"},
      {"/1\r", "点字書側点番号式", "カタカナ", "ｱ"},
      {"*1\r", "点字書側点番号式", "英大文字", "A"},
      {"*120", "点字書側点番号式", "英小文字", "but"},
      {"*1\r", "点字書側点番号式", "カタカナ", "ｱ"},
  };
  std::string keys;
  std::string text;
  for (const Step& step : steps) {
    keys += step.keys;
    text += step.written;
    SCOPED_TRACE(keys);
    EXPECT_EQ(Hex(Write({}, keys)), Hex(text));
    EXPECT_NE(ModeLine().find(step.label), std::string::npos);
    EXPECT_NE(ModeLine().find(step.kind), std::string::npos);
  }
}

TEST_F(CodeSwitchingTest, NothingInTheseCodesIsRefusedAsNotBuilt) {
  // A cell of each code, each its character cue; no buzz anywhere.
  struct Case {
    std::vector<std::string> words;
    const char* keys;
    const char* cues;
  } cases[] = {
      {{"/m3"}, "8\r", "T02 T30"}, {{"/m2"}, "11\r", "T02 T02 T30"},
      {{"/g2"}, "1\r", "T02 T30"}, {{"/g2"}, "120", "T02 T02 T18 T30"},
      {{"/g2"}, "1+", "T02 T28"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Write(c.words, c.keys);
    EXPECT_EQ(Cues(), c.cues);
  }
}

TEST_F(CodeSwitchingTest, ASetSwitchDropsAFirstCellAndItsReservation) {
  EXPECT_EQ(Write({"/g2"}, "1+***120"), "but");
  EXPECT_EQ(Write({"/g2"}, "45+***1\r"), "a");
}

}  // namespace
}  // namespace teno::testing
