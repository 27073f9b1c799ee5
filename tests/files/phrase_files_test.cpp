// SPDX-License-Identifier: LGPL-2.1-or-later
#include "files/phrase_files.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "files/files_fixture.h"
#include "shell/editing_commands.h"

namespace teno::testing {
namespace {

// Checks the two commands that fetch a numbered entry from a data file: InsertPhrase puts it into
// the pad, LoadScriptName makes it the save name. A test writes the data file, calls Phrase or
// Name with a number counted from 1 and compares the result, the message and the cues. Numbers
// count reads and not lines, up to 79 bytes for a phrase and 29 for a name, so a long line takes
// up several numbers. Message 41 stands for a missing entry, 31 and 32 for a missing file. Loops
// clear what the previous row left in the fixture.
class PhraseFilesTest : public FilesTest {
 protected:
  PhraseFilesTest() {
    t.PhraseTablePath = dos.PathOf("teno.tbl");
    t.NameScriptPath = dos.PathOf("teno.nam");
    // A known name lets the refusal tests see that a failed LoadScriptName left the save name as
    // it was.
    t.save.SaveFileName.Assign("OLD.TXT");
  }

  void Phrase(int line) {
    Call([&] { InsertPhrase(t, line); });
  }
  void Name(int line) {
    Call([&] { LoadScriptName(t, line); });
  }
};

TEST_F(PhraseFilesTest, PhraseIsInsertedByteForByte) {
  dos.WriteFile("teno.tbl", "いつも\r\nｱｲｳ and ABC\r\nよろしく。\r\n");
  Type("AB");
  Phrase(3);
  EXPECT_EQ(t.text, "ABよろしく。");
  // The five characters take two bytes and two columns each, so the column goes from 2 to 12.
  EXPECT_EQ(t.ColumnCount, 2 + 10);
  EXPECT_EQ(Cues(), "T56");
  EXPECT_EQ(screen.RowBytes(3), "ABよろしく。");
  EXPECT_TRUE(t.LastChunk.empty());
}

TEST_F(PhraseFilesTest, ControlBytesOfAnEntryAreDropped) {
  // The literal is in two parts because the "a" of "away" is a hex digit and would otherwise
  // become part of the \x07 escape.
  dos.WriteFile("teno.tbl",
                "\x1b[20A\x1b[2Jup\tand\x07"
                "away\x7f\n\x1b\x1b\t\n");
  dos.WriteFile("teno.nam", "me\x1b[2Jmo\b.txt\n");
  Type("AB");
  Phrase(1);
  EXPECT_EQ(t.text, "AB[20A[2Jupandaway");
  // Only the control bytes go, and the printable rest of each escape sequence stays as text: 4
  // bytes of "[20A", 3 of "[2J" and 9 letters make 16.
  EXPECT_EQ(t.ColumnCount, 2 + 16);
  // The cursor is still on the row where the text began, so the sequences for moving up and
  // clearing the screen were not carried out.
  EXPECT_EQ(screen.CursorRow(), 3);
  EXPECT_EQ(screen.RowBytes(3), "AB[20A[2Jupandaway");
  Name(1);
  EXPECT_EQ(t.save.SaveFileName, "me[2Jmo.txt");
  beeper.Clear();
  Phrase(2);  // nothing but control bytes: no entry
  EXPECT_EQ(t.MessageNumber, 41);
  EXPECT_EQ(t.text, "AB[20A[2Jupandaway");
}

// A lead byte whose trail was a control byte is half a character once the
// control byte is gone: it goes too, so the pad holds whole characters.
TEST_F(PhraseFilesTest, ALeadByteBeforeAControlByteIsDroppedWithIt) {
  dos.WriteFile("teno.tbl", "ab\x82\x07\r\n");
  dos.WriteFile("teno.nam", "me\x82\x1b\n");
  Phrase(1);
  EXPECT_EQ(t.text, "ab");
  // The half character must not be counted either; with the lead byte kept the column would be 3.
  EXPECT_EQ(t.ColumnCount, 2);
  EXPECT_EQ(screen.RowBytes(3), "ab");
  Name(1);
  EXPECT_EQ(t.save.SaveFileName, "me");
}

TEST_F(PhraseFilesTest, MissingOrEmptyEntryIsRefused) {
  dos.WriteFile("teno.tbl", "ONE\r\n\r\nTHREE\r\n");
  for (int line : {2, 4, 7}) {
    SCOPED_TRACE(line);
    beeper.Clear();
    Phrase(line);
    EXPECT_EQ(t.MessageNumber, 41);
    EXPECT_EQ(Cues(), "T03 T68");
    EXPECT_TRUE(t.text.empty());
  }
}

// A phrase read is missing below two bytes, its LF counted; a name only
// when it holds nothing besides its LF.
TEST_F(PhraseFilesTest, AOneByteReadAtTheEndIsAMissingPhraseButAName) {
  struct Row {
    const char* what;
    std::string file;
    int line;
    std::string phrase;  // empty: refused
  };
  // The third row passes because its LF counts: "A" and LF are two bytes. In the last row the
  // first read takes the 79 letters a, which leaves a lone "c" for the second read, one byte and
  // so no phrase.
  const Row rows[] = {
      {"one byte, no line end", "L1\r\nA", 2, ""},
      {"two bytes, no line end", "L1\r\nAB", 2, "AB"},
      {"one byte with its line end", "L1\r\nA\r\n", 2, "A"},
      {"the last byte of a long line", std::string(79, 'a') + "c", 2, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    t.text.Clear();
    t.ColumnCount = 0;
    t.MessageNumber = 0;
    beeper.Clear();
    dos.WriteFile("teno.tbl", row.file);
    Phrase(row.line);
    EXPECT_EQ(t.text, row.phrase);
    EXPECT_EQ(Cues(), row.phrase.empty() ? "T03 T68" : "T56");
    // Message 41 has to appear exactly when the phrase is refused; an inserted one must not set
    // it.
    EXPECT_EQ(t.MessageNumber == 41, row.phrase.empty());
  }
  beeper.Clear();
  // The same single byte without a line end that was refused as a phrase is taken as a name.
  dos.WriteFile("teno.nam", "ONE.TXT\r\nA");
  Name(2);
  EXPECT_EQ(t.save.SaveFileName, "A");
  EXPECT_EQ(Cues(), "T57");
}

TEST_F(PhraseFilesTest, EntriesAreCountedByReadsOf79Bytes) {
  const std::string hundred(100, 'a');
  const std::string exact(79, 'b');
  dos.WriteFile("teno.tbl", hundred + "\r\n" + exact + "\r\nTHIRD\r\n");
  struct Row {
    int line;
    std::string inserted;  // empty: refused
  };
  // The 100 letters give reads of 79 and 21 bytes, the second with its LF. The 79 letters b fill
  // read 3 completely, so their LF is left over as read 4 and THIRD becomes entry 5 although it
  // stands on the third line.
  const Row rows[] = {
      {1, std::string(79, 'a')},
      {2, std::string(21, 'a')},
      {3, exact},
      {4, ""},  // the LF after a full read is an entry of its own
      {5, "THIRD"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    t.text.Clear();
    t.ColumnCount = 0;
    t.MessageNumber = 0;
    Phrase(row.line);
    if (row.inserted.empty()) {
      EXPECT_EQ(t.MessageNumber, 41);
      EXPECT_TRUE(t.text.empty());
    } else {
      // An entry of 79 bytes is too long for the rest of a line and gets a line break before it,
      // which is skipped here. Without a break rfind gives npos, and adding 1 wraps to 0, so the
      // whole text is compared.
      EXPECT_EQ(t.text.view().substr(t.text.view().rfind('\n') + 1), row.inserted);
    }
  }
}

TEST_F(PhraseFilesTest, AReadThatSplitsADoubleByteCharacterDropsBothHalves) {
  std::string line;
  for (int i = 0; i < 50; ++i) line += "あ";  // 100 bytes
  dos.WriteFile("teno.tbl", line + "\r\n");
  std::string first, second;
  // The first read holds 39 whole characters, 78 bytes, and the lead byte of the 40th. The second
  // begins with that character's trail byte, followed by the last 10 characters. The 40th is lost
  // in both.
  for (int i = 0; i < 39; ++i) first += "あ";
  for (int i = 0; i < 10; ++i) second += "あ";
  Phrase(1);
  EXPECT_EQ(t.text, "\n" + first);  // 78 bytes do not fit the line after column 0 either
  t.text.Clear();
  t.ColumnCount = 0;
  Phrase(2);
  EXPECT_EQ(t.text, second);
}

TEST_F(PhraseFilesTest, PhrasePastTheLineLimitStartsANewLine) {
  dos.WriteFile("teno.tbl", "0123456789\r\n");
  struct Row {
    int column;
    const char* cues;
    const char* text_after;
    int column_after;
  };
  for (const Row& row :
       {Row{65, "T56", "0123456789", 75}, Row{66, "T12 T56", "\n0123456789", 10}}) {
    SCOPED_TRACE(row.column);
    beeper.Clear();
    t.text.Clear();
    Type(std::string(row.column, 'x'));
    Phrase(1);
    EXPECT_EQ(Cues(), row.cues);
    EXPECT_EQ(t.text, std::string(row.column, 'x') + row.text_after);
    EXPECT_EQ(t.ColumnCount, row.column_after);
  }
}

TEST_F(PhraseFilesTest, PhraseThatDoesNotFitThePadIsRefusedWhole) {
  dos.WriteFile("teno.tbl", "12345\r\n");
  struct Row {
    const char* what;
    size_t free_bytes;
    int column;
    bool inserted;
  };
  // The phrase needs 5 bytes at column 0. At column 72 it would end at 77, past the line limit of
  // 75, so a line break is added and 6 bytes are needed.
  for (const Row& row : {Row{"fits exactly", 5, 0, true}, Row{"one byte short", 4, 0, false},
                         Row{"line break and phrase fit", 6, 72, true},
                         Row{"no room for the line break", 5, 72, false}}) {
    SCOPED_TRACE(row.what);
    t.text.Clear();
    t.AutoSaveRequest = 0;
    const size_t used = TextBuffer::kCapacity - row.free_bytes;
    // The x part, one LF and the y part add up to exactly the used size, with the cursor standing
    // at the wanted column after the LF.
    std::string pad(used - row.column - 1, 'x');
    pad += '\n';
    pad += std::string(row.column, 'y');
    Type(pad);
    Phrase(1);
    if (row.inserted) {
      EXPECT_TRUE(t.text.view().ends_with("12345"));
      EXPECT_EQ(t.text.size(), TextBuffer::kCapacity);
    } else {
      // The refusal has to come before the line break is put in, or the pad would be left with a
      // break and no phrase. A save is requested instead.
      EXPECT_EQ(t.text, pad);
      EXPECT_EQ(t.AutoSaveRequest, 1);
    }
  }
}

TEST_F(PhraseFilesTest, MissingFilesAreReportedWithoutTheBuzz) {
  struct Row {
    const char* what;
    void (*command)(Teno&, int);
    int message;
  };
  // Both commands have the same signature, so one loop covers them. A missing file gives T04
  // alone, without the T68 that follows a missing entry.
  for (const Row& row :
       {Row{"phrase table", InsertPhrase, 31}, Row{"name script", LoadScriptName, 32}}) {
    SCOPED_TRACE(row.what);
    beeper.Clear();
    Call([&] { row.command(t, 1); });
    EXPECT_EQ(Cues(), "T04");
    EXPECT_EQ(t.MessageNumber, row.message);
    EXPECT_TRUE(t.text.empty());
    EXPECT_EQ(t.save.SaveFileName, "OLD.TXT");
  }
}

TEST_F(PhraseFilesTest, DeviceFaultOnADataFileIsReportedAndItsSignalCleared) {
  // Opening a Unix socket fails with ENXIO, a device reason.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // One byte less than the field is copied, which leaves the zero from the initialisation as the
  // terminator.
  t.PhraseTablePath.copy(address.sun_path, sizeof address.sun_path - 1);
  // Binding is what creates the socket's name in the folder, so it must come before the phrase is
  // asked for.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  Phrase(1);
  ::close(fd);
  EXPECT_EQ(Cues(), "T04 T04");  // the handler's, then the missing file's
  EXPECT_EQ(t.MessageNumber, 31);
  // A pending signal left behind by the fault handler would act on the next cell, so the command
  // has to clear it.
  EXPECT_EQ(t.cell.PendingPrefix, 0);
  EXPECT_TRUE(t.text.empty());
}

TEST_F(PhraseFilesTest, DataFilesAreFoundIgnoringCase) {
  // The fixture's paths are in lower case, so these names can be found only by a search that
  // ignores case.
  dos.WriteFile("TENO.TBL", "ABC\r\n");
  dos.WriteFile("TENO.NAM", "NOTE.TXT\r\n");
  Phrase(1);
  Name(1);
  EXPECT_EQ(t.text, "ABC");
  EXPECT_EQ(t.save.SaveFileName, "NOTE.TXT");
}

TEST_F(PhraseFilesTest, NameLineBecomesTheSaveName) {
  dos.WriteFile("teno.nam", "ONE.TXT\r\nTWO.TXT\r\n../notes/three.txt\r\n");
  t.save.SaveNameState = 2;
  Name(3);
  // The folder part of the line belongs to the name and is kept as written.
  EXPECT_EQ(t.save.SaveFileName, "../notes/three.txt");
  EXPECT_EQ(t.save.SaveNameState, 1);
  EXPECT_EQ(t.MessageNumber, 27);
  EXPECT_EQ(Cues(), "T57");
}

TEST_F(PhraseFilesTest, EmptyOrMissingNameLineKeepsTheSaveName) {
  dos.WriteFile("teno.nam", "ONE.TXT\r\n\r\nTHREE.TXT\r\n");
  for (int line : {2, 4}) {
    SCOPED_TRACE(line);
    beeper.Clear();
    // State 0 differs from the 1 that a loaded name sets, so a state changed in spite of the
    // refusal shows.
    t.save.SaveNameState = 0;
    Name(line);
    EXPECT_EQ(t.MessageNumber, 41);
    EXPECT_EQ(Cues(), "T03 T68");
    EXPECT_EQ(t.save.SaveFileName, "OLD.TXT");
    EXPECT_EQ(t.save.SaveNameState, 0);
  }
}

TEST_F(PhraseFilesTest, NameScriptIsReadInPiecesOf29Bytes) {
  const std::string long_name = std::string(29, 'N') + "REST.TXT";
  dos.WriteFile("teno.nam", long_name + "\r\n" + std::string(28, 'M') + "\r\nLAST.TXT\r\n");
  struct Row {
    int line;
    std::string name;
  };
  // The first line has 37 bytes and splits into 29 and 8. The 28 letters M and their LF fill a
  // piece exactly, the CR not counted, so no LF is left over and LAST.TXT is entry 4.
  const Row rows[] = {
      {1, std::string(29, 'N')}, {2, "REST.TXT"}, {3, std::string(28, 'M')}, {4, "LAST.TXT"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    Name(row.line);
    EXPECT_EQ(t.save.SaveFileName, row.name);
  }
}

TEST_F(PhraseFilesTest, ShippedSampleFilesHoldSevenEntriesEach) {
  // Three steps up from this source file, past files and tests, is the folder that holds data.
  const std::filesystem::path data =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data";
  t.PhraseTablePath = data / "teno.tbl";
  t.NameScriptPath = data / "teno.nam";
  // Number 8 is asked for on purpose: it must be missing, which shows that the samples end after
  // seven entries.
  for (int line = 1; line <= 8; ++line) {
    SCOPED_TRACE(line);
    const int expected = line <= 7 ? 0 : 41;
    t.text.Clear();
    t.ColumnCount = 0;
    t.MessageNumber = 0;
    Phrase(line);
    EXPECT_EQ(t.MessageNumber, expected);
    EXPECT_EQ(t.text.empty(), line > 7);
    // The name is emptied before each load, so a name left from the previous line cannot pass for
    // a loaded one.
    t.save.SaveFileName.Clear();
    Name(line);
    EXPECT_EQ(t.MessageNumber, line <= 7 ? 27 : 41);
    EXPECT_EQ(t.save.SaveFileName.empty(), line > 7);
  }
}

}  // namespace
}  // namespace teno::testing
