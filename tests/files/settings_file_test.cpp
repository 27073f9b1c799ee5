// SPDX-License-Identifier: LGPL-2.1-or-later
#include "files/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "harness/fake_platform.h"

namespace teno::testing {
namespace {

// Checks how settings text becomes a UserSettings, first through the parser alone and then in
// whole program runs. Parse hands a string to ParseSettings with a new FakeSystem, while
// SettingsRun puts a teno.conf into the fake system's config folder, where ReadSettingsFile and
// the program's start find it. Values and complaints come back side by side: a line not understood
// goes into Problems, its number into ProblemLines, and the lines after it are still read. U8
// copies a u8 literal byte by byte, so the text is UTF-8 whatever encoding ordinary literals have.
std::string U8(std::u8string_view text) { return {text.begin(), text.end()}; }

// The new FakeSystem in each call keeps codeset and environment from passing from one case to the
// next. The file name given here is the one that problem messages start with.
UserSettings Parse(std::string_view text, std::string codeset = "UTF-8") {
  FakeSystem dos;
  dos.name_codeset = std::move(codeset);
  return ParseSettings(text, "teno.conf", dos);
}

TEST(SettingsFile, EveryKeySetsItsField) {
  struct Case {
    std::string line;
    // A predicate, because the fields differ in type and one expected value could not serve them
    // all.
    std::function<bool(const UserSettings&)> holds;
  };
  // Switches without a leading "/" or "-" get a "/", so "m3Z2" becomes "/m3Z2" while "-g2" stays.
  // Spaces, tabs and a closing CR around key and value fall away, as in the volume line that gives
  // 35.
  const Case cases[] = {
      {"switches = /z1d6", [](const UserSettings& s) { return s.Switches == "/z1d6"; }},
      {"switches = m3Z2", [](const UserSettings& s) { return s.Switches == "/m3Z2"; }},
      {"switches = -g2", [](const UserSettings& s) { return s.Switches == "-g2"; }},
      {U8(u8"save-file = メモ.txt"),
       [](const UserSettings& s) { return s.SaveFile == U8(u8"メモ.txt"); }},
      {"encoding = utf-8", [](const UserSettings& s) { return s.Encoding == TextEncoding::kUtf8; }},
      {"encoding = shift-jis",
       [](const UserSettings& s) { return s.Encoding == TextEncoding::kShiftJis; }},
      {"line-ends = lf", [](const UserSettings& s) { return s.SaveLineEnds == LineEnds::kLf; }},
      {"line-ends=crlf", [](const UserSettings& s) { return s.SaveLineEnds == LineEnds::kCrLf; }},
      {"sound = alsa:plughw:1", [](const UserSettings& s) { return s.Sound == "alsa:plughw:1"; }},
      {"volume = 0", [](const UserSettings& s) { return s.Volume == 0; }},
      {"\tvolume\t=  35 \r", [](const UserSettings& s) { return s.Volume == 35; }},
      {"volume = 100", [](const UserSettings& s) { return s.Volume == 100; }},
      {"read-aloud-ms = 1500", [](const UserSettings& s) { return s.ReadAloudMs == 1500; }},
      {"esc-wait-ms = 300", [](const UserSettings& s) { return s.EscWaitMs == 300; }},
      {"data-encoding = utf-8",
       [](const UserSettings& s) { return s.DataEncoding == TextEncoding::kUtf8; }},
      {"braille = off", [](const UserSettings& s) { return !s.Braille; }},
      {"braille = on", [](const UserSettings& s) { return s.Braille; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const UserSettings settings = Parse(c.line);
    EXPECT_TRUE(c.holds(settings));
    // The streamed part runs only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(settings.Problems.empty()) << settings.Problems.front();
  }
}

TEST(SettingsFile, ALineNotUnderstoodKeepsTheDefaultAndIsNamed) {
  struct Case {
    std::string line;
    // A part of the message is enough, since the check searches for it; the longer entries pin
    // down the file name and line number too.
    std::string problem;
  };
  // Keywords are matched by case, so "CRLF" fails where "crlf" passes, and a number must fill the
  // whole value, so "5 0" is refused and not read as 5.
  const Case cases[] = {
      {"volume = 101",
       "teno: teno.conf:2: volume takes a number from 0 to 100, not \"101\"; "
       "the default is used"},
      {"volume = -1", "volume takes"},
      {"volume = loud", "volume takes"},
      {"volume = 5 0", "volume takes"},
      {"read-aloud-ms = 50", "read-aloud-ms takes"},
      {"esc-wait-ms = 99999999999", "esc-wait-ms takes"},
      {"encoding = euc-jp", "encoding takes shift-jis or utf-8, not \"euc-jp\""},
      {"line-ends = CRLF", "line-ends takes"},
      {"data-encoding =", "data-encoding takes"},
      {"braille = yes", "braille takes on or off, not \"yes\""},
      {"switches = /z", "switches takes"},
      {"switches = /q1", "switches takes"},
      {"save-file =", "save-file takes"},
      {"volum = 5", "teno: teno.conf:2: no setting is called \"volum\""},
      {"just words", "teno: teno.conf:2: no \"key = value\" here"},
      {"sound = \xFF", "teno: teno.conf:2: the line is not UTF-8 text"},
      {"save-file = " + std::string(5000, 'a'), "longer than 4096 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const UserSettings settings = Parse("# a comment\n" + c.line + "\n\nvolume = 40\n");
    ASSERT_EQ(settings.Problems.size(), 1u);
    EXPECT_NE(settings.Problems[0].find(c.problem), std::string::npos) << settings.Problems[0];
    EXPECT_EQ(settings.ProblemLines, std::vector<int>{2});
    // The lines around it still count; the bad one keeps its default.
    EXPECT_EQ(settings.Volume, 40);
    EXPECT_EQ(settings.Encoding, TextEncoding::kShiftJis);
    EXPECT_EQ(settings.ReadAloudMs, 500);
    // This setting has no default number: it stays unset until a good line gives one.
    EXPECT_FALSE(settings.EscWaitMs);
  }
}

TEST(SettingsFile, CommentsBlankLinesAndTheMarkAreNoSettings) {
  // If the byte order mark were left in place, the first line would not begin with "#" and would
  // end up in Problems. Were the comments read as settings, volume would be 3 and sound "none".
  const UserSettings settings =
      Parse(std::string(kUtf8ByteOrderMark) + "# volume = 3\n\n   \n  # sound = none\r\n");
  EXPECT_TRUE(settings.Problems.empty());
  EXPECT_EQ(settings.Volume, 100);
  EXPECT_FALSE(settings.Sound);
}

TEST(SettingsFile, ASaveFileNameIsKeptInTheLocalesEncoding) {
  // With an empty codeset the UTF-8 bytes stay as they are; with ISO-8859-1 the two bytes of é
  // become the single byte E9.
  EXPECT_EQ(Parse(U8(u8"save-file = メモ.txt"), "").SaveFile, U8(u8"メモ.txt"));
  EXPECT_EQ(Parse(U8(u8"save-file = caf\u00E9.txt"), "ISO-8859-1").SaveFile, "caf\xE9.txt");
  FakeSystem dos;
  dos.environment["HOME"] = "/home/me";
  EXPECT_EQ(ParseSettings("save-file = ~/memo.txt", "teno.conf", dos).SaveFile,
            "/home/me/memo.txt");
  // A tilde stands for HOME only at the start of the name.
  EXPECT_EQ(ParseSettings("save-file = a~/memo.txt", "teno.conf", dos).SaveFile, "a~/memo.txt");
}

class SettingsRun : public ::testing::Test {
 protected:
  SettingsRun() {
    // This only names the folder. WriteSettings creates it, so a test that does not call it runs
    // without a settings file.
    run.platform.system.environment["XDG_CONFIG_HOME"] = run.platform.system.PathOf("config");
  }
  void WriteSettings(std::string_view text) {
    std::filesystem::create_directories(run.platform.system.PathOf("config/teno"));
    run.platform.system.WriteFile("config/teno/teno.conf", text);
  }
  TenoRun run;
};

TEST_F(SettingsRun, TheFileIsFoundInTheConfigFolderOrUnderHome) {
  WriteSettings("volume = 30\n");
  EXPECT_EQ(ReadSettingsFile(run.platform.system).Volume, 30);
  // With this variable gone the search turns to .config under HOME. The values 30, 100 and 60
  // differ, so each shows which file, if any, was read.
  run.platform.system.environment.erase("XDG_CONFIG_HOME");
  run.platform.system.environment["HOME"] = run.platform.system.PathOf("home");
  EXPECT_EQ(ReadSettingsFile(run.platform.system).Volume, 100);  // no file there
  std::filesystem::create_directories(run.platform.system.PathOf("home/.config/teno"));
  run.platform.system.WriteFile("home/.config/teno/teno.conf", "volume = 60\n");
  EXPECT_EQ(ReadSettingsFile(run.platform.system).Volume, 60);
}

TEST_F(SettingsRun, TheSwitchesComeBeforeTheCommandLinesWhichWin) {
  WriteSettings("switches = /z1g2\n");
  run.Run({}, "");
  EXPECT_EQ(run.teno.settings.WidthKana, WidthKana::kFullHiragana);
  ;
  EXPECT_EQ(run.teno.settings.LetterSet, LetterSet::kForeignTwo);
  ;
  // The second start gets a TenoRun of its own, so nothing the first one set can pass for a result
  // here.
  TenoRun again;
  again.platform.system.environment = run.platform.system.environment;
  std::filesystem::create_directories(again.platform.system.PathOf("config/teno"));
  again.platform.system.WriteFile("config/teno/teno.conf", "switches = /z1g2\n");
  // The copied environment still names the first run's folder, so this has to come after the copy.
  again.platform.system.environment["XDG_CONFIG_HOME"] = again.platform.system.PathOf("config");
  // The command line changes only z: /z2 replaces the z1 of the file, while g2, which it does not
  // mention, holds.
  again.Run({"/z2"}, "");
  EXPECT_EQ(again.teno.settings.WidthKana, WidthKana::kFullKatakana);
  ;
  EXPECT_EQ(again.teno.settings.LetterSet, LetterSet::kForeignTwo);
  ;
}

TEST_F(SettingsRun, ASaveFileNameStandsInForTenotxt) {
  WriteSettings("save-file = conf.txt\n");
  // "1" and CR put ｱ into the pad, and two dots with CR save it.
  run.Run({}, "1\r..\r");
  EXPECT_EQ(run.platform.system.ReadFile("conf.txt"), "ｱ\r\n");
  TenoRun env;
  env.platform.system.environment["TENOTXT"] = "env.txt";
  // The first run's folder is used again, so save-file = conf.txt is in force here too and env.txt
  // shows that TENOTXT wins.
  env.platform.system.environment["XDG_CONFIG_HOME"] = run.platform.system.PathOf("config");
  env.Run({}, "1\r..\r");
  EXPECT_EQ(env.platform.system.ReadFile("env.txt"), "ｱ\r\n");
}

TEST_F(SettingsRun, BadLinesAreShownOnceAtStartAndNamedOnStderr) {
  WriteSettings("volume = 500\nencoding = utf-8\ncolour = red\n");
  const RunResult result = run.Run({}, "");
  EXPECT_FALSE(result.exited);
  // T03 is what the bad lines add: a start without them gives "T01 T31". It sounds once for both
  // lines.
  EXPECT_EQ(run.platform.beeper.CueLog(), "T01 T03 T31");
  EXPECT_EQ(run.platform.screen.RowBytes(24),
            "              設定ファイル teno.conf に不正な値 行 1 3");
  const std::string& note = run.platform.Note();
  EXPECT_NE(note.find("teno.conf:1: volume takes"), std::string::npos) << note;
  EXPECT_NE(note.find("teno.conf:3: no setting is called \"colour\""), std::string::npos) << note;
  // The good line between them holds.
  EXPECT_EQ(run.teno.user_settings.Encoding, TextEncoding::kUtf8);
}

TEST_F(SettingsRun, AFileThatCannotBeReadIsNamedAndTheDefaultsKept) {
  // A folder in the file's place makes reading fail even for root, which missing read permission
  // would not.
  std::filesystem::create_directories(run.platform.system.PathOf("config/teno/teno.conf"));
  run.Run({}, "");
  EXPECT_EQ(run.platform.beeper.CueLog(), "T01 T03 T31");
  // No line numbers follow here, since no line was read.
  EXPECT_EQ(run.platform.screen.RowBytes(24), "              設定ファイル teno.conf に不正な値");
  EXPECT_NE(run.platform.Note().find("teno.conf: Is a directory"), std::string::npos)
      << run.platform.Note();
}

// A missing file is no fault, unlike one that cannot be read: no T03 and nothing on stderr.
TEST_F(SettingsRun, NoFileIsAllDefaultsAndNoMessage) {
  run.Run({}, "");
  EXPECT_EQ(run.platform.beeper.CueLog(), "T01 T31");
  EXPECT_TRUE(run.platform.Note().empty());
  EXPECT_EQ(run.teno.user_settings.Volume, 100);
}

}  // namespace
}  // namespace teno::testing
