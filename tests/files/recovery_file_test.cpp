// SPDX-License-Identifier: LGPL-2.1-or-later
#include "files/recovery_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/fake_platform.h"

namespace teno::testing {
namespace {

namespace fs = std::filesystem;

// The names in a folder, sorted; none when it does not exist.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // With an error code the iterator reports a missing folder instead of throwing, and the loop
  // then ends before its first step with an empty list.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    names.push_back(entry->path().filename().string());
  }
  // A directory is listed in no fixed order, so the names are sorted to make them comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// Runs the whole program on key strings that end in Escape and looks at where the unsaved text
// went. The home folder already holds a memo.txt, and TENOTXT names a save file, so a test can
// tell a recovery file from a write to the save file. File names follow the fake clock, which
// stands at 2026-05-12 13:45:00 and gives 20260512-134500.txt.
class EscapeTest : public ::testing::Test {
 protected:
  EscapeTest() {
    system.environment["HOME"] = system.PathOf("home");
    system.WriteFile("home/memo.txt", "kept\r\n");
    system.environment["TENOTXT"] = "memo.txt";
  }

  FakeSystem& system = run.platform.system;
  TenoRun run;
};

TEST_F(EscapeTest, UnsavedTextGoesToAFileNamedByTheTimeAndTheSaveFileStaysAlone) {
  system.environment["XDG_STATE_HOME"] = system.PathOf("state");
  // Digits are the dots of a cell and Enter completes it, so two cells are typed and left unsaved
  // before Escape ends the run.
  const RunResult result = run.Run({}, "16\r1\r\x1b");  // ｶｱ
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(system.ReadFile("home/memo.txt"), "kept\r\n");
  EXPECT_FALSE(system.ReadFile("memo.txt"));
  // As a save writes it: Shift-JIS, CR LF, every line ended.
  EXPECT_EQ(system.ReadFile("state/teno/20260512-134500.txt"), "\xB6\xB1\r\n");
  EXPECT_EQ(run.platform.Note(), "teno: the text that was not saved is kept in " +
                                     system.PathOf("state/teno/20260512-134500.txt"));
  struct stat status;
  // The folder is made by the program, and its mode must give access to its owner alone, since it
  // holds private text.
  ASSERT_EQ(stat(system.PathOf("state/teno").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(EscapeTest, TheRecoveryFileIsInTheSaveFilesEncoding) {
  system.environment["XDG_STATE_HOME"] = system.PathOf("state");
  system.environment["XDG_CONFIG_HOME"] = system.PathOf("config");
  // The settings file is written before the run because the program reads it while starting. UTF-8
  // and LF must then apply to the recovery file just as they do to a save.
  system.WriteFile("config/teno/teno.conf", "encoding = utf-8\nline-ends = lf\n");
  run.Run({}, "16\r1\r\x1b");
  // ｶｱ in UTF-8.
  EXPECT_EQ(system.ReadFile("state/teno/20260512-134500.txt"), "\xEF\xBD\xB6\xEF\xBD\xB1\n");
}

TEST_F(EscapeTest, NothingIsKeptWhenEverythingWasSaved) {
  system.environment["XDG_STATE_HOME"] = system.PathOf("state");
  // The first run ends with an empty pad. The second types one cell and saves it with two dots and
  // a blank cell before Escape, so nothing is unsaved.
  for (const char* keys : {"\x1b", "16\r..\r\x1b"}) {
    SCOPED_TRACE(keys);
    // Escape ends a program, so each key string gets one of its own.
    TenoRun fresh;
    fresh.platform.system.environment = system.environment;
    fresh.Run({}, keys);
    EXPECT_TRUE(NamesIn(fresh.platform.system.PathOf("state")).empty());
    EXPECT_EQ(fresh.platform.Note(), "");
  }
}

TEST_F(EscapeTest, TheFoldersInTurn) {
  struct Row {
    const char* name;
    std::vector<std::pair<std::string, std::string>> environment;  // "" unsets
    std::vector<std::string> blocked;                              // files in the way of a folder
    std::string folder;  // where the file goes, "" for nowhere
    std::string prefix;
  };
  // The rows go down the order of preference by making the earlier choices fail. The program's own
  // teno folder needs no prefix, while in TMPDIR and the home folder, which other files share, the
  // name starts with "teno-".
  const std::vector<Row> rows = {
      {"the XDG state folder", {{"XDG_STATE_HOME", "state"}}, {}, "state/teno", ""},
      {"a relative XDG path is ignored",
       {{"XDG_STATE_HOME", "relative"}},
       {},
       "home/.local/state/teno",
       ""},
      {"else the home folder's", {}, {}, "home/.local/state/teno", ""},
      {"then TMPDIR", {{"TMPDIR", "tmp"}}, {"home/.local/state"}, "tmp", "teno-"},
      {"then the home folder itself",
       {{"TMPDIR", "missing/tmp"}},
       {"home/.local"},
       "home",
       "teno-"},
      {"nowhere", {{"TMPDIR", ""}, {"HOME", ""}}, {}, "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TenoRun fresh;
    FakeSystem& dos = fresh.platform.system;
    dos.environment["HOME"] = dos.PathOf("home");
    fs::create_directories(dos.PathOf("home"));
    fs::create_directories(dos.PathOf("tmp"));
    for (const auto& [name, value] : row.environment) {
      if (value.empty()) {
        // Both variables are erased in the last row, HOME included although it was set above,
        // which leaves no folder to try.
        dos.environment.erase(name);
      } else {
        // "relative" stays as it is; every other folder is inside the test's.
        dos.environment[name] = value == "relative" ? value : dos.PathOf(value);
      }
    }
    // A regular file with the name of a needed folder makes creating that folder fail.
    // "home/.local/state" as a file rules out state/teno and leads on to TMPDIR.
    for (const std::string& file : row.blocked) dos.WriteFile(file, "");
    fresh.Run({}, "1\r\x1b");
    if (row.folder.empty()) {
      EXPECT_EQ(fresh.platform.Note(),
                "teno: the text that was not saved could not be kept anywhere");
      continue;
    }
    const std::string name = row.prefix + "20260512-134500.txt";
    EXPECT_EQ(dos.ReadFile(row.folder + "/" + name), "\xB1\r\n");
    EXPECT_EQ(fresh.platform.Note(), "teno: the text that was not saved is kept in " +
                                         dos.PathOf(row.folder + "/" + name));
  }
}

// A taken name is passed over and a number added, starting at 2. Here the plain name is a file and
// -2 is a link, so the text goes to -3.
TEST_F(EscapeTest, AFileThatIsThereAlreadyIsNeverTouched) {
  system.environment["XDG_STATE_HOME"] = system.PathOf("state");
  system.WriteFile("state/teno/20260512-134500.txt", "someone else's\n");
  // A link where the next name would be, pointing at a file it must not write.
  fs::create_symlink(system.PathOf("target"), system.PathOf("state/teno/20260512-134500-2.txt"));
  run.Run({}, "1\r\x1b");
  EXPECT_EQ(system.ReadFile("state/teno/20260512-134500.txt"), "someone else's\n");
  // The link points at nothing, so opening it for writing in the usual way would create the
  // target. Its absence shows that the link was not followed.
  EXPECT_FALSE(system.ReadFile("target"));
  EXPECT_EQ(system.ReadFile("state/teno/20260512-134500-3.txt"), "\xB1\r\n");
}

TEST_F(EscapeTest, ANameBeingTypedIsNoText) {
  system.environment["XDG_STATE_HOME"] = system.PathOf("state");
  // The second and third Enter are blank cells that end lines; the name entry can open only after
  // a line end.
  run.Run({}, "1\r\r\r");
  ASSERT_EQ(run.teno.text.view(), "\xB1\n\n");
  // "..-" opens the entry, and the cell after it is echoed to the pad. Escape during the entry
  // must keep the two lines without that echo.
  run.Continue("..-1\r\x1b");
  EXPECT_EQ(system.ReadFile("state/teno/20260512-134500.txt"), "\xB1\r\n\r\n");
}

}  // namespace
}  // namespace teno::testing
