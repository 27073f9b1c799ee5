// SPDX-License-Identifier: LGPL-2.1-or-later
#include "files/name_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "files/files_fixture.h"
#include "files/save_names.h"

namespace teno::testing {
namespace {

// Checks the entry of a save file name typed into the text pad, from opening it to the ways it can
// end: blank cell, length limit and cancel key. A usual case types "ABC\n", calls Start, adds a
// name with TypeName, clears the beeper and calls the command that ends the entry. The line end
// has to come first because Start is refused inside a line, and the beeper is cleared so that the
// opening cues are not compared. ExpectClosed then checks what the endings share: the field is
// inactive, the settings are back and the pad holds the old text again.
class NameEntryTest : public FilesTest {
 protected:
  // These values differ from the ones an open entry works with, kForeignOne and kHalfKatakana, so
  // a setting that is not put back shows. State 2 likewise differs from the 1 of an accepted name
  // and the 0 of a refused one.
  NameEntryTest() {
    t.settings.LetterSet = LetterSet::kForeignTwo;
    t.settings.WidthKana = WidthKana::kFullHiragana;
    t.save.SaveFileName.Assign("OLD.TXT");
    t.save.SaveNameState = 2;
  }

  void Start() {
    Call([this] { StartNameEntry(t); });
  }

  // The pipeline's part of the entry: the name goes to the entry buffer
  // and, echoed, to the pad.
  void TypeName(std::string_view name) {
    t.name.NameEntryBuffer.AppendCut(name);
    Type(name);
  }

