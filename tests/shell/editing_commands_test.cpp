// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/editing_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "harness/fake_platform.h"
#include "harness/hex.h"
#include "shell/key_loop.h"
#include "shell/script_support.h"

namespace teno::testing {
namespace {

// The phrases ".1" to ".3" write: whole text, as typed, on screen and in the pad.
constexpr char kPhrases[] = "今日は、よい天気\r\nｱｲｳ ｴｵ\r\nabc\r\n";

// One command typed after the text it works on, with everything it should leave behind. row3 and
// row4 are the first two text rows, without trailing blanks: after "ｱｲｳ " the row reads "ｱｲｳ"
// while the cursor is at column 5. column counts from 1, and column_count is the number of bytes
// on the cursor's line, so 今日は、 gives column 9 and count 8.
struct Edit {
  const char* name;
  const char* keys;
  const char* text;  // the pad afterwards
  const char* row3;
  const char* row4;
  int column, row;  // the cursor
  int column_count;
  const char* cues;  // of the command, after those of the keys that built the text
};

// Runs one row in a fresh session. setup_cues holds the cues of the keys that built the text, so a
// table can leave them out of its rows; the whole log must equal the two strings joined, which
// also catches an extra cue.
void Check(const Edit& e, const char* setup_cues, LocalDateTime now = {2026, 5, 12, 13, 45, 0}) {
  SCOPED_TRACE(e.name);
  TenoRun run;
  run.platform.system.WriteFile("teno.tbl", kPhrases);
  // The clock and the phrase file have to be in place before Run, because the keys are handled
  // inside it.
  run.platform.system.now = now;
  run.Run({}, e.keys);
  const Pc98Screen& screen = run.platform.screen;
  // Compared as hex, so that a failure shows which Shift-JIS bytes differ.
  EXPECT_EQ(Hex(run.teno.text.view()), Hex(e.text));
  EXPECT_EQ(Hex(screen.RowBytes(3)), Hex(e.row3));
  EXPECT_EQ(Hex(screen.RowBytes(4)), Hex(e.row4));
  EXPECT_EQ(screen.CursorColumn(), e.column);
  EXPECT_EQ(screen.CursorRow(), e.row);
  EXPECT_EQ(run.teno.ColumnCount, e.column_count);
  EXPECT_EQ(CuesAfterStartup(run), std::string(setup_cues) + e.cues);
  // Both menus must be closed afterwards, whether the command worked or was refused. A count left
  // over would turn the next key into a menu choice.
  EXPECT_EQ(run.teno.cell.EditCommandCount, 0);
  EXPECT_EQ(run.teno.cell.DateTimeCount, 0);
}

// The number of 9s before RETURN picks the command: one for the phrase, two for the line, three
// for two lines, four for the whole text. In ".19\r" the phrase key .1 writes the first phrase,
// and the delete takes よい天気 back to the comma.
TEST(EditingCommands, DeletesOnOneLine) {
  const Edit edits[] = {
      {"phrase delete stops at the full-width comma", ".19\r", "今日は、", "今日は、", "", 9, 3, 8,
       "T32 T39"},
      {"phrase delete twice: nothing more goes", ".19\r9\r", "今日は、", "今日は、", "", 9, 3, 8,
       "T32 T39 T32 T39 T03"},
      {"phrase delete on half-width text keeps the space", ".29\r", "ｱｲｳ ", "ｱｲｳ", "", 5, 3, 4,
       "T32 T39"},
      {"phrase delete takes a delimiter-free line whole", ".39\r", "", "", "", 1, 3, 0, "T32 T39"},
      {"one-line delete", ".399\r", "", "", "", 1, 3, 0, "T32 T33 T40"},
      {"text clear", ".3\r.29999\r", "", "", "", 1, 3, 0, "T12 T24 T56 T32 T33 T34 T35 T42"},
  };
  for (const Edit& e : edits) Check(e, "T24 T56 ");
}

// A delete that finds nothing on the cursor's line does not reach back over the line end: the text
// stays "abc\n" and the refusal is heard as T03 T68.
TEST(EditingCommands, RefusalsAtALineStartOrWithoutText) {
  const Edit edits[] = {
      {"phrase delete after a line end", ".3\r9\r", "abc\n", "abc", "", 1, 4, 0, "T12 T32 T03 T68"},
      {"one-line delete after a line end", ".3\r99\r", "abc\n", "abc", "", 1, 4, 0,
       "T12 T32 T33 T03 T68"},
  };
  for (const Edit& e : edits) Check(e, "T24 T56 ");
  const Edit empty[] = {
      {"phrase delete without text", "9\r", "", "", "", 1, 3, 0, "T32 T03 T68"},
      {"two-line delete without text", "999\r", "", "", "", 1, 3, 0, "T32 T33 T34 T03 T68"},
      {"text clear without text", "9999\r", "", "", "", 1, 3, 0, "T32 T33 T34 T35 T03 T68"},
  };
  // These rows type no phrase first, so there are no cues to put before theirs.
  for (const Edit& e : empty) Check(e, "");
}

// The line with the cursor counts as one of the two, even when it is empty. After "abc", the
// second phrase and a line end, the empty line and the second phrase go and "abc\n" stays.
TEST(EditingCommands, TwoLineDelete) {
  const Edit edits[] = {
      {"right after a line end: the last written line goes", ".3\r.2\r999\r", "abc\n", "abc", "", 1,
       4, 0, "T12 T24 T56 T12 T32 T33 T34 T41"},
      {"a single line feed: the whole text goes", ".3\r.2999\r", "", "", "", 1, 3, 0,
       "T12 T24 T56 T32 T33 T34 T41"},
  };
  for (const Edit& e : edits) Check(e, "T24 T56 ");
}

// The join removes the line end just before the cursor, so "abc\n" becomes "abc" and the cursor
// returns to column 4 of row 3. It is a choice at the first menu item only: after a second 9 the 7
// is refused and the text stays as it was.
TEST(EditingCommands, LineJoinAfterAThreeLetterLine) {
  const Edit edits[] = {
      {"9 then 7", ".3\r97", "abc", "abc", "", 4, 3, 3, "T12 T32 T43"},
      {"9 then the backspace key", ".3\r9\b", "abc", "abc", "", 4, 3, 3, "T12 T32 T43"},
      {"not at a line start", ".397", "abc", "abc", "", 4, 3, 3, "T32 T03 T87"},
      {"past the first item the key is refused", ".3\r997", "abc\n", "abc", "", 1, 4, 0,
       "T12 T32 T33 T03"},
  };
  for (const Edit& e : edits) Check(e, "T24 T56 ");
  Check({"without text", "97", "", "", "", 1, 3, 0, "T32 T73 T73"}, "");
}

// The cursor goes to the column after the joined line, 4 for "abc" and 76 for the long one. The
// 75-byte line also gets its own message and the extra cue T85.
TEST(EditingCommands, LineJoinShowsItsMessage) {
  struct Case {
    const char* name;
    std::string line;
    int message;
    const char* cues;  // of the join
  } cases[] = {
      {"a short line", "abc", 66, "T43"},
      {"a line of 75 bytes is near its end", std::string(75, 'a'), 67, "T43 T85"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TenoRun run;
    run.platform.system.WriteFile("teno.tbl", c.line + "\r\n");
    run.Run({}, ".1\r97");
    EXPECT_EQ(run.teno.MessageNumber, c.message);
    EXPECT_NE(run.platform.screen.RowBytes(24).find("行結合"), std::string::npos);
    EXPECT_EQ(run.platform.screen.CursorColumn(), static_cast<int>(c.line.size()) + 1);
    EXPECT_EQ(CuesAfterStartup(run), std::string("T24 T56 T12 T32 ") + c.cues);
  }
}

// In these two codes a bare 9 does not open the menu, so it takes ".9". What is deleted is the
// same as with dot numbers: 8 bytes stay.
TEST(EditingCommands, ThePagerAndNabccCodesReachTheMenuWithADot) {
  for (const char* word : {"/m2", "/m3"}) {
    SCOPED_TRACE(word);
    TenoRun run;
    run.platform.system.WriteFile("teno.tbl", kPhrases);
    run.Run({word}, ".1.9\r");
    EXPECT_EQ(run.teno.text, "今日は、");
    EXPECT_EQ(run.platform.screen.RowBytes(3), "今日は、");
    EXPECT_EQ(run.teno.ColumnCount, 8);
  }
}

// Each further "-" moves to the next kind and the fourth is the date again; RETURN writes the
// stamp. The cursor is behind "abc" here, so the stamp first ends that line, then adds two spaces,
// the zero-padded date or time and a line end of its own.
TEST(EditingCommands, DateStamps) {
  const LocalDateTime may_12_1995{1995, 5, 12, 9, 5, 7};
  const Edit edits[] = {
      {"date", ".3-\r", "abc\n  1995/05/12\n", "abc", "  1995/05/12", 1, 5, 0, "T44 T47"},
      {"time", ".3--\r", "abc\n  09:05:07\n", "abc", "  09:05:07", 1, 5, 0, "T44 T45 T48"},
      {"date and time", ".3---\r", "abc\n  1995/05/12 09:05:07\n", "abc", "  1995/05/12 09:05:07",
       1, 5, 0, "T44 T45 T46 T49"},
      {"four presses come back to the date", ".3----\r", "abc\n  1995/05/12\n", "abc",
       "  1995/05/12", 1, 5, 0, "T44 T45 T46 T44 T47"},
  };
  for (const Edit& e : edits) Check(e, "T24 T56 ", may_12_1995);
}

// Twenty lines take the cursor to row 23, the last text row.
std::string TwentyLines() {
  std::string keys;
  for (int i = 0; i < 20; ++i) keys += ".3\r";
  return keys;
}

// The stamp has a line feed before and after it, and each scrolls the text by one row. The last
// "abc" thus moves from row 22 to row 20, the empty line to 21 and the stamp to 22, while rows 24
// and 25 lie outside the scrolled area.
TEST(EditingCommands, ADateStampOnTheLastTextRowScrollsTheTextArea) {
  TenoRun run;
  run.platform.system.WriteFile("teno.tbl", kPhrases);
  run.Run({}, TwentyLines() + "-\r");
  const Pc98Screen& screen = run.platform.screen;
  EXPECT_EQ(screen.CursorRow(), 23);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.RowBytes(22), "  2026/05/12");
  EXPECT_EQ(screen.RowBytes(21), "");  // the stamp begins a line of its own
  EXPECT_EQ(screen.RowBytes(20), "abc");
  EXPECT_EQ(screen.RowBytes(24), "");
  EXPECT_NE(screen.RowBytes(25).find("現在モード"), std::string::npos);
}

TEST(EditingCommands, ADateStampThatDoesNotFitIsRefusedAndTheTextSaved) {
  TenoRun run;
  Teno& t = run.teno;
  // The text may hold kTextCapacity - 1 bytes, so 12 are free here. The date takes 14: a line
  // feed, two spaces, ten characters and a line feed.
  t.text.Assign(std::string(kTextCapacity - 1 - 12, 'a'));  // the date needs 14 bytes
  run.Call([&] { InsertDateStamp(t, DateStampKind::kDate); });
  // A refused stamp is not written in part. It leaves the text whole and asks for a save through
  // AutoSaveRequest.
  EXPECT_EQ(t.text.size(), static_cast<size_t>(kTextCapacity - 1 - 12));
  EXPECT_EQ(t.AutoSaveRequest, 1);
  EXPECT_EQ(run.platform.beeper.CueLog(), "T03");
  // The next turn of the key loop saves the whole text, before any key.
  run.Call([&] { RunKeyLoop(t); });
  const std::string saved = run.platform.system.ReadFile("tenomemo.txt").value_or("");
  // EXPECT_TRUE with the size as its message keeps a failure from printing the whole buffer.
  EXPECT_TRUE(saved == std::string(kTextCapacity - 1 - 12, 'a') + "\r\n") << saved.size();
  EXPECT_TRUE(t.text.empty());

  t.text.Assign(std::string(kTextCapacity - 1 - 14, 'a'));  // exactly fits
  run.Call([&] { InsertDateStamp(t, DateStampKind::kDate); });
  // With 14 bytes free the stamp fills the text to its last usable byte, and no save is asked for.
  EXPECT_EQ(t.text.size(), static_cast<size_t>(kTextCapacity - 1));
  EXPECT_EQ(t.AutoSaveRequest, 0);
}

// The commands that go back to the line above redraw the text when that line
// has scrolled off the top.
TEST(EditingCommands, GoingBackToALineThatScrolledOffRedrawsTheText) {
  struct Case {
    const char* name;
    void (*command)(Teno&);
    const char* text;
    const char* row4;
    int column, row;
  } cases[] = {
      {"line join", JoinLine, "one\ntwo", "two", 4, 4},
      {"two-line delete", DeleteTwoLines, "one\n", "", 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TenoRun run;
    run.teno.text.Assign("one\ntwo\n");
    // Puts the cursor on the first text row with the text already above it, as if it had scrolled
    // away. Both commands have to go up a row that the screen no longer has.
    run.platform.screen.MoveCursor(1, 3);  // "one" and "two" scrolled off
    run.Call([&] { c.command(run.teno); });
    const Pc98Screen& screen = run.platform.screen;
    EXPECT_EQ(run.teno.text, c.text);
    EXPECT_EQ(screen.RowBytes(2), "");  // the notice row is left alone
    EXPECT_EQ(screen.RowBytes(3), "one");
    EXPECT_EQ(screen.RowBytes(4), c.row4);
    EXPECT_EQ(screen.CursorColumn(), c.column);
    EXPECT_EQ(screen.CursorRow(), c.row);
  }
}

TEST(EditingCommands, PhraseDeleteNeverCrossesTheLineEnd) {
  // The trail byte of "ん" (82 F1) looks like a lead byte: a pairing from the
  // end would take "\nab" for a character and eat the line end.
  TenoRun run;
  Teno& t = run.teno;
  t.text.Assign("xん\nab");
  // No start-up runs here: the screen, the text and ColumnCount are set by hand to agree, with the
  // 2 being the "ab" after the line end.
  run.platform.screen.Write("xん\nab");
  t.ColumnCount = 2;
  run.Call([&] { DeletePhrase(t); });
  EXPECT_EQ(Hex(t.text.view()), Hex("xん\n"));
  EXPECT_EQ(t.ColumnCount, 0);
  EXPECT_EQ(run.platform.screen.RowBytes(1), "xん");
  EXPECT_EQ(run.platform.screen.CursorColumn(), 1);
  EXPECT_EQ(run.platform.screen.CursorRow(), 2);
  // DeletePhrase is called directly, so the menu's T32 is not heard.
  EXPECT_EQ(run.platform.beeper.CueLog(), "T39");
}

}  // namespace
}  // namespace teno::testing
