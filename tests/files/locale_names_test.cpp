// SPDX-License-Identifier: LGPL-2.1-or-later
// Names and data files where テノ meets a UTF-8 system.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "harness/fake_platform.h"

namespace teno::testing {
namespace {

std::string U8(std::u8string_view text) { return {text.begin(), text.end()}; }

// A run in a UTF-8 locale; the screen shows rows as UTF-8.
class LocaleRun : public ::testing::Test {
 protected:
  LocaleRun() { dos.name_codeset = "UTF-8"; }
  std::string StatusRow() const { return run.platform.screen.RowText(24); }

  TenoRun run;
  FakeSystem& dos = run.platform.system;
};

TEST_F(LocaleRun, ACommandLineNameInKanaIsSavedAndShownAsItself) {
  run.Run({U8(u8"メモ.txt")}, "1\r..\r");
  EXPECT_EQ(dos.ReadFile(U8(u8"メモ.txt")), "ｱ\r\n");
  EXPECT_NE(StatusRow().find(U8(u8"文書は メモ.txt でセーブしました")), std::string::npos)
      << StatusRow();
}

TEST_F(LocaleRun, ANameWithoutAShiftJisFormIsShownMarkedAndUsedWhole) {
  const std::string name = U8(u8"\U0001F600.txt");
  run.Run({name}, "1\r..\r");
  EXPECT_EQ(dos.ReadFile(name), "ｱ\r\n");
  EXPECT_NE(StatusRow().find(U8(u8"文書は 〓.txt でセーブしました")), std::string::npos)
      << StatusRow();
}

TEST_F(LocaleRun, ANameTypedInKanaIsSavedUnderItsUtf8Name) {
  // "..-" opens the entry in foreign set 1; "**" turns to kana; ｱ ｲ; the
  // blank cell registers it.
  run.Run({}, "1\r\r..-**1\r12\r\r1\r..\r");
  EXPECT_EQ(run.teno.save.EnteredName, U8(u8"ｱｲ"));
  EXPECT_EQ(dos.ReadFile(U8(u8"ｱｲ")), "ｱ\r\nｱ\r\n");
  EXPECT_NE(StatusRow().find(U8(u8"文書は ｱｲ でセーブしました")), std::string::npos) << StatusRow();
}

TEST_F(LocaleRun, ANameScriptNameInKanaIsSavedUnderItsUtf8Name) {
  dos.WriteFile("teno.nam", "one.txt\r\nメモ.txt\r\n");
  run.Run({}, "..2");
  EXPECT_NE(StatusRow().find(U8(u8"セーブファイル名変更ＯＫ  メモ.txt")), std::string::npos)
      << StatusRow();
  run.Continue("1\r..\r");
  EXPECT_EQ(dos.ReadFile(U8(u8"メモ.txt")), "ｱ\r\n");
  EXPECT_FALSE(dos.ReadFile("メモ.txt"));  // the Shift-JIS bytes name no file
}

TEST_F(LocaleRun, TheCutRuleCountsTheLocalesCharacters) {
  run.Run({U8(u8"ノート.テキスト")}, "1\r..\r");
  EXPECT_EQ(dos.ReadFile(U8(u8"ノート.テキス")), "ｱ\r\n");
}

TEST_F(LocaleRun, TheCLocaleKeepsNamesAsBytes) {
  dos.name_codeset = "ANSI_X3.4-1968";
  dos.WriteFile("teno.nam", "メモ.txt\n");
  run.Run({}, "..11\r..\r");
  EXPECT_EQ(dos.ReadFile("メモ.txt"), "ｱ\r\n");
}

// Phrases in a UTF-8 table: with the byte-order mark, or any table once
// data-encoding = utf-8; "αβ" in UTF-8 is "ﾎｱﾎｲ" in Shift-JIS too.
TEST_F(LocaleRun, APhraseTableInUtf8IsRead) {
  struct Case {
    const char* name;
    std::string table;
    TextEncoding data_encoding;
    std::string phrase;
  };
  const std::string mark(kUtf8ByteOrderMark);
  const Case cases[] = {
      {"marked, CR LF", mark + U8(u8"いつも\r\nよろしく\r\n"), TextEncoding::kShiftJis, "よろしく"},
      {"marked, LF", mark + U8(u8"いつも\nよろしく\n"), TextEncoding::kShiftJis, "よろしく"},
      {"unmarked, declared", U8(u8"いつも\nよろしく\n"), TextEncoding::kUtf8, "よろしく"},
      {"valid in both, unmarked", "x\n\xCE\xB1\xCE\xB2\n", TextEncoding::kShiftJis,
       "\xCE\xB1\xCE\xB2"},
      {"valid in both, declared", "x\n\xCE\xB1\xCE\xB2\n", TextEncoding::kUtf8, "αβ"},
      {"Shift-JIS, declared", "いつも\r\nよろしく\r\n", TextEncoding::kUtf8, "よろしく"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TenoRun phrase_run;
    FakeSystem& files = phrase_run.platform.system;
    // The user's own folder, where the settings file is too.
    files.environment["XDG_CONFIG_HOME"] = files.PathOf("config");
    std::filesystem::create_directories(files.PathOf("config/teno"));
    files.WriteFile("config/teno/teno.tbl", c.table);
    if (c.data_encoding == TextEncoding::kUtf8) {
      files.WriteFile("config/teno/teno.conf", "data-encoding = utf-8\n");
    }
    phrase_run.Run({}, ".2");
    EXPECT_EQ(phrase_run.teno.text, c.phrase);
  }
}

}  // namespace
}  // namespace teno::testing