  void ExpectClosed() {
    EXPECT_EQ(t.name.NameEntryActive, 0);
    EXPECT_EQ(t.ColumnCount, 0);
    EXPECT_EQ(t.settings.LetterSet, LetterSet::kForeignTwo);
    ;
    EXPECT_EQ(t.settings.WidthKana, WidthKana::kFullHiragana);
    ;
    // The echoed name has to be gone from the pad. The text is fixed here, so a test that calls
    // this must have typed exactly "ABC\n" before the entry.
    EXPECT_EQ(t.text, "ABC\n");
  }
};

TEST_F(NameEntryTest, StartIsRefusedUnlessTheTextEndsALine) {
  struct Row {
    const char* what;
    const char* text;
    int search_open;
    int memo_recording;
    int message;
    const char* cues;
  };
  // The last two rows use a text that does end a line, so their refusal can come only from the
  // open search or the running recording; that is why they expect message 97 and not 85.
  for (const Row& row :
       {Row{"empty text", "", 0, 0, 85, "T03"}, Row{"inside a line", "ABC", 0, 0, 85, "T03"},
        Row{"search entry open", "ABC\n", 1, 0, 97, "T06 T03"},
        Row{"memo recording", "ABC\n", 0, 1, 97, "T06 T03"}}) {
    SCOPED_TRACE(row.what);
    beeper.Clear();
    t.text.Clear();
    Type(row.text);
    t.search.SearchOpen = row.search_open;
    t.memo.MemoRecording = row.memo_recording;
    Start();
    EXPECT_EQ(t.MessageNumber, row.message);
    EXPECT_EQ(Cues(), row.cues);
    EXPECT_EQ(t.name.NameEntryActive, 0);
    // A refused start must not have switched the letter set already, since no ending follows that
    // would put it back.
    EXPECT_EQ(t.settings.LetterSet, LetterSet::kForeignTwo);
    ;
  }
}

TEST_F(NameEntryTest, StartAfterALineEndOpensTheField) {
  Type("ABC\n");
  // A leftover from an earlier entry must be emptied by the start, or the new name would be
  // appended to it.
  t.name.NameEntryBuffer.Assign("STALE");
  Start();
  EXPECT_EQ(Cues(), "T57 T90");
  EXPECT_EQ(t.name.NameEntryActive, 1);
  EXPECT_TRUE(t.name.NameEntryBuffer.empty());
  EXPECT_EQ(t.settings.LetterSet, LetterSet::kForeignOne);
  ;
  EXPECT_EQ(t.settings.WidthKana, WidthKana::kHalfKatakana);
  ;
  // The start keeps the former settings here while the entry uses its own; the endings bring these
  // values back.
  EXPECT_EQ(t.settings.SavedLetterSet, LetterSet::kForeignTwo);
  ;
  EXPECT_EQ(t.settings.SavedWidthKana, WidthKana::kFullHiragana);
  ;
  EXPECT_EQ(t.MessageNumber, 88);
  const int row = screen.CursorRow();
  EXPECT_EQ(screen.CursorColumn(), 1);
  // Columns count from 1 and bytes from 0, so byte 35 is column 36, the first one of the prompt.
  // The reversed field lies to its left, with columns 1 and 32 checked below.
  EXPECT_EQ(screen.RowBytes(row).substr(35), "← セーブファイル名を入力してください");
  EXPECT_EQ(screen.Cell(36, row).color, Color::kYellow);
  EXPECT_TRUE(screen.Cell(1, row).reverse);
  EXPECT_TRUE(screen.Cell(32, row).reverse);
}

TEST_F(NameEntryTest, PagerAndNabccModesShowNoLetterSetNotice) {
  // Both codes open the entry as usual but leave MessageNumber at 0, where the default cell code
  // gives 88.
  for (int code : {1, 2}) {
    SCOPED_TRACE(code);
    t.settings.CellCode = static_cast<CellCode>(code);
    t.MessageNumber = 0;
    t.text.Clear();
    Type("ABC\n");
    Start();
    EXPECT_EQ(t.MessageNumber, 0);
    EXPECT_EQ(t.name.NameEntryActive, 1);
    // No ending is called here, so the flag is reset by hand before the next code starts an entry
    // of its own.
    t.name.NameEntryActive = 0;
  }
}

TEST_F(NameEntryTest, BlankCellWithNothingTypedAbandonsAndKeepsTheName) {
  Type("ABC\n");
  Start();
  // An abandoned entry must leave this chunk alone, while an accepted one empties it.
  t.LastChunk.Assign("C");
  beeper.Clear();
  Call([this] { FinishNameEntry(t); });
  EXPECT_EQ(Cues(), "T05");
  EXPECT_EQ(t.MessageNumber, 86);
  EXPECT_EQ(t.save.SaveFileName, "OLD.TXT");
  EXPECT_EQ(t.save.SaveNameState, 2);
  EXPECT_EQ(t.LastChunk, "C");
  ExpectClosed();
}

TEST_F(NameEntryTest, BlankCellRegistersTheCutNameWithoutLeavingAFile) {
  Type("ABC\n");
  Start();
  // Nine characters go in, and the cut after three extension characters makes "NOTE.TXT1" into
  // "NOTE.TXT" for both SaveFileName and EnteredName.
  TypeName("NOTE.TXT1");
  t.LastChunk.Assign("1");
  beeper.Clear();
  Call([this] { FinishNameEntry(t); });
  EXPECT_EQ(Cues(), "T57 T80");
  EXPECT_EQ(t.MessageNumber, 82);
  EXPECT_EQ(t.save.SaveFileName, "NOTE.TXT");
  EXPECT_EQ(t.save.EnteredName, "NOTE.TXT");
  EXPECT_EQ(t.save.SaveNameState, 1);
  EXPECT_EQ(t.save.EnteredNameRefused, 0);
  EXPECT_TRUE(t.LastChunk.empty());
  // Trying whether the typed, uncut name can be created must not leave an empty file of that name.
  EXPECT_FALSE(dos.ReadFile("NOTE.TXT1"));
  EXPECT_EQ(screen.RowBytes(screen.CursorRow()), "");
  ExpectClosed();
}

TEST_F(NameEntryTest, BlankCellRefusesANameThatCannotBeCreated) {
  t.save.EnteredName.Assign("GOOD.TXT");
  Type("ABC\n");
  Start();
  // The folder NODIR does not exist, so the name cannot be created. The refusal sets its flag and
  // state 0 but keeps GOOD.TXT as the last accepted entry.
  TypeName("NODIR/X.TXT");
  beeper.Clear();
  Call([this] { FinishNameEntry(t); });
  EXPECT_EQ(Cues(), "T04");
  EXPECT_EQ(t.MessageNumber, 87);
  EXPECT_EQ(t.save.EnteredNameRefused, 1);
  EXPECT_EQ(t.save.SaveNameState, 0);
  EXPECT_EQ(t.save.EnteredName, "GOOD.TXT");
  ExpectClosed();
}

TEST_F(NameEntryTest, ThirtyCharactersEndTheEntryWithoutAProbe) {
  // 6 characters of folder, 19 letters and 5 of extension make 30. The folder is missing, so a
  // probe would refuse the name; its acceptance shows that none was made, and EnteredName stays as
  // it was.
  const std::string name = "NODIR/ABCDEFGHIJKLMNOPQRS.TXTX";
  ASSERT_EQ(name.size(), 30u);
  t.save.EnteredName.Assign("GOOD.TXT");
  Type("ABC\n");
  Start();
  TypeName(name);
  beeper.Clear();
  Call([this] { EndNameEntryByLength(t); });
  EXPECT_EQ(Cues(), "T57 T80");
  EXPECT_EQ(t.MessageNumber, 82);
  EXPECT_EQ(t.save.SaveFileName, name);  // cut only when it is saved
  EXPECT_EQ(t.save.SaveNameState, 1);
  EXPECT_EQ(t.save.EnteredName, "GOOD.TXT");
  ExpectClosed();
}

TEST_F(NameEntryTest, CancelKeyAbandonsTheEntry) {
  t.save.EnteredName.Assign("GOOD.TXT");
  Type("ABC\n");
  Start();
  // Unlike the blank cell, the cancel key drops a name that has been typed: SaveFileName, its
  // state and EnteredName keep their former values.
  TypeName("NO");
  beeper.Clear();
  Call([this] { AbandonNameEntry(t); });
  EXPECT_EQ(t.MessageNumber, 86);
  EXPECT_EQ(t.save.SaveFileName, "OLD.TXT");
  EXPECT_EQ(t.save.SaveNameState, 2);
  EXPECT_EQ(t.save.EnteredName, "GOOD.TXT");
  EXPECT_EQ(screen.RowBytes(screen.CursorRow()), "");
  ExpectClosed();
}

// The plain keypad can break the line inside the entry: every end takes
// out all the entry added, from the pad and from the screen.
TEST(NameEntryEnd, RemovesExactlyWhatTheEntryAdded) {
  struct Case {
    const char* name;
    const char* end;
  } cases[] = {{"blank cell", "\r"}, {"cancel key", "8"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TenoRun run;
    // The first two cells leave ｱ and a line end in the pad, and "..-" opens the entry. One cell
    // is typed as usual, then 80 characters between the commas, enough to break the line, before
    // the ending under test.
    run.Run({}, std::string("1\r\r..-1\r,") + std::string(80, '2') + "," + c.end);
    EXPECT_EQ(run.teno.text, "\xB1\n");
    EXPECT_EQ(run.teno.ColumnCount, 0);
    // The cursor must be back on the row where the entry began, and the row below must be blank
    // too because the broken line reached it.
    EXPECT_EQ(run.platform.screen.CursorRow(), 4);
    EXPECT_EQ(run.platform.screen.RowBytes(4), "");
    EXPECT_EQ(run.platform.screen.RowBytes(5), "");
  }
}

TEST_F(NameEntryTest, AnAcceptedEntryIsTakenAgainAfterAnotherSource) {
  Type("ABC\n");
  Start();
  TypeName("NOTE.TXT");
  Call([this] { FinishNameEntry(t); });
  // Switching to the standard name must not touch EnteredName, from which UseEnteredName then
  // takes NOTE.TXT back with state 1.
  Call([this] { UseStandardName(t); });
  Call([this] { UseEnteredName(t); });
  EXPECT_EQ(t.save.SaveFileName, "NOTE.TXT");
  EXPECT_EQ(t.save.SaveNameState, 1);
  EXPECT_EQ(t.MessageNumber, 83);
}

}  // namespace
}  // namespace teno::testing
