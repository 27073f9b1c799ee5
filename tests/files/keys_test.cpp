// SPDX-License-Identifier: LGPL-2.1-or-later
// Saving and save names driven by keys through the whole program.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "files/files_fixture.h"

namespace teno::testing {
namespace {

class FilesByKeysTest : public FilesTest {
 protected:
  RunResult Run(std::vector<std::string> words, std::string_view keys) {
    return run.Run(std::move(words), keys);
  }
};

TEST_F(FilesByKeysTest, SavesAppendTheTextAndWritingGoesOn) {
  // ｱ ｲ, a line end, ｳ, save; ｳ, save.
  const RunResult result = Run({"memo.txt"}, "1\r12\r\r14\r..\r14\r..\r");
  EXPECT_FALSE(result.exited);
  EXPECT_EQ(dos.ReadFile("memo.txt"), "ｱｲ\r\nｳ\r\nｳ\r\n");
  EXPECT_TRUE(t.text.empty());
}

TEST_F(FilesByKeysTest, SaveAndQuitEndsTheRun) {
  const RunResult result = Run({"memo.txt"}, "1\r...\r");
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(dos.ReadFile("memo.txt"), "ｱ\r\n");
}

TEST_F(FilesByKeysTest, SaveAndQuitWithoutTextKeepsRunning) {
  const RunResult result = Run({}, "...\r1\r");
  EXPECT_FALSE(result.exited);
  EXPECT_EQ(t.text, "ｱ");
  EXPECT_FALSE(dos.ReadFile("tenomemo.txt"));
}

TEST_F(FilesByKeysTest, QuitQuestionAnswers) {
  struct Row {
    const char* answer;
    bool quits;
  };
  for (const Row& row : {Row{"\r", true}, Row{"5", false}}) {
    SCOPED_TRACE(row.quits);
    TenoRun fresh;
    const RunResult result = fresh.Run({}, std::string("1\r....\r") + row.answer);
    EXPECT_EQ(result.exited, row.quits);
    EXPECT_EQ(fresh.teno.text, "ｱ");
    EXPECT_FALSE(fresh.platform.system.ReadFile("tenomemo.txt"));
  }
}

TEST_F(FilesByKeysTest, TerminationSavesTheTextWhereverItComes) {
  // The terminal closes (or SIGTERM, SIGINT) after these keys.
  struct Row {
    const char* what;
    const char* keys;
  };
  for (const Row& row : {
           Row{"between cells", "1\r"}, Row{"in a prefix wait", "1\r."},
           Row{"at the quit question", "1\r....\r"},
           Row{"during the save-name entry", "1\r\r..-1345\r"},  // the typed N is no text
       }) {
    SCOPED_TRACE(row.what);
    TenoRun fresh;
    fresh.platform.keyboard.Push(row.keys);
    fresh.platform.keyboard.PushKey(key::kTerminate);
    const RunResult result = fresh.Run({}, "");
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(fresh.platform.system.ReadFile("tenomemo.txt"), "ｱ\r\n");
  }
}

TEST_F(FilesByKeysTest, NearlyFullPadIsSavedAutomatically) {
  std::string keys;
  for (int i = 0; i < 4950; ++i) keys += "1\r";  // with the line breaks, past 4980 bytes
  Run({}, keys);
  const std::optional<std::string> file = dos.ReadFile("tenomemo.txt");
  ASSERT_TRUE(file);
  EXPECT_GT(file->size(), 4980u);
  EXPECT_LT(t.text.size(), 100u);  // what was typed after the save
  EXPECT_NE(Cues().find("T38 T38"), std::string::npos);
}

TEST_F(FilesByKeysTest, AutomaticSaveDuringTheNameEntryEndsTheEntryFirst) {
  // 4912 cells of ｱ and a line end fill the pad to 4978 bytes; the third
  // letter of the name passes 4980.
  std::string keys;
  for (int i = 0; i < 4912; ++i) keys += "1\r";
  keys += "\r..-1345\r135\r2345\r";  // N O T
  Run({}, keys);
  ASSERT_EQ(t.save.SaveFileName, "NOT");
  const std::optional<std::string> file = dos.ReadFile("NOT");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->find('N'), std::string::npos);
  EXPECT_EQ(file->size(), 4978u + 66u);  // each LF became CR LF
  EXPECT_TRUE(t.text.empty());
  EXPECT_EQ(t.name.NameEntryActive, 0);
}

TEST_F(FilesByKeysTest, TenotxtIsProbedWithoutLeavingAFileAndThenUsed) {
  dos.environment["TENOTXT"] = "env.txt";
  Run({}, "");
  EXPECT_FALSE(dos.ReadFile("env.txt"));
  EXPECT_EQ(t.save.SaveFileName, "env.txt");
}

TEST_F(FilesByKeysTest, RefusedArgumentOverUsableTenotxtSavesUnderTheStandardName) {
  dos.environment["TENOTXT"] = "env.txt";
  Run({"nodir/memo.txt"}, "1\r..\r");
  EXPECT_EQ(dos.ReadFile("tenomemo.txt"), "ｱ\r\n");
  EXPECT_FALSE(dos.ReadFile("env.txt"));
  const std::string cues = Cues();
  EXPECT_NE(cues.find("T04 T38"), std::string::npos) << cues;  // message 76 before the save
}

TEST_F(FilesByKeysTest, DateTimeName) {
  Run({}, "..=1\r..\r");
  EXPECT_EQ(dos.ReadFile("05121345.txt"), "ｱ\r\n");
}

TEST_F(FilesByKeysTest, TypedNameIsCutAndUsed) {
  // A line end, "..-", N O T E . T X T X in foreign set 1, the blank cell,
  // then ｱ in the kana set again and a save.
  Run({}, "\r..-1345\r135\r2345\r15\r256\r2345\r1346\r2345\r1346\r\r1\r..\r");
  EXPECT_EQ(t.save.SaveFileName, "NOTE.TXT");
  EXPECT_EQ(t.save.EnteredName, "NOTE.TXT");
  EXPECT_EQ(dos.ReadFile("NOTE.TXT"), "\r\nｱ\r\n");
  EXPECT_FALSE(dos.ReadFile("NOTE.TXTX"));
}

TEST_F(FilesByKeysTest, EnteredNameBeforeAnyEntry) {
  Run({}, "../");
  EXPECT_EQ(t.MessageNumber, 84);
}

TEST_F(FilesByKeysTest, PhraseAndNameFromTheFilesBesideTheProgram) {
  dos.WriteFile("teno.tbl", "ONE\r\nTWO\r\nTHREE\r\n");
  dos.WriteFile("teno.nam", "A.TXT\r\nB.TXT\r\n");
  Run({}, ".3..2..\r");
  EXPECT_EQ(dos.ReadFile("B.TXT"), "THREE\r\n");
}

// A control byte goes with the lead byte it interrupts: the bytes on either
// side of it never make up a character (88 4F, 88 88) in a name or the pad.
TEST_F(FilesByKeysTest, PhraseAndNameKeepWholeCharactersOnly) {
  dos.WriteFile("teno.tbl", "\x88\x7F\x88\x9F\r\n");
  dos.WriteFile("teno.nam", "N\x88\x7FOTE.TXT\r\n");
  Run({}, ".1..1..\r");
  EXPECT_EQ(dos.ReadFile("NOTE.TXT"), "\x88\x9F\r\n");
}

}  // namespace
}  // namespace teno::testing
