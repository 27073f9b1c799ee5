// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/output.h"

#include <gtest/gtest.h>

#include "harness/fake_platform.h"
#include "shell/key_loop.h"
#include "shell/script_support.h"

namespace teno::testing {
namespace {

// Drives the writing commands through TenoRun, either with a key script or by calling one output
// function inside Call, then checks the text, the cue log, the column and the fake screen. Text
// rows start at row 3, and ColumnCount counts the bytes of the current line, so a full-width
// character adds two. The character path, the space and the plain keypad apply the line limit
// differently, so each has its own test. A test that appends to the text directly bypasses the
// screen and the column, and sets these itself where they matter.
std::string Repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// The digits name the dots of one cell and "\r" closes it: "16\r" gives two key cues T02 and then
// T30 for the character. "5+" holds dot 5 as a prefix (T28) until 16 follows, and the two cells
// become one voiced character. 3456 also sounds T28 but no T30, because it writes nothing itself
// and turns the next cells into digits. A "\r" with no dots entered ends the line (T12).
TEST(Writing, ACellBecomesTextWithItsCues) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    const char* keys;
    std::string text;
    const char* cues;
  } cases[] = {
      {"half-width", {}, "16\r", "ｶ", "T02 T02 T30"},
      {"hiragana", {"/z1"}, "16\r", "か", "T02 T02 T30"},
      {"katakana", {"/z2"}, "16\r", "カ", "T02 T02 T30 T66"},
      {"voiced prefix", {"/z1"}, "5+16\r", "が", "T02 T28 T02 T02 T30"},
      {"number mode", {}, "3456\r1\r12\r", "12", "T02 T02 T02 T02 T28 T02 T30 T02 T02 T30"},
      {"space", {"/z1"}, "0", "　", "T10"},
      {"line end", {}, "1\r\r1\r", "ｱ\nｱ", "T02 T30 T12 T02 T30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TenoRun run;
    run.Run(c.words, c.keys);
    EXPECT_EQ(run.teno.text.view(), c.text);
    EXPECT_EQ(CuesAfterStartup(run), c.cues);
  }
}

// A line takes 75 bytes. The 76th character does not fit, so the break goes in before it: its T12
// falls between the key cue and the character cue, and the character lands on row 4 with
// ColumnCount 1.
TEST(Writing, TheSeventySixthByteStartsANewLine) {
  TenoRun run;
  run.Run({}, Repeated("1\r", 76));
  EXPECT_EQ(run.teno.text.view(), Repeated("ｱ", 75) + "\nｱ");
  EXPECT_EQ(run.teno.ColumnCount, 1);
  const std::string log = CuesAfterStartup(run);
  EXPECT_EQ(log.substr(log.size() - 11), "T02 T12 T30");
  EXPECT_EQ(run.platform.screen.RowBytes(4), "ｱ");
}

// 37 characters take 74 bytes; a 38th would need byte 76, so it moves to the next line whole and
// is not split over the break.
TEST(Writing, AFullWidthLineHoldsThirtySevenCharacters) {
  TenoRun run;
  run.Run({"/z1"}, Repeated("1\r", 38));
  EXPECT_EQ(run.teno.text.view(), Repeated("あ", 37) + "\nあ");
}

// The space looks at the column before it is added, so at 75 it still goes on the line and leaves
// the column at 76. From 76 the line end comes first and the space opens the new line, which gives
// column 1.
TEST(Writing, ASpaceBreaksTheLineOnlyWhenItIsAlreadyPastTheLimit) {
  struct Case {
    int column;
    bool breaks;
  } cases[] = {{74, false}, {75, false}, {76, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    TenoRun run;
    run.Call([&] {
      run.teno.text.Append(std::string(c.column, 'a'));
      run.teno.ColumnCount = c.column;
      WriteSpace(run.teno);
    });
    const std::string expected = std::string(c.column, 'a') + (c.breaks ? "\n " : " ");
    EXPECT_EQ(run.teno.text.view(), expected);
    EXPECT_EQ(run.teno.ColumnCount, c.breaks ? 1 : c.column + 1);
  }
}

// State 1 is used up by the first letter and falls to 0, while state 2 stays. In "1a" the chunk
// starts with a digit, so the "a" stays small and state 1 is kept for a later chunk.
TEST(Writing, CapitalsApplyToTheFirstLetterOrToEveryLetter) {
  struct Case {
    int capital_state;
    const char* chunk;
    const char* text;
    int capital_state_after;
  } cases[] = {
      {1, "1a", "1a", 1},  // a digit first: the capital waits
      {1, "ab", "Ab", 0},
      {2, "know", "KNOW", 2},
      {0, "ab", "ab", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chunk);
    TenoRun run;
    run.Call([&] {
      run.teno.settings.CapitalState = static_cast<CapitalState>(c.capital_state);
      run.teno.OutputChunk.Assign(c.chunk);
      RunOutputPipeline(run.teno, PipelineStep::kCapitals);
    });
    EXPECT_EQ(run.teno.text.view(), c.text);
    EXPECT_EQ(run.teno.settings.CapitalState, static_cast<CapitalState>(c.capital_state_after));
  }
}

// Key 7 with no dots pending is the backspace. It must take both bytes of a full-width character,
// or half a character would stay in the text and ColumnCount would be odd: here two characters
// make 4 and one backspace gives 2.
TEST(Writing, BackspaceRemovesAWholeDoubleByteCharacter) {
  TenoRun run;
  run.Run({"/z1"}, "16\r1\r7");
  EXPECT_EQ(run.teno.text.view(), "か");
  EXPECT_EQ(run.teno.ColumnCount, 2);
  EXPECT_EQ(run.platform.screen.RowBytes(3), "か");
  TenoRun twice;
  twice.Run({"/z1"}, "16\r77");
  EXPECT_TRUE(twice.teno.text.empty());
  EXPECT_EQ(twice.platform.screen.RowBytes(3), "");
  const std::string log = CuesAfterStartup(twice);
  EXPECT_EQ(log, "T02 T02 T30 T08 T92 T03 T73");  // the second one meets the text's top
  EXPECT_EQ(twice.teno.MessageNumber, 53);
}

// At column 0 the line end before the cursor is kept and message 51 is shown, which differs from
// message 53 for an empty text.
TEST(Writing, BackspaceAtALineStartDoesNotJoinLines) {
  TenoRun run;
  run.Run({}, "1\r\r7");
  EXPECT_EQ(run.teno.text.view(), "ｱ\n");
  EXPECT_EQ(run.teno.MessageNumber, 51);
}

// "./" starts recording and ".=" writes the memo into the text. The memo has room for 22 bytes, so
// the 23rd character ends the recording and is left out of the memo. Writing the memo back then
// gives 23 + 22 = 45 characters.
TEST(Writing, TheMemoStopsAtTheChunkThatWouldPassItsRoom) {
  TenoRun full;
  full.Run({}, "./" + Repeated("1\r", 23));
  EXPECT_EQ(full.teno.memo.MemoRecording, 0);
  EXPECT_EQ(full.teno.MessageNumber, 58);
  EXPECT_EQ(full.teno.memo.MemoText.view(), Repeated("ｱ", 22));
  EXPECT_EQ(full.teno.text.view(), Repeated("ｱ", 23));  // the text still got all 23
  TenoRun written;
  written.Run({}, "./" + Repeated("1\r", 23) + ".=");
  EXPECT_EQ(written.teno.text.view(), Repeated("ｱ", 45));
}

// The second "./" stops the recording before ".=" runs. The memo still holds two characters after
// being written, so it can be written again. With an empty memo the command shows message 41.
TEST(Writing, TheMemoIsWrittenBackWithoutRecordingItAgain) {
  TenoRun run;
  run.Run({}, "./16\r1\r./.=");
  EXPECT_EQ(run.teno.text.view(), "ｶｱｶｱ");
  EXPECT_EQ(run.teno.memo.MemoText.view(), "ｶｱ");
  TenoRun empty;
  empty.Run({}, ".=");
  EXPECT_EQ(empty.teno.MessageNumber, 41);
}

// A half-width space or key needs one byte and a full-width space two. So 20 + 2 = 22 still fits,
// while 21 + 2 = 23 is refused whole: the memo stays at 21 bytes, with no half of a character
// added.
TEST(Writing, EveryAdditionToTheMemoStaysWithinItsRoom) {
  struct Case {
    const char* name;
    int width_kana;
    size_t memo_before;
    // WriteTenKeyCharacter needs the character as well, so the table wraps it in a lambda without
    // captures, which converts to this pointer type.
    void (*type)(Teno&);
    size_t memo_after;  // equal to memo_before: the recording stopped
  } cases[] = {
      {"space, 21 bytes", 0, 21, WriteSpace, 22},
      {"space, 22 bytes", 0, 22, WriteSpace, 22},
      {"full-width space, 20 bytes", 1, 20, WriteSpace, 22},
      {"full-width space, 21 bytes", 1, 21, WriteSpace, 21},
      {"plain-keypad key, 21 bytes", 0, 21, [](Teno& t) { WriteTenKeyCharacter(t, '1'); }, 22},
      {"plain-keypad key, 22 bytes", 0, 22, [](Teno& t) { WriteTenKeyCharacter(t, '1'); }, 22},
      {"plain-keypad space, 22 bytes", 0, 22, WriteTenKeySpace, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TenoRun run;
    run.Call([&] {
      run.teno.settings.WidthKana = static_cast<WidthKana>(c.width_kana);
      run.teno.memo.MemoRecording = 1;
      run.teno.memo.MemoText.Assign(std::string(c.memo_before, 'a'));
      c.type(run.teno);
    });
    const bool stopped = c.memo_after == c.memo_before;
    EXPECT_EQ(run.teno.memo.MemoText.size(), c.memo_after);
    EXPECT_EQ(run.teno.memo.MemoRecording, stopped ? 0 : 1);
    EXPECT_EQ(run.teno.MessageNumber, stopped ? 58 : 0);
    EXPECT_FALSE(run.teno.text.empty());  // the text gets the key all the same
  }
}

// The fit is judged by the first line of the chunk, and the column afterwards by its last. From 74
// the first line ends at 75 and fits; from 75 it would reach 76, so a line end goes in front of
// it.
TEST(Writing, AChunkHoldingALineEndCountsTheColumnsOfItsLastLine) {
  struct Case {
    const char* name;
    int column;
    const char* memo;
    std::string text_after;  // after `column` bytes of "a"
    int column_after;
  } cases[] = {
      {"two lines", 3, "ｱ\nｲ", "ｱ\nｲ", 1},
      {"the first line still fits", 74, "ｱ\nｲ", "ｱ\nｲ", 1},
      {"the first line does not fit", 75, "ｱ\nｲ", "\nｱ\nｲ", 1},
      {"a line end alone", 10, "\n", "\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TenoRun run;
    run.Call([&] {
      run.teno.text.Append(std::string(c.column, 'a'));
      run.teno.ColumnCount = c.column;
      run.teno.memo.MemoText.Assign(c.memo);
      // The text was appended without drawing, so the cursor is moved to match the column by hand.
      run.platform.screen.MoveCursor(c.column + 1, 3);
      WriteMemoText(run.teno);
    });
    EXPECT_EQ(run.teno.text.view(), std::string(c.column, 'a') + c.text_after);
    EXPECT_EQ(run.teno.ColumnCount, c.column_after);
  }
}

// The memo holds two lines of one character. After ".=" the column is 1, so the first 7 deletes
// and the second is refused with message 51. Had the column counted the whole memo, the second 7
// would have gone on into the line end.
TEST(Writing, BackspaceAfterAMemoOfTwoLinesStopsAtItsLineStart) {
  TenoRun run;
  run.Run({}, "./1\r\r1\r./.=77");
  EXPECT_EQ(run.teno.text.view(), "ｱ\nｱｱ\n");
  EXPECT_EQ(run.teno.MessageNumber, 51);
}

// "," switches to the plain keypad (T14), where "\b" is the backspace. Characters typed as cells
// before the switch are deleted by their own width, and T92 follows T08 for a full-width one.
TEST(Writing, TheTenKeyBackspaceRemovesAWholeCharacter) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    const char* keys;
    const char* cues;
  } cases[] = {
      {"half-width", {}, "16\r,\b", "T02 T02 T30 T14 T08"},
      {"full-width", {"/z1"}, "16\r,\b", "T02 T02 T30 T14 T08 T92"},
      {"a key, then full-width", {"/z1"}, "16\r,1\b\b", "T02 T02 T30 T14 T30 T08 T08 T92"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TenoRun run;
    run.Run(c.words, c.keys);
    EXPECT_TRUE(run.teno.text.empty());
    EXPECT_EQ(run.teno.ColumnCount, 0);
    EXPECT_EQ(run.platform.screen.RowBytes(3), "");
    EXPECT_EQ(CuesAfterStartup(run), c.cues);
  }
}

// 4990 + 20 bytes are more than the text can hold. The chunk is refused whole, not cut to the room
// left, and a save is requested.
TEST(Writing, AChunkThatDoesNotFitIsRefusedAndTheTextSaved) {
  TenoRun run;
  run.Call([&] {
    run.teno.text.Append(std::string(4990, 'a'));
    run.teno.OutputChunk.Assign(std::string(20, 'b'));
    RunOutputPipeline(run.teno, PipelineStep::kCapitals);
  });
  EXPECT_EQ(run.teno.text.size(), 4990u);
  EXPECT_EQ(run.teno.AutoSaveRequest, 1);
  EXPECT_EQ(run.platform.beeper.CueLog(), "T03");
}

TEST(Writing, TheCharacterCueAsksForASaveAboveTheLimit) {
  TenoRun run;
  run.Run({}, "");
  // Appended after start-up and without touching ColumnCount, so no line break gets into the saved
  // file. One more character brings the text above the save limit; the save then empties the text
  // and closes the file with "\r\n".
  run.teno.text.Append(std::string(4980, 'a'));
  run.Continue("1\r");
  EXPECT_EQ(run.teno.AutoSaveRequest, 0);  // the next turn saved the text
  EXPECT_TRUE(run.teno.text.empty());
  EXPECT_EQ(*run.platform.system.ReadFile("tenomemo.txt"), std::string(4980, 'a') + "\xB1\r\n");
}

// Unlike the cell path, the keypad writes first and breaks afterwards: the 76th byte stays on its
// line, and the line end follows at once and leaves column 0.
TEST(Writing, TheTenKeyModeBreaksTheLineAfterTheCharacter) {
  TenoRun run;
  run.Run({}, "," + std::string(76, '1'));
  EXPECT_EQ(run.teno.text.view(), std::string(76, '1') + "\n");
  EXPECT_EQ(run.teno.ColumnCount, 0);
}

TEST(Writing, ASpaceOrAWrittenMemoEndsAReservedPrefix) {
  // A reserved 4 keeps its reservation for a following prefix cell; once a
  // space or a character ends the prefix, a plain cell is a character again.
  struct Case {
    // In the first script 0 writes a space after the prefix "4+", and in the second ".=" writes
    // the memo after it. If the reservation outlived them, the last cell would be read together
    // with the 4.
    const char* keys;
    std::string text;
  } cases[] = {
      {"4+01\r", " ｱ"},
      {"./16\r./4+.=1\r", "ｶｶｱ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TenoRun run;
    run.Run({}, c.keys);
    EXPECT_EQ(run.teno.text.view(), c.text);
    EXPECT_EQ(run.teno.cell.ReserveFlag, 0);
  }
}

// Chunks with line ends scroll the text rows only: the title, the hint row,
// the status line and the mode line stay where they are.
TEST(Writing, LineEndsOnTheLastTextRowScrollOnlyTheTextArea) {
  // The text area is rows 3 to 23, so more than 20 line ends must scroll it. The last script
  // writes 1672 characters at 75 to a line, which makes 22 breaks.
  struct Case {
    const char* name;
    std::string keys;
  } cases[] = {
      {"line ends", "1\r" + Repeated("\r", 25) + "1\r"},
      {"memo with line ends", "./1\r\r1\r\r1\r\r./" + Repeated("\r", 18) + ".=1\r"},
      {"line breaks", Repeated("1\r", 76 * 22)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TenoRun run;
    run.Run({}, c.keys);
    const Pc98Screen& screen = run.platform.screen;
    // An untouched run supplies the expected title and mode line.
    TenoRun fresh;
    fresh.Run({}, "");
    EXPECT_EQ(screen.RowBytes(1), fresh.platform.screen.RowBytes(1));
    EXPECT_EQ(screen.RowBytes(25), fresh.platform.screen.RowBytes(25));
    EXPECT_EQ(screen.RowBytes(24), "");
    EXPECT_EQ(screen.CursorRow(), 23);
    EXPECT_EQ(screen.RowBytes(23).back(), '\xB1');
  }
}

// A line end that the full pad cannot take changes nothing: no line-end
// cue, no message, ColumnCount kept; only the refusal sounds, and the next
// turn tries the save again (the device fault and the failure, T04 T04).
TEST(Writing, ARefusedLineEndChangesNothing) {
  TenoRun run;
  // Writes to /dev/full fail for lack of space, so the automatic save cannot empty the text and it
  // fills up.
  run.platform.system.environment["TENOTXT"] = "/dev/full";
  run.Run({}, Repeated("1\r", 5100));
  // A copy, since a view would follow later changes to the text and the comparison would prove
  // nothing.
  const std::string text(run.teno.text.view());
  const int column = run.teno.ColumnCount;
  ASSERT_EQ(run.teno.text.room(), 0u);
  run.platform.beeper.Clear();
  run.Continue("\r");
  EXPECT_EQ(run.platform.beeper.CueLog(), "T03 T04 T04");
  EXPECT_EQ(run.teno.text.view(), text);
  EXPECT_EQ(run.teno.ColumnCount, column);
}

// A backspace in the search entry takes one byte from the memo too: the half
// of a character it leaves is not written back.
TEST(Writing, TheMemoIsWrittenBackInWholeCharacters) {
  TenoRun run;
  run.Call([&] {
    // In Shift_JIS 82 A9 is one character. The second 82 is a lead byte with a line end after it
    // instead of a trail byte, so it is dropped and the line end is kept.
    run.teno.memo.MemoText.Assign("\x82\xa9\x82\nA");
    WriteMemoText(run.teno);
  });
  EXPECT_EQ(run.teno.text.view(), "か\nA");
  EXPECT_EQ(run.teno.ColumnCount, 1);
}

}  // namespace
}  // namespace teno::testing
