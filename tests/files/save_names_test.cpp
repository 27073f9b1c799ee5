// SPDX-License-Identifier: LGPL-2.1-or-later
#include "files/save_names.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "files/files_fixture.h"
#include "files/save.h"
#include "files/save_name_cut.h"

namespace teno::testing {
namespace {

// Checks where the save name comes from and what a save does with it: the standard name, TENOTXT,
// the command line, a typed name or the date and time. Resolve stands for the start-up, which
// probes TENOTXT and then the argument and records refusals in t.save. The Use commands later
// choose a source from what was recorded, and SaveLine types a line and saves it. SaveNameState
// tells how the save gets its name: 0 for the standard name, 1 for SaveFileName, 2 for date and
// time. The order matters: Resolve first, then a command, then the save.
class SaveNamesTest : public FilesTest {
 protected:
  bool Probe(const std::string& name) {
    bool usable = false;
    // The command runs inside Call, which hands nothing back here, so the answer comes out through
    // the captured variable.
    Call([&] { usable = ProbeSaveName(t, name); });
    return usable;
  }

  void Resolve(const std::vector<std::string>& arguments) {
    t.Arguments = arguments;
    Call([&] {
      ResolveEnvironmentSaveName(t);
      // Words that start with a slash or a dash are switches and not names. An empty first word is
      // tried as a name, since index 0 of an empty string is its terminating zero, and is then
      // refused. The environment goes first so that a usable argument replaces its name.
      if (!arguments.empty() && arguments.front()[0] != '/' && arguments.front()[0] != '-') {
        ResolveArgumentSaveName(t, arguments.front());
      }
    });
  }

  void SaveLine(std::string_view line) {
    Type(line);
    t.cell.DotPrefixCount = 2;
    BlankCell();
  }

  // A Unix socket: opening it fails with ENXIO, a device reason.
  std::string MakeSocket(const std::string& name) {
    const std::string path = dos.PathOf(name);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The descriptor stays open until the fixture is destroyed, so the socket remains bound while
    // the test probes its path.
    sockets_.push_back(fd);
    return path;
  }

  ~SaveNamesTest() override {
    for (int fd : sockets_) ::close(fd);
  }

