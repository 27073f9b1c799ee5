// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/blank_cell.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/keyboard.h"
#include "files/files_fixture.h"

namespace teno::testing {
namespace {

// "....(CR)": the quit question on the blank cell.
class ConfirmQuitTest : public FilesTest {
 protected:
  // The answer is queued first because the question reads it while BlankCell runs. Text has to be
  // typed before this call, since an empty pad skips the question.
  RunResult Quit(std::string_view answer) {
    keyboard.Push(answer);
    t.cell.DotPrefixCount = 4;
    return BlankCell();
  }
};

TEST_F(ConfirmQuitTest, EmptyPadQuitsWithoutAQuestion) {
  const RunResult result = Quit("5");
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(Cues(), "T50");
  // The "5" is still queued, which proves that no question read it.
  EXPECT_EQ(keyboard.Remaining(), 1u);
}

TEST_F(ConfirmQuitTest, ReturnQuitsWithoutSaving) {
  Type("ABC\n");
  const RunResult result = Quit("\r");
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(Cues(), "T86 T50");
  EXPECT_FALSE(dos.ReadFile("tenomemo.txt"));
}

TEST_F(ConfirmQuitTest, AnyOtherKeyCancelsAndKeepsTheText) {
  for (std::string_view answer : {"5", "8", "\x1b", "."}) {
    SCOPED_TRACE(answer);
    // The fixture lives through the whole loop, and a cancelled quit keeps its text, so cues and
    // text are cleared by hand before the next answer.
    beeper.Clear();
    t.text.Clear();
    Type("ABC\n");
    t.LastChunk.Assign("C");
    const RunResult result = Quit(answer);
    EXPECT_FALSE(result.exited);
    EXPECT_EQ(Cues(), "T86 T07");
    EXPECT_EQ(t.MessageNumber, 30);
    EXPECT_EQ(t.cell.DotPrefixCount, 0);
    EXPECT_EQ(t.text, "ABC\n");
    EXPECT_EQ(t.LastChunk, "C");
    // The declining key is used up by the question and does not reach the pad as input.
    EXPECT_EQ(keyboard.Remaining(), 0u);
  }
}

TEST_F(ConfirmQuitTest, TerminationAtTheQuestionSavesTheTextAndEnds) {
  Type("ABC\n");
  // Queued as a key code, which Quit cannot do because it takes text.
  keyboard.PushKey(key::kTerminate);
  t.cell.DotPrefixCount = 4;
  const RunResult result = BlankCell();
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_code, 1);
  // Unlike RETURN, termination saves before ending, and the line end becomes CR LF in the file.
  EXPECT_EQ(dos.ReadFile("tenomemo.txt"), "ABC\r\n");
  EXPECT_EQ(Cues(), "T86 T38 T50");
}

TEST_F(ConfirmQuitTest, TheQuestionWaitsForAKeyOnTheStatusLine) {
  Type("ABC\n");
  t.cell.DotPrefixCount = 4;
  const RunResult result = BlankCell();  // no key comes
  // Running out of keys counts as neither answer: the question stays displayed and the text is
  // kept.
  EXPECT_FALSE(result.exited);
  EXPECT_EQ(Cues(), "T86");
  EXPECT_EQ(t.MessageNumber, 93);
  EXPECT_NE(screen.RowBytes(24).find("テキストがありますが終了してもよろしいですか"),
            std::string::npos);
  EXPECT_EQ(t.text, "ABC\n");
}

}  // namespace
}  // namespace teno::testing
