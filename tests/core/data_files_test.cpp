// SPDX-License-Identifier: LGPL-2.1-or-later
#include "core/data_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dict/dictionary.h"
#include "harness/fake_platform.h"

namespace teno::testing {
namespace {

namespace fs = std::filesystem;

// The program is <dir>/teno; the home folder is <dir>/home.
class DataFilesTest : public ::testing::Test {
 protected:
  // HOME points below the fake's own directory, so lookups in the user's folder stay inside the
  // test's files. The folder itself does not exist until Put or create_directories makes it.
  DataFilesTest() { dos.environment["HOME"] = dos.PathOf("home"); }

  // Writes `text` into a file at `relative`, making its folders.
  void Put(const std::string& relative, const std::string& text) {
    fs::create_directories(fs::path(dos.PathOf(relative)).parent_path());
    dos.WriteFile(relative, text);
  }

  TenoRun run;
  // Both references point into `run`, which has to stay declared above them: members are
  // initialised in order of declaration.
  Teno& t = run.teno;
  FakeSystem& dos = run.platform.system;
};

// XDG_CONFIG_HOME counts only when it is an absolute path; set but empty, or relative, it gives
// way to HOME with .config added. A relative HOME is refused too, and with neither usable the
// folder is the empty string.
TEST_F(DataFilesTest, TheUsersFolderFollowsXdgConfigHomeThenHome) {
  struct Case {
    const char* name;
    const char* xdg;   // nullptr: not set
    const char* home;  // nullptr: not set
    std::string folder;
  };
  const Case cases[] = {
      {"home only", nullptr, "/home/me", "/home/me/.config/teno"},
      {"xdg wins", "/xdg", "/home/me", "/xdg/teno"},
      {"empty xdg", "", "/home/me", "/home/me/.config/teno"},
      {"relative xdg is ignored", "conf", "/home/me", "/home/me/.config/teno"},
      {"neither", nullptr, nullptr, ""},
      {"relative home", nullptr, "me", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the HOME set by the constructor as well as the previous row's values; without this the
    // "neither" row would still find a home folder.
    dos.environment.clear();
    if (c.xdg != nullptr) dos.environment["XDG_CONFIG_HOME"] = c.xdg;
    if (c.home != nullptr) dos.environment["HOME"] = c.home;
    EXPECT_EQ(UserDataFolder(dos), c.folder);
  }
}

// The name in the user's folder matches in any letter case, and the path returned has the spelling
// found on disk. A folder of that name is no match. The fallback beside the program is returned
// even though no teno.tbl was written there, so a returned path need not exist.
TEST_F(DataFilesTest, AUsersFileComesBeforeTheOneBesideTheProgram) {
  struct Case {
    const char* name;
    std::string users_file;  // relative to the home folder; empty: none
    bool is_folder;
    std::string expected;  // relative to <dir>
  };
  const Case cases[] = {
      {"no user file", "", false, "teno.tbl"},
      {"user file", ".config/teno/teno.tbl", false, "home/.config/teno/teno.tbl"},
      {"other case", ".config/teno/TENO.TBL", false, "home/.config/teno/TENO.TBL"},
      {"a folder of that name", ".config/teno/teno.tbl", true, "teno.tbl"},
      {"another program's file", ".config/teno/other.tbl", false, "teno.tbl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one directory. A TENO.TBL left by the "other case" row would be found again
    // by the rows after it, and a teno.tbl file would stand in the way of the folder of that name.
    fs::remove_all(dos.PathOf("home"));
    if (c.is_folder) {
      fs::create_directories(dos.PathOf("home/" + c.users_file));
    } else if (!c.users_file.empty()) {
      Put("home/" + c.users_file, "MINE\r\n");
    }
    // Set by hand because this test never calls Run, which is what fills in ProgramPath at
    // start-up.
    t.ProgramPath = dos.ProgramPath();
    EXPECT_EQ(DataFilePath(t, ".tbl"), dos.PathOf(c.expected));
  }
}

// The program is <dir>/bin/teno here, as installed: the user's folder, then
// bin/, then share/teno/.
TEST_F(DataFilesTest, TheInstalledDataFolderComesLast) {
  struct Case {
    const char* name;
    std::vector<std::string> files;  // relative to <dir>
    std::string expected;            // relative to <dir>
  };
  const Case cases[] = {
      {"installed only", {"share/teno/teno.tbl"}, "share/teno/teno.tbl"},
      {"installed, other case", {"share/teno/TENO.TBL"}, "share/teno/TENO.TBL"},
      {"beside the program wins", {"bin/teno.tbl", "share/teno/teno.tbl"}, "bin/teno.tbl"},
      {"the user's wins",
       {"home/.config/teno/teno.tbl", "bin/teno.tbl", "share/teno/teno.tbl"},
       "home/.config/teno/teno.tbl"},
      {"none: beside the program", {}, "bin/teno.tbl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* folder : {"home", "bin", "share"}) fs::remove_all(dos.PathOf(folder));
    // bin/ is made even for the row without files, where the result is still the path in bin/ and
    // not the one in share/teno/.
    fs::create_directories(dos.PathOf("bin"));
    for (const std::string& file : c.files) Put(file, "MINE\r\n");
    t.ProgramPath = dos.PathOf("bin/teno");
    EXPECT_EQ(DataFilePath(t, ".tbl"), dos.PathOf(c.expected));
  }
}

// The suffix is joined to the program's file name without its extension: teno.exe with "8.dic"
// gives teno8.dic. Each suffix is looked up separately, so the tenomy.dic in the user's folder
// moves that one path there and leaves the others beside the program.
TEST_F(DataFilesTest, EveryPathIsNamedAfterTheProgram) {
  Put("home/.config/teno/tenomy.dic", "");
  t.ProgramPath = "/opt/teno/teno.exe";
  EXPECT_EQ(DataFilePath(t, ".dic"), "/opt/teno/teno.dic");
  EXPECT_EQ(DataFilePath(t, "8.dic"), "/opt/teno/teno8.dic");
  EXPECT_EQ(DataFilePath(t, ".nam"), "/opt/teno/teno.nam");
  EXPECT_EQ(DataFilePath(t, "my.dic"), dos.PathOf("home/.config/teno/tenomy.dic"));
  // The only dot here belongs to the folder; cutting at the last dot of the whole path would give
  // /opt/teno.tbl.
  t.ProgramPath = "/opt/teno.d/kaku";
  EXPECT_EQ(DataFilePath(t, ".tbl"), "/opt/teno.d/kaku.tbl");
}

// Start-up alone settles the paths, with no key typed. Just the name script has a file in the
// user's folder, so it alone leads there, in its upper-case spelling.
TEST_F(DataFilesTest, StartUpMakesTheFourPaths) {
  Put("home/.config/teno/TENO.NAM", "");
  run.Run({}, "");
  EXPECT_EQ(t.ProgramPath, dos.PathOf("teno"));
  EXPECT_EQ(t.DictionaryPath, dos.PathOf("teno.dic"));
  EXPECT_EQ(t.PhraseTablePath, dos.PathOf("teno.tbl"));
  EXPECT_EQ(t.NameScriptPath, dos.PathOf("home/.config/teno/TENO.NAM"));
  EXPECT_EQ(t.UserDictionaryPath, dos.PathOf("tenomy.dic"));
}

TEST_F(DataFilesTest, ThePhraseComesFromTheUsersTable) {
  dos.WriteFile("teno.tbl", "BESIDE\r\n");
  Put("home/.config/teno/Teno.Tbl", "MINE\r\n");
  run.Run({}, ".1");
  // The line end of the table row is not part of the phrase.
  EXPECT_EQ(t.text, "MINE");
  // This is the whole log, so it begins with the start-up cues that CuesAfterStartup would leave
  // out.
  EXPECT_EQ(run.platform.beeper.CueLog(), "T01 T31 T24 T56");
}

// The user's own six-dot dictionary does not hide the kan-tenji one beside
// the program, nor the other way round.
TEST_F(DataFilesTest, EachDictionaryIsFoundOnItsOwn) {
  Put("home/.config/teno/TENO.DIC", "A漢\r\n");
  dos.WriteFile("teno8.dic", "B字\r\n");
  // `.9` loads the six-dot dictionary from the user's folder, then `...7` swaps in the kan-tenji
  // one from beside the program. The text checked at the end is therefore that of the second file.
  run.Run({}, ".9...7");
  EXPECT_EQ(DictionaryFileOf(t, 6), dos.PathOf("home/.config/teno/TENO.DIC"));
  EXPECT_EQ(DictionaryFileOf(t, 8), dos.PathOf("teno8.dic"));
  EXPECT_EQ(t.dict.DictText.view(), "B字 ");
}

}  // namespace
}  // namespace teno::testing