 private:
  std::vector<int> sockets_;
};

TEST_F(SaveNamesTest, ProbeAcceptsWhatExistsOrCouldBeCreatedAndLeavesNothingBehind) {
  dos.WriteFile("old.txt", "old\r\n");
  dos.WriteFile("plain.txt", "x");
  ASSERT_EQ(::mkdir(dos.PathOf("sub").c_str(), 0755), 0);
  struct Row {
    const char* what;
    std::string name;
    bool usable;
  };
  // The last row shows that a name of kSaveNameSize characters is already too long. The empty name
  // and this one are refused whatever the folder holds.
  const std::vector<Row> rows = {
      {"existing file", "old.txt", true},
      {"new file in this directory", "new.txt", true},
      {"new file in a subdirectory", "sub/new.txt", true},
      {"absolute path", dos.PathOf("abs.txt"), true},
      {"missing directory", "nodir/new.txt", false},
      {"under a regular file", "plain.txt/new.txt", false},
      {"empty name", "", false},
      {"longer than a save name holds", std::string(kSaveNameSize, 'a'), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(Probe(row.name), row.usable);
    // An ordinary refusal, such as a missing folder, is no device fault and must leave no signal
    // pending.
    EXPECT_EQ(t.cell.PendingPrefix, 0);
  }
  EXPECT_EQ(dos.ReadFile("old.txt"), "old\r\n");
  // A usable name may have been created for the trial, but it must be gone again, while the file
  // that existed before keeps its content.
  EXPECT_FALSE(dos.ReadFile("new.txt"));
  EXPECT_FALSE(dos.ReadFile("sub/new.txt"));
  EXPECT_FALSE(dos.ReadFile("abs.txt"));
  EXPECT_EQ(Cues(), "");
}

TEST_F(SaveNamesTest, ProbeKeepsAnExistingFileThatCannotBeRead) {
  // A write-only file: the open for reading fails, the one for appending
  // works. The probe runs in a child as an ordinary user, since root reads
  // any file.
  constexpr uid_t kNobody = 65534;
  dos.WriteFile("diary.txt", "old\r\n");
  const std::string path = dos.PathOf("diary.txt");
  ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
  if (::geteuid() == 0) {
    // The folder is opened to other users as well; otherwise the child could fail to reach the
    // file and the probe would refuse it for the wrong reason.
    ASSERT_EQ(::chmod(dos.directory.c_str(), 0777), 0);
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group is changed first because the process may no longer change it once it has given up
    // being root. Exit code 2 keeps a failure here apart from a refused name, which gives 1. The
    // child leaves with _exit so that it does not run the test program's own clean-up.
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(2);
    ::_exit(ProbeSaveName(t, "diary.txt") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);  // usable: it exists and takes appends
  // The failed open for reading must not be taken as proof that the file is new, for the probe
  // would then delete it as its own.
  ASSERT_EQ(::access(path.c_str(), F_OK), 0) << "the probe deleted the file";
  ::chmod(path.c_str(), 0600);
  EXPECT_EQ(dos.ReadFile("diary.txt"), "old\r\n");
}

TEST_F(SaveNamesTest, DeviceFaultRefusesWithoutASecondTryAndClearsTheSignal) {
  const std::string socket_path = MakeSocket("device");
  EXPECT_FALSE(Probe(socket_path));
  EXPECT_EQ(t.cell.PendingPrefix, 0);
  EXPECT_EQ(Cues(), "T04");  // the handler ran once: the open for appending was not tried
}

TEST_F(SaveNamesTest, StartupWithoutTenotxtKeepsTheStandardName) {
  Resolve({});
  EXPECT_EQ(t.save.SaveFileName, "TENOMEMO.TXT");
  EXPECT_EQ(t.save.SaveNameState, 0);
  // Reason 2 is what the start-up records when TENOTXT is not set.
  EXPECT_EQ(t.save.DefaultNameReason, 2);
  EXPECT_EQ(t.MessageNumber, 0);
}

TEST_F(SaveNamesTest, UsableTenotxtIsTakenAndItsProbeLeavesNoFile) {
  dos.environment["TENOTXT"] = "env.txt";
  // The only argument is a switch, so the name from TENOTXT stands.
  Resolve({"/z1"});
  EXPECT_EQ(t.save.SaveFileName, "env.txt");
  EXPECT_EQ(t.save.SaveNameState, 1);
  EXPECT_EQ(t.save.DefaultNameReason, 0);
  EXPECT_FALSE(dos.ReadFile("env.txt"));
}

TEST_F(SaveNamesTest, StartupRefusals) {
  const std::string too_long(kSaveNameSize + 10, 'n');
  struct Row {
    const char* what;
    std::optional<std::string> environment;
    std::vector<std::string> arguments;
    std::string name;
    int state;
    int message;
    int reason;
    int environment_refused;
  };
  // A refused TENOTXT leaves the name empty, while a refused argument keeps the name found before
  // it. Reason 2 stays next to a usable argument because it was set for the absent TENOTXT and the
  // argument changes it only on refusal, to 1. With both refused, the later message 72 is the one
  // that remains.
  const std::vector<Row> rows = {
      {"refused TENOTXT", "nodir/env.txt", {}, "", 0, 81, 0, 1},
      {"TENOTXT too long", too_long, {}, "", 0, 81, 0, 1},
      {"usable argument", std::nullopt, {"arg.txt"}, "arg.txt", 1, 0, 2, 0},
      {"argument replaces TENOTXT", "env.txt", {"arg.txt", "/z1"}, "arg.txt", 1, 0, 0, 0},
      {"refused argument", std::nullopt, {"nodir/arg.txt"}, "TENOMEMO.TXT", 0, 72, 1, 0},
      {"argument too long", std::nullopt, {too_long}, "TENOMEMO.TXT", 0, 72, 1, 0},
      {"refused argument, usable TENOTXT", "env.txt", {"nodir/arg.txt"}, "env.txt", 0, 72, 1, 0},
      {"both refused", "nodir/env.txt", {"nodir/arg.txt"}, "", 0, 72, 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    t.save.SaveFileName.Clear();
    t.MessageNumber = 0;
    // A fresh SaveNames also clears the reason and the refusal flag, which Resolve would otherwise
    // carry from row to row.
    t.save = SaveNames{};
    dos.environment.clear();
    if (row.environment) dos.environment["TENOTXT"] = *row.environment;
    Resolve(row.arguments);
    EXPECT_EQ(t.save.SaveFileName, row.name);
    EXPECT_EQ(t.save.SaveNameState, row.state);
    EXPECT_EQ(t.MessageNumber, row.message);
    EXPECT_EQ(t.save.DefaultNameReason, row.reason);
    EXPECT_EQ(t.save.EnvironmentNameRefused, row.environment_refused);
  }
}

TEST_F(SaveNamesTest, RefusedArgumentWarnsAtTheFirstSaveAndUsesTheStandardName) {
  dos.environment["TENOTXT"] = "env.txt";
  Resolve({"nodir/arg.txt"});
  beeper.Clear();
  SaveLine("ABC\n");
  EXPECT_EQ(dos.ReadFile("tenomemo.txt"), "ABC\r\n");
  // The start-up left env.txt in SaveFileName, but with state 0, so the save goes to the standard
  // name and not to TENOTXT's file.
  EXPECT_FALSE(dos.ReadFile("env.txt"));
  // The warning T04 comes before the T38 of the save and is followed by a wait, so that it can be
  // noticed.
  EXPECT_EQ(Cues(), "T04 T38");
  EXPECT_TRUE(Waited(1000));
}

TEST_F(SaveNamesTest, TenotxtThatFailsAtSaveTimeWarnsAndLeavesNoFile) {
  dos.environment["TENOTXT"] = "nodir/env.txt";
  Resolve({});
  beeper.Clear();
  // The refused TENOTXT left SaveFileName empty with state 0. The text must still be saved, under
  // the standard name and after a warning.
  SaveLine("ABC\n");
  EXPECT_EQ(dos.ReadFile("tenomemo.txt"), "ABC\r\n");
  EXPECT_EQ(Cues(), "T04 T38");
  EXPECT_TRUE(Waited(1000));
}

TEST_F(SaveNamesTest, StandardNameChosenWhileTenotxtIsUsableNeedsNoWarning) {
  dos.environment["TENOTXT"] = "env.txt";
  Resolve({});
  // The standard name is the user's own choice here and no refusal stands behind it, so the save
  // gives T38 without the T04 of the two tests above.
  Call([this] { UseStandardName(t); });
  beeper.Clear();
  SaveLine("ABC\n");
  EXPECT_EQ(dos.ReadFile("tenomemo.txt"), "ABC\r\n");
  EXPECT_FALSE(dos.ReadFile("env.txt"));
  EXPECT_EQ(Cues(), "T38");
}

TEST_F(SaveNamesTest, DateTimeNameIsMadeAtEverySave) {
  struct Row {
    const char* what;
    int nabcc;
    const char* first;
    const char* second;
  };
  // The name is month, day, hour and minute: 12 May, 13:45 gives 05121345. NABCC changes the
  // extension to txn, so the second row writes to files of its own.
  for (const Row& row : {Row{"braille", 0, "05121345.txt", "05121346.txt"},
                         Row{"NABCC", 1, "05121345.txn", "05121346.txn"}}) {
    SCOPED_TRACE(row.what);
    t.settings.NabccActive = row.nabcc;
    dos.now = {2026, 5, 12, 13, 45, 0};
    beeper.Clear();
    Call([this] { UseDateTimeName(t); });
    EXPECT_EQ(Cues(), "T81");
    EXPECT_EQ(t.MessageNumber, 60);
    EXPECT_EQ(t.save.SaveNameState, 2);
    SaveLine("ONE\n");
    // One minute later the same state 2 must give a new name, which shows that the name is made at
    // the save and not when the command is given.
    dos.now.minute = 46;
    SaveLine("TWO\n");
    EXPECT_EQ(dos.ReadFile(row.first), "ONE\r\n");
    EXPECT_EQ(dos.ReadFile(row.second), "TWO\r\n");
    EXPECT_EQ(t.save.SaveNameState, 2);
  }
}

TEST_F(SaveNamesTest, StandardNameCommand) {
  for (int nabcc : {0, 1}) {
    SCOPED_TRACE(nabcc);
    beeper.Clear();
    t.settings.NabccActive = nabcc;
    t.save.SaveNameState = 1;
    Call([this] { UseStandardName(t); });
    EXPECT_EQ(t.save.SaveNameState, 0);
    EXPECT_EQ(t.MessageNumber, 28);
    // With NABCC active a second cue follows the usual one; the message and the state are the same
    // in both modes.
    EXPECT_EQ(Cues(), nabcc ? "T58 T59" : "T58");
  }
}

// One row for a command that takes the name from the command line or from TENOTXT: the start-up it
// follows, and what it must report.
struct SourceCase {
  const char* what;
  std::vector<std::string> arguments;
  std::optional<std::string> environment;
  void (*command)(Teno&);
  int message;
  const char* cues;
  const char* name;  // SaveFileName afterwards; "" when refused
};

TEST_F(SaveNamesTest, CommandLineAndEnvironmentSources) {
  // A source that is absent and one that was refused are told apart: absence gives a single T03,
  // refusal three T83 before it. A switch word alone counts as no argument, but an empty word
  // counts as a refused one.
  const std::vector<SourceCase> rows = {
      {"..+ without an argument", {}, std::nullopt, UseCommandLineName, 73, "T03", ""},
      {"..+ with only the switch word", {"-m2"}, std::nullopt, UseCommandLineName, 73, "T03", ""},
      {"..+ refused at start-up",
       {"nodir/a.txt"},
       std::nullopt,
       UseCommandLineName,
       75,
       "T83 T83 T83 T03",
       ""},
      {"..+ with an empty name refused at start-up",
       {""},
       std::nullopt,
       UseCommandLineName,
       75,
       "T83 T83 T83 T03",
       ""},
      {"..+", {"arg.txt", "/z1"}, std::nullopt, UseCommandLineName, 74, "T82", "arg.txt"},
      {"..* refused at start-up", {}, "nodir/e.txt", UseEnvironmentName, 77, "T83 T83 T83 T03", ""},
      {"..* without TENOTXT", {}, std::nullopt, UseEnvironmentName, 79, "T03", ""},
      {"..*", {}, "env.txt", UseEnvironmentName, 78, "T89", "env.txt"},
  };
  for (const SourceCase& row : rows) {
    SCOPED_TRACE(row.what);
    t.save = SaveNames{};
    dos.environment.clear();
    if (row.environment) dos.environment["TENOTXT"] = *row.environment;
    Resolve(row.arguments);
    // The start-up may have set the name already. It is emptied, and the state set to 0, so that
    // what is compared below is the command's own work.
    t.save.SaveFileName.Clear();
    t.save.SaveNameState = 0;
    beeper.Clear();
    Call([&] { row.command(t); });
    EXPECT_EQ(t.MessageNumber, row.message);
    EXPECT_EQ(Cues(), row.cues);
    EXPECT_EQ(t.save.SaveFileName, row.name);
    // An empty expected name starts with the terminating zero, so refused rows expect state 0 and
    // the others 1.
    EXPECT_EQ(t.save.SaveNameState, *row.name ? 1 : 0);
  }
}

TEST_F(SaveNamesTest, EnteredNameBeforeAnyEntryAndAfterARefusedOne) {
  struct Row {
    const char* what;
    const char* entered;
    int refused;
    int message;
    const char* cues;
  };
  for (const Row& row :
       {Row{"no entry yet", "", 0, 84, "T03"}, Row{"refused entry", "", 1, 87, "T83 T83 T83 T03"},
        Row{"refused after an accepted one", "OLD.TXT", 1, 87, "T83 T83 T83 T03"}}) {
    SCOPED_TRACE(row.what);
    beeper.Clear();
    t.save.EnteredName.Assign(row.entered);
    t.save.EnteredNameRefused = row.refused;
    t.save.SaveFileName.Assign("TENOMEMO.TXT");
    t.save.SaveNameState = 0;
    Call([this] { UseEnteredName(t); });
    EXPECT_EQ(t.MessageNumber, row.message);
    EXPECT_EQ(Cues(), row.cues);
    EXPECT_EQ(t.save.SaveFileName, "TENOMEMO.TXT");
    EXPECT_EQ(t.save.SaveNameState, 0);
  }
}

TEST_F(SaveNamesTest, EnteredNameIsTakenAgain) {
  t.save.EnteredName.Assign("NOTE.TXT");
  // The state starts at date and time and must become 1, or the save would make up a name instead
  // of using the one taken again.
  t.save.SaveNameState = 2;
  Call([this] { UseEnteredName(t); });
  EXPECT_EQ(t.save.SaveFileName, "NOTE.TXT");
  EXPECT_EQ(t.save.SaveNameState, 1);
  EXPECT_EQ(t.MessageNumber, 83);
  EXPECT_EQ(Cues(), "T57 T79");
}

TEST(SaveNameCutTest, CutsTheLastComponentAfterThreeExtensionCharacters) {
  struct Row {
    std::string_view name;
    std::string_view kept;
  };
  // The extension begins at the first dot of the last component, and a further dot counts as one
  // of its three characters: "A.B.TXT" keeps "B.T" after the first dot. Dots in folder names do
  // not count. A leading dot does, so ".profile" keeps only "pro" after it.
  const Row rows[] = {
      {"MEMO.TXTX", "MEMO.TXT"},
      {"NOTE.TXT1", "NOTE.TXT"},
      {"A.B.TXT", "A.B.T"},
      {"AB.C", "AB.C"},
      {"AB.CD", "AB.CD"},
      {"NONAME", "NONAME"},
      {"tenomemo.txt", "tenomemo.txt"},
      {"../notes/memo.txt", "../notes/memo.txt"},
      {"/home/me/.notes/x.txt", "/home/me/.notes/x.txt"},
      {"dir.with.dots/MEMO.TXTX", "dir.with.dots/MEMO.TXT"},
      {".profile", ".pro"},
      {"メモ.テキスト", "メモ.テキス"},  // whole double-byte characters
      {"", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The function gives a length and not a new name, so the kept part is a prefix of the
    // original, folder included.
    EXPECT_EQ(row.name.substr(0, SaveNameCutLength(row.name)), row.kept);
  }
}

TEST_F(SaveNamesTest, SaveTimeNameIsCut) {
  t.save.SaveFileName.Assign("MEMO.TXTX");
  t.save.SaveNameState = 1;
  SaveLine("ABC\n");
  // The cut name is written back to SaveFileName and is not just used for opening the file, so
  // what is stored matches the file on disk.
  EXPECT_EQ(t.save.SaveFileName, "MEMO.TXT");
  EXPECT_EQ(dos.ReadFile("MEMO.TXT"), "ABC\r\n");
}

}  // namespace
}  // namespace teno::testing
