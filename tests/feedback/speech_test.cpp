// SPDX-License-Identifier: LGPL-2.1-or-later
#include "feedback/speech.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/fake_platform.h"

namespace teno::testing {
namespace {

namespace fs = std::filesystem;

// A vdctrl in `folder` that adds its argument vector to the file "ran", one
// word a line.
void InstallVdctrlIn(FakeSystem& system, const std::string& folder) {
  const std::string name = folder + "/vdctrl";
  // The script appends, so several runs leave their records in order. $0 comes first and tells
  // which copy ran, then each argument: a switch with key 3 leaves the path and below it sw1off.
  system.WriteFile(name,
                   "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" >>'" + system.PathOf("ran") + "'\n");
  // Without the execute bit the search passes the file over, as OnlyAnExecutableRegularFileCounts
  // shows.
  fs::permissions(system.PathOf(name), fs::perms::owner_all);
}

class SpeechTest : public ::testing::Test {
 protected:
  SpeechTest() {
    // The hook copies row 24 while the started program is being waited for, so a test can tell
    // what was on the screen during the run. If nothing is started, status_at_run keeps its
    // initial text.
    dos.SetAboutToBlock([this] { status_at_run = screen.RowBytes(24); });
  }

  void InstallVdctrl(const std::string& folder) { InstallVdctrlIn(dos, folder); }

  // The ticks of the search, T02 for each directory examined, then `rest`.
  static std::string Ticks(size_t count, const std::string& rest) {
    std::string cues;
    // Each tick brings its own trailing space, so Ticks(2, "T19") gives "T02 T02 T19".
    for (size_t i = 0; i < count; ++i) cues += "T02 ";
    return cues + rest;
  }

  void Switch(const std::string& path, int key) {
    dos.environment["PATH"] = path;
    run.Call([&] { SwitchSpeech(run.teno, key); });
  }

  std::string Ran() const { return dos.ReadFile("ran").value_or(""); }

  TenoRun run;
  // The references point into run, so run has to be declared before them: members are initialised
  // in the order of declaration.
  FakeSystem& dos = run.platform.system;
  Pc98Screen& screen = run.platform.screen;
  std::string status_at_run = "(not run)";
};

TEST_F(SpeechTest, TheFirstDirectoryOnThePathThatHoldsVdctrlRunsItWithTheSwitchWord) {
  struct Case {
    int key;
    const char* word;
    const char* message;
    // True where the message already stands on row 24 while vdctrl runs. With key 4 it appears
    // only after the run.
    bool shown_before_run;
  } cases[] = {
      {'1', "sw12off", "キーエコー  オフ", true},
      {'2', "sw12on", "キーエコー  オン", true},
      {'3', "sw1off", "ボイス  オフ", true},
      {'4', "sw1on", "ボイス  オン", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    TenoRun fresh;
    FakeSystem& system = fresh.platform.system;
    std::string status_then;
    system.SetAboutToBlock([&] { status_then = fresh.platform.screen.RowBytes(24); });
    InstallVdctrlIn(system, "VD");
    // A second vdctrl behind the first. BIN and VD cost one tick each and the search ends at VD,
    // so a third tick would show that LATER was examined too.
    InstallVdctrlIn(system, "LATER");
    // A:\BIN;C:\VD as a Linux path.
    const std::string path =
        system.PathOf("BIN") + ":" + system.PathOf("VD") + ":" + system.PathOf("LATER");
    system.environment["PATH"] = path;
    fresh.Call([&] { SwitchSpeech(fresh.teno, c.key); });

    EXPECT_EQ(fresh.platform.beeper.CueLog(), Ticks(2, "T19"));
    EXPECT_EQ(system.ReadFile("ran").value_or(""),
              system.PathOf("VD/vdctrl") + "\n" + c.word + "\n");
    EXPECT_EQ(status_then.find(c.message) != std::string::npos, c.shown_before_run);
    EXPECT_NE(fresh.platform.screen.RowBytes(24).find(c.message), std::string::npos);
  }
}

TEST_F(SpeechTest, ATrailingSeparatorEndsTheLastEntry) {
  InstallVdctrl("VD");
  const std::string path = dos.PathOf("VD") + ":";
  // The match is in the first entry, so the search stops after one tick and what follows the colon
  // is not examined.
  Switch(path, '3');
  EXPECT_EQ(run.platform.beeper.CueLog(), Ticks(1, "T19"));
  EXPECT_EQ(Ran(), dos.PathOf("VD/vdctrl") + "\nsw1off\n");
}

TEST_F(SpeechTest, OnlyAnExecutableRegularFileCounts) {
  dos.WriteFile("PLAIN/vdctrl", "#!/bin/sh\ntouch '" + dos.PathOf("plain-ran") + "'\n");
  // A directory usually has its execute bit set, so a test of that bit alone would accept this
  // one. The file type has to be looked at as well.
  fs::create_directories(dos.PathOf("FOLDER/vdctrl"));
  InstallVdctrl("VD");
  Switch(dos.PathOf("PLAIN") + ":" + dos.PathOf("FOLDER") + ":" + dos.PathOf("VD"), '1');
  EXPECT_EQ(Ran(), dos.PathOf("VD/vdctrl") + "\nsw12off\n");
  EXPECT_FALSE(dos.ReadFile("plain-ran"));
}

TEST_F(SpeechTest, NoCharacterOfThePathIsInterpreted) {
  // All of these characters are legal in a Linux file name. A colon is left out because it would
  // split the PATH entry, a slash because it would split the folder name.
  const std::string folder = "a b;$(touch pwned)`touch pwned2`|&*?'\"\\";
  InstallVdctrl(folder);
  Switch(dos.PathOf(folder), '2');
  EXPECT_EQ(Ran(), dos.PathOf(folder + "/vdctrl") + "\nsw12on\n");
  EXPECT_FALSE(dos.ReadFile("pwned"));
  EXPECT_FALSE(dos.ReadFile("pwned2"));
  // A shell would run touch in its current folder, which could be the test's own, so that one is
  // looked at too.
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(SpeechTest, FoundNowhere) {
  struct Case {
    const char* name;
    std::string path;
    size_t directories;
  } cases[] = {
      {"no vdctrl on the path", dos.PathOf("BIN") + ":" + dos.PathOf("VD"), 2},
      {"an empty path tries the root directory only", "", 1},
      {"empty entries are directories too", "::", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one platform. Without the reset, message number 26 from the case before
    // could satisfy the check below, and the old cues would spoil the log.
    run.platform.beeper.Clear();
    run.teno.MessageNumber = 0;
    Switch(c.path, '3');
    // The PATH, then the two folders beside the program.
    EXPECT_EQ(run.platform.beeper.CueLog(), Ticks(c.directories + 2, "T67 T03"));
    EXPECT_EQ(run.teno.MessageNumber, 26);
    EXPECT_NE(screen.RowBytes(24).find("ＥＲＲＯＲ"), std::string::npos);
    EXPECT_EQ(status_at_run, "(not run)");
  }
}

TEST_F(SpeechTest, AProgramThatCannotStartCountsAsNotFound) {
  // Executable, but its interpreter is missing: the next directory is tried.
  dos.WriteFile("VD/vdctrl", "#!/no/such/interpreter\n");
  // With the execute bit set the file passes as a candidate, and the failure comes only when it is
  // started.
  fs::permissions(dos.PathOf("VD/vdctrl"), fs::perms::owner_all);
  const std::string path = dos.PathOf("VD") + ":" + dos.PathOf("BIN");
  Switch(path, '3');
  EXPECT_EQ(run.platform.beeper.CueLog(), Ticks(2 + 2, "T67 T03"));
  EXPECT_EQ(run.teno.MessageNumber, 26);
}

TEST_F(SpeechTest, AScriptWithoutAnInterpreterLineRunsWithTheShell) {
  // With no #! line the kernel refuses to execute the file, and it runs only if it is handed to a
  // shell. This script records $1 alone, so the expected record has no path line.
  dos.WriteFile("VD/vdctrl", "printf '%s\\n' \"$1\" >>'" + dos.PathOf("ran") + "'\n");
  fs::permissions(dos.PathOf("VD/vdctrl"), fs::perms::owner_all);
  Switch(dos.PathOf("VD"), '3');
  EXPECT_EQ(run.platform.beeper.CueLog(), Ticks(1, "T19"));
  EXPECT_EQ(Ran(), "sw1off\n");
}

// Slow: the program is ended only at the time limit.
TEST_F(SpeechTest, AProgramThatNeverEndsIsEndedAtTheTimeLimitAndCountsAsFailed) {
  // exec puts sleep in the place of the shell under the same process number, so the number in pid
  // belongs to the process that has to be gone at the end.
  dos.WriteFile("VD/vdctrl", "#!/bin/sh\necho $$ > '" + dos.PathOf("pid") + "'\nexec sleep 1000\n");
  fs::permissions(dos.PathOf("VD/vdctrl"), fs::perms::owner_all);
  InstallVdctrl("LATER");
  Switch(dos.PathOf("VD") + ":" + dos.PathOf("LATER"), '3');
  // No later directory is tried: the program was there and failed.
  EXPECT_EQ(run.platform.beeper.CueLog(), Ticks(1, "T67 T03"));
  EXPECT_EQ(run.teno.MessageNumber, 26);
  EXPECT_EQ(Ran(), "");
  const std::string pid = dos.ReadFile("pid").value_or("");
  // The entry in /proc goes away only once the process has ended and been waited for. If pid were
  // never written, the name would be /proc//cmdline, which exists on Linux, so the check would
  // fail and not pass by accident.
  EXPECT_FALSE(fs::exists("/proc/" + pid.substr(0, pid.find('\n')) + "/cmdline"));
}

TEST_F(SpeechTest, ATerminationRequestEndsTheProgramAndTheSearchQuietly) {
  // An ignored signal stays ignored across exec, so sleep ignores TERM and HUP as well, and ending
  // it takes a signal that cannot be ignored.
  dos.WriteFile("VD/vdctrl", "#!/bin/sh\ntrap '' TERM HUP\nexec sleep 1000\n");
  fs::permissions(dos.PathOf("VD/vdctrl"), fs::perms::owner_all);
  // The signal comes while the program runs: the next key is the request.
  dos.SetAboutToBlock([this] { run.platform.keyboard.PushKey(key::kTerminate); });
  Switch(dos.PathOf("VD"), '3');
  EXPECT_EQ(run.platform.beeper.CueLog(), "T02");
  // The switch stops for the request but does not use it up: it is still there for the next read
  // of the keyboard.
  EXPECT_TRUE(run.platform.keyboard.TerminationWaiting());
}

TEST_F(SpeechTest, ATerminationRequestStopsThePathSearchBetweenTicks) {
  run.platform.keyboard.PushKey(key::kTerminate, 1);
  // The first tick moves the clock on, and the request has arrived.
  Switch(dos.PathOf("A") + ":" + dos.PathOf("B") + ":" + dos.PathOf("C"), '3');
  EXPECT_EQ(run.platform.beeper.CueLog(), "T02");
}

TEST_F(SpeechTest, WithoutOneOnThePathVdctrlIsFoundBesideTheProgramThenWhereTheInstallPutsIt) {
  struct Case {
    const char* name;
    std::vector<std::string> folders;  // holding a vdctrl
    std::string runs;
    size_t ticks_after_path;
  } cases[] = {
      {"beside the program", {"bin"}, "bin/vdctrl", 1},
      {"the installed one", {"libexec/teno"}, "bin/../libexec/teno/vdctrl", 2},
      {"beside wins over installed", {"bin", "libexec/teno"}, "bin/vdctrl", 1},
      {"the PATH wins over both", {"VD", "bin", "libexec/teno"}, "VD/vdctrl", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TenoRun fresh;
    FakeSystem& system = fresh.platform.system;
    // bin has to exist even where it holds no vdctrl, because bin/../libexec/teno resolves only
    // through an existing bin. On Linux it is a different folder from BIN, which stands in the
    // PATH.
    fs::create_directories(system.PathOf("bin"));
    system.program_path = system.PathOf("bin/teno");
    for (const std::string& folder : c.folders) InstallVdctrlIn(system, folder);
    const std::string path = system.PathOf("BIN") + ":" + system.PathOf("VD");
    system.environment["PATH"] = path;
    fresh.Call([&] { SwitchSpeech(fresh.teno, '1'); });
    EXPECT_EQ(fresh.platform.beeper.CueLog(), Ticks(2 + c.ticks_after_path, "T19"));
    EXPECT_EQ(system.ReadFile("ran").value_or(""), system.PathOf(c.runs) + "\nsw12off\n");
  }
}

TEST_F(SpeechTest, WhatTheSwitchesTurnedOffIsTurnedBackOnSilently) {
  struct Case {
    const char* keys;
    // Only what was left off is turned on: 121 goes off, on, off and needs one sw12on, while 34
    // ends on and needs nothing. After 13 both are off, and sw12on comes first.
    const char* words_back_on;
  } cases[] = {
      {"", ""},   {"3", "sw1on\n"},    {"13", "sw12on\nsw1on\n"},
      {"34", ""}, {"121", "sw12on\n"}, {"2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TenoRun fresh;
    FakeSystem& system = fresh.platform.system;
    InstallVdctrlIn(system, "VD");
    system.environment["PATH"] = system.PathOf("VD");
    for (const char* key = c.keys; *key != '\0'; ++key) {
      fresh.Call([&] { SwitchSpeech(fresh.teno, *key); });
    }
    // Wipes the record of the switches, so that what is read next comes from SwitchSpeechBackOn.
    system.WriteFile("ran", "");
    fresh.platform.beeper.Clear();
    fresh.Call([&] { SwitchSpeechBackOn(fresh.teno); });
    std::string words = system.ReadFile("ran").value_or("");
    // Each run records its path before its word. The loop cuts out the path lines with their line
    // feeds and leaves the words.
    for (size_t at; (at = words.find(system.PathOf("VD/vdctrl") + "\n")) != std::string::npos;) {
      words.erase(at, system.PathOf("VD/vdctrl").size() + 1);
    }
    EXPECT_EQ(words, c.words_back_on);
    EXPECT_EQ(fresh.platform.beeper.CueLog(), "");
    // Once on again, a second way out has nothing left to do.
    system.WriteFile("ran", "");
    fresh.Call([&] { SwitchSpeechBackOn(fresh.teno); });
    EXPECT_EQ(system.ReadFile("ran").value_or(""), "");
  }
}

TEST(Speech, EveryWayOutGivesTheVoiceBack) {
  struct Case {
    const char* name;
    std::string keys;
    bool terminate;
  } cases[] = {
      {"Esc", "\x1b", false},
      {"the quit command", "....\r", false},
      {"a termination request", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TenoRun run;
    FakeSystem& system = run.platform.system;
    InstallVdctrlIn(system, "VD");
    system.environment["PATH"] = system.PathOf("VD");
    run.platform.keyboard.Push("...3" + c.keys);
    // Sent after the switch has run (the key read takes it whatever its time).
    if (c.terminate) run.platform.keyboard.PushKey(key::kTerminate, 1'000'000);
    const RunResult result = run.Run({}, "");
    EXPECT_TRUE(result.exited);
    const std::string vdctrl = system.PathOf("VD/vdctrl");
    // Exactly two runs are expected: off by the key, on again by the way out.
    EXPECT_EQ(system.ReadFile("ran").value_or(""), vdctrl + "\nsw1off\n" + vdctrl + "\nsw1on\n");
  }
}

TEST(Speech, ReachedByThreeDotsThenOneToFour) {
  TenoRun run;
  run.platform.system.environment["PATH"] = "";
  run.Run({}, "...4");
  // The empty PATH, then the two folders beside the program.
  EXPECT_EQ(run.platform.beeper.CueLog(), "T01 T31 T24 T25 T26 T02 T02 T02 T67 T03");
}

}  // namespace
}  // namespace teno::testing
