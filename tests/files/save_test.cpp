// SPDX-License-Identifier: LGPL-2.1-or-later
#include "files/save.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "files/files_fixture.h"
#include "files/save_names.h"

namespace teno::testing {
namespace {

// Checks what a save does to the pad, the file, the cue log and the screen. A test types text,
// sets the save fields on t and then usually goes through Save, which sets the dot count and runs
// the blank cell; one test calls SaveText directly. A successful save must empty the pad, while a
// failed one must leave both text and file as they were. Pad, cue log and files last through a
// whole test, so loops clear the log between passes, and the pad where a failed save has kept it.
constexpr std::string_view kSavedNotice =
    "  文書は tenomemo.txt でセーブしました。 引き続き入力ができます。";

class SaveTest : public FilesTest {
 protected:
  // "..(CR)" (2) or "...(CR)" (3).
  RunResult Save(int dots) {
    t.cell.DotPrefixCount = dots;
    return BlankCell();
  }

  // Name and state are set together, and loops call this again in each pass instead of counting on
  // an earlier name still being in force.
  void UseName(std::string_view name) {
    t.save.SaveFileName.Assign(name);
    t.save.SaveNameState = 1;
  }
};

// The first save must also empty the pad, otherwise the second would write ｱｲｳ again ahead of かな.
TEST_F(SaveTest, TwoSavesAppendInOrderWithCrLfAfterWhatWasThere) {
  dos.WriteFile("tenomemo.txt", "old\r\n");
  t.save.DefaultNameReason = 2;
  Type("ｱｲｳ\n");
  Save(2);
  Type("かな\n");
  Save(2);
  EXPECT_EQ(dos.ReadFile("tenomemo.txt"), "old\r\nｱｲｳ\r\nかな\r\n");
}

// The LF inside the text and the missing one at its end both come out as CR LF, so 5 typed
// characters become 8 bytes.
TEST_F(SaveTest, LastLineWithoutLineEndGetsCrLf) {
  UseName("memo.txt");
  Type("AB\nCD");
  Save(2);
  EXPECT_EQ(dos.ReadFile("memo.txt"), "AB\r\nCD\r\n");
}

TEST_F(SaveTest, SaveEmptiesThePadAndReportsOnTheStatusLine) {
  Type("ABC\nDEF");
  // These fields get values other than 0, because a field that was 0 from the start would pass the
  // checks below without the save clearing it.
  t.cell.PendingPrefix = 3456;
  t.cell.EditCommandCount = 2;
  t.cell.ReserveFlag = 1;
  t.LastChunk.Assign("F");
  t.cell.DotPrefixCount = 2;

  // The save itself: on the blank cell the armed delete would come first.
  const RunResult result = Call([this] { EXPECT_FALSE(SaveText(t)); });

  EXPECT_FALSE(result.exited);
  EXPECT_TRUE(t.text.empty());
  EXPECT_EQ(t.ColumnCount, 0);
  EXPECT_EQ(t.cell.PendingPrefix, 0);
  EXPECT_EQ(t.cell.EditCommandCount, 0);
  EXPECT_EQ(t.cell.ReserveFlag, 0);
  EXPECT_EQ(t.cell.DotPrefixCount, 0);
  EXPECT_TRUE(t.LastChunk.empty());
  EXPECT_EQ(Cues(), "T38");
  EXPECT_EQ(screen.RowBytes(24), kSavedNotice);
  for (int row = 4; row <= 23; ++row) EXPECT_EQ(screen.RowBytes(row), "") << "row " << row;
  EXPECT_EQ(screen.RowBytes(3), "");  // the hint line came down to row 2
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 3);
  EXPECT_FALSE(screen.CursorVisible());
  EXPECT_EQ(t.CursorRestorePending, 1);
  EXPECT_EQ(t.HintLinePending, 1);
  EXPECT_NE(screen.RowBytes(2), "");
  EXPECT_EQ(t.save.SaveNameState, 0);  // the next save goes to the same file
}

TEST_F(SaveTest, EmptyPadIsRefusedAndSaveAndQuitKeepsRunning) {
  for (int dots : {2, 3}) {
    SCOPED_TRACE(dots);
    // The log adds up over a test: without this the second pass would read "T03 T68 T03 T68".
    beeper.Clear();
    const RunResult result = Save(dots);
    EXPECT_FALSE(result.exited);
    EXPECT_EQ(t.MessageNumber, 43);
    EXPECT_EQ(Cues(), "T03 T68");
    EXPECT_EQ(t.cell.DotPrefixCount, 0);
    EXPECT_FALSE(dos.ReadFile("tenomemo.txt"));
  }
}

TEST_F(SaveTest, SaveAndQuitWritesWaitsAndEndsTheProgram) {
  Type("ABC\n");
  const RunResult result = Save(3);
  EXPECT_TRUE(result.exited);
  // A successful save and quit ends with 1, so this code does not stand for a failure.
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(dos.ReadFile("tenomemo.txt"), "ABC\r\n");
  EXPECT_EQ(Cues(), "T38 T50");
  EXPECT_TRUE(Waited(800));
}

TEST_F(SaveTest, NabccModesUseTxnAndAddT59) {
  t.settings.CellCode = CellCode::kNabcc;
  t.settings.NabccActive = 1;
  Type("ABC\n");
  Save(2);
  EXPECT_EQ(dos.ReadFile("tenomemo.txn"), "ABC\r\n");
  EXPECT_FALSE(dos.ReadFile("tenomemo.txt"));
  EXPECT_EQ(Cues(), "T38 T59");
}

// Each row writes a file of its own, so one fixture serves both and each file ends with a single
// ABC line. In NABCC the whole pair T38 T59 is repeated, not just T38.
TEST_F(SaveTest, AutomaticSavePlaysTheSaveCueTwiceAndKeepsTheLastChunk) {
  struct Row {
    const char* name;
    int nabcc;
    const char* cues;
  };
  for (const Row& row : {Row{"braille", 0, "T38 T38"}, Row{"NABCC", 1, "T38 T59 T38 T59"}}) {
    SCOPED_TRACE(row.name);
    beeper.Clear();
    t.settings.NabccActive = row.nabcc;
    Type("ABC\n");
    // A save by hand empties LastChunk and the automatic one must not, so it needs a value that
    // could be lost.
    t.LastChunk.Assign("C");
    t.AutoSaveRequest = 1;
    const RunResult result = Save(2);
    EXPECT_FALSE(result.exited);
    EXPECT_EQ(Cues(), row.cues);
    EXPECT_EQ(t.AutoSaveRequest, 0);
    EXPECT_EQ(t.cell.DotPrefixCount, 0);
    EXPECT_EQ(t.LastChunk, "C");
    EXPECT_TRUE(t.text.empty());
    EXPECT_EQ(t.HintLinePending, 1);
  }
  EXPECT_EQ(dos.ReadFile("tenomemo.txt"), "ABC\r\n");
  EXPECT_EQ(dos.ReadFile("tenomemo.txn"), "ABC\r\n");
}

TEST_F(SaveTest, AutomaticSaveShowsTheGoOnWritingNotice) {
  Type("ABC\n");
  t.AutoSaveRequest = 1;
  Save(2);
  EXPECT_EQ(screen.RowBytes(24), kSavedNotice);
}

// A save that cannot write its file keeps everything as it was.
struct FailureCase {
  const char* what;
  std::string name;
  const char* cues;  // a device fault is announced by the handler first
};

class SaveFailureTest : public SaveTest {
 protected:
  // Call this once per test: mkdir and symlink must return 0, and a second call would find both
  // names taken.
  std::vector<FailureCase> Cases() {
    dos.WriteFile("plain.txt", "old\r\n");
    EXPECT_EQ(::mkdir(dos.PathOf("notes").c_str(), 0755), 0);
    // /dev/full can be opened, but writing to it fails with ENOSPC, so this case reaches the write
    // itself.
    EXPECT_EQ(::symlink("/dev/full", dos.PathOf("full.txt").c_str()), 0);
    return {
        {"missing directory", "nodir/memo.txt", "T04"},
        {"directory as the name", "notes", "T04"},
        {"path under a regular file", "plain.txt/memo.txt", "T04"},
        {"write fault", "full.txt", "T04 T04"},
    };
  }
};

TEST_F(SaveFailureTest, PadAndFileStayAsTheyWere) {
  for (const FailureCase& c : Cases()) {
    for (int dots : {2, 3}) {
      SCOPED_TRACE(std::string(c.what) + (dots == 3 ? ", save and quit" : ", save"));
      // A failed save keeps its text, so without this the next pass would type onto the end of the
      // last one's.
      t.text.Clear();
      beeper.Clear();
      UseName(c.name);
      Type("ABC\nDE");
      t.LastChunk.Assign("E");
      // A spot away from row 24, so the checks below can tell that the cursor came back after the
      // notice.
      screen.MoveCursor(3, 4);

      const RunResult result = Save(dots);

      // Three dots must not end the program here, or the unsaved pad would be lost with it.
      EXPECT_FALSE(result.exited);
      EXPECT_EQ(t.text, "ABC\nDE");  // not even the final LF was added
      EXPECT_EQ(t.ColumnCount, 2);
      EXPECT_EQ(t.LastChunk, "E");
      EXPECT_EQ(t.cell.DotPrefixCount, 0);
      EXPECT_EQ(t.cell.PendingPrefix, 0);
      EXPECT_EQ(Cues(), c.cues);
      EXPECT_EQ(screen.RowBytes(24),
                "  " + c.name + " にセーブできません。テキストは残っています。");
      EXPECT_EQ(screen.CursorColumn(), 3);
      EXPECT_EQ(screen.CursorRow(), 4);
      EXPECT_EQ(t.CursorRestorePending, 1);
      EXPECT_EQ(t.save.SaveFileName, c.name);
    }
  }
  // Checked after all eight passes, four names times two dot counts: none of them may add to the
  // regular file or make a new one.
  EXPECT_EQ(dos.ReadFile("plain.txt"), "old\r\n");
  EXPECT_FALSE(dos.ReadFile("nodir/memo.txt"));
  EXPECT_FALSE(dos.ReadFile("notes/memo.txt"));
}

TEST_F(SaveFailureTest, PartialWriteIsCutBackToTheOldContent) {
  // A file-size limit stops the append part way, as a full disk would.
  dos.WriteFile("memo.txt", "old\r\n");
  UseName("memo.txt");
  Type("ABCDEFGH\n");
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // By default SIGXFSZ ends the process at the limit; ignored, it lets the write fail with EFBIG
  // instead.
  const sighandler_t old_handler = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit goes down. The hard one stays, so the old value can be put back without
  // privileges.
  rlimit limit = old_limit;
  limit.rlim_cur = 8;  // bytes: "old\r\n" and three more
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  // The whole file would take 15 bytes: 5 old ones and 10 for the line with its CR LF. Only 3 of
  // the 10 fit, and the save must cut them off again.
  Save(2);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  // Limit and signal handling belong to the whole process, so both go back before the checks and
  // any later test.
  std::signal(SIGXFSZ, old_handler);

  EXPECT_EQ(dos.ReadFile("memo.txt"), "old\r\n");
  EXPECT_EQ(t.text, "ABCDEFGH\n");
  EXPECT_EQ(Cues(), "T04");
}

TEST_F(SaveFailureTest, AutomaticSaveThatFailsDoesNotRetryAtOnce) {
  UseName("nodir/memo.txt");
  Type("ABC\n");
  t.AutoSaveRequest = 1;
  Save(2);
  EXPECT_EQ(t.AutoSaveRequest, 0);
  EXPECT_EQ(t.text, "ABC\n");
  EXPECT_EQ(Cues(), "T04");
}

TEST_F(SaveFailureTest, AnotherNameSavesTheKeptText) {
  UseName("nodir/memo.txt");
  Type("ABC\n");
  Save(2);
  UseName("memo.txt");
  Save(2);
  EXPECT_EQ(dos.ReadFile("memo.txt"), "ABC\r\n");
  EXPECT_TRUE(t.text.empty());
}

TEST_F(SaveTest, LongNamesStayOnTheStatusRow) {
  // At 124 bytes this is too long for the row but within the usual 255-byte limit for one name, so
  // the save succeeds. The other path fails because nodir does not exist.
  const std::string long_file = std::string(120, 'x') + ".txt";
  const std::string missing = "nodir/" + std::string(150, 'y') + "/memo.txt";
  struct Row {
    const char* what;
    std::string name;
    std::string_view expected_end;
  };
  for (const Row& row :
       {Row{"saved", long_file, "xxx.txt でセーブしました。 引き続き入力ができます。"},
        Row{"not saved", missing, "yyy/memo.txt にセーブできません。テキストは残っています。"}}) {
    SCOPED_TRACE(row.what);
    const std::string mode_line = screen.RowBytes(25);
    UseName(row.name);
    Type("ABC\n");
    Save(2);
    const std::string status = screen.RowBytes(24);
    EXPECT_LE(status.size(), 80u);
    EXPECT_TRUE(status.ends_with(row.expected_end)) << status;
    EXPECT_NE(status.find("…"), std::string::npos);
    // A notice that ran past the end of row 24 could spill onto the mode line below it.
    EXPECT_EQ(screen.RowBytes(25), mode_line);
    t.text.Clear();
  }
  EXPECT_EQ(dos.ReadFile(long_file), "ABC\r\n");
}

// The name stays as given; only its notices leave its control bytes out.
TEST_F(SaveTest, ControlBytesOfTheNameStayOffTheScreen) {
  struct Row {
    const char* what;
    std::string name;
    std::string expected_status;
  };
  const std::string saved = " でセーブしました。 引き続き入力ができます。";
  const std::string not_saved = " にセーブできません。テキストは残っています。";
  // Only the control bytes go, not what follows them: from "e", ESC, "[31mf", DEL, ".txt" the
  // notice keeps "e[31mf.txt".
  for (const Row& row : {
           Row{"carriage return", "xyz\rQ.txt", "  文書は xyzQ.txt" + saved},
           Row{"line feed", "ab\ncd.txt", "  文書は abcd.txt" + saved},
           Row{"escape sequence", "e\x1b[31mf\x7f.txt", "  文書は e[31mf.txt" + saved},
           Row{"backspace and tab, not saved", "nodir/\b\tx.txt", "  nodir/x.txt" + not_saved},
       }) {
    SCOPED_TRACE(row.what);
    // Row 25 gets text of its own, so that a raw line feed on row 24, which would carry the notice
    // down a row, shows up as a change.
    screen.MoveCursor(1, 25);
    screen.Write("\x1b[7m mode line\x1b[m");
    screen.MoveCursor(1, 3);
    const std::string mode_line = screen.RowBytes(25);
    UseName(row.name);
    Type("ABC\n");
    Save(2);
    EXPECT_EQ(screen.RowBytes(24), row.expected_status);
    EXPECT_EQ(screen.RowBytes(25), mode_line);
    EXPECT_EQ(t.save.SaveFileName, row.name);
    t.text.Clear();
  }
  // The files on disk do carry the control bytes in their names.
  EXPECT_EQ(dos.ReadFile("xyz\rQ.txt"), "ABC\r\n");
  EXPECT_EQ(dos.ReadFile("ab\ncd.txt"), "ABC\r\n");
}

}  // namespace
}  // namespace teno::testing
