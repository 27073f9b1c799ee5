// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/help_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/shift_jis.h"

namespace teno::testing {
namespace {

// The literals here are Shift-JIS, as everywhere in the program; the help
// is printed in UTF-8.
std::string Utf8(std::string_view shift_jis) { return ShiftJisToUtf8(shift_jis); }

TEST(HelpText, OnlyAFirstWordOfHelpOrVersionAsksForIt) {
  struct Case {
    std::vector<std::string> words;
    const char* starts_with;  // nullptr: not asked for
  };
  const Case cases[] = {
      {{"--help"}, "テンキーのみによる片手ライター(テノ)  Linux 版 1.0\n\n USAGE: TENO"},
      {{"--help", "memo.txt", "/m2"}, "テンキーのみによる片手ライター(テノ)  Linux 版 1.0\n\n"},
      {{"--version"}, "テンキーのみによる片手ライター(テノ)  Linux 版 1.0\nCopyright"},
      {{}, nullptr},
      {{"?"}, nullptr},
      {{"-h"}, nullptr},
      {{"--HELP"}, nullptr},
      {{"memo.txt", "--help"}, nullptr},
      {{"/m2", "--version"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.empty() ? "(none)" : c.words.front());
    const std::optional<std::string> text = InformationAskedFor(c.words);
    ASSERT_EQ(text.has_value(), c.starts_with != nullptr);
    if (text) {
      EXPECT_TRUE(text->starts_with(Utf8(c.starts_with))) << *text;
    }
  }
}

// UTF-8 lines as written: the usage names both words, the colour codes of
// the screen are gone, and the command list is all there.
TEST(HelpText, TheHelpIsPlainTextWithTheWholeCommandList) {
  const std::string help = InformationAskedFor({"--help"}).value();
  EXPECT_NE(help.find("        TENO --help | --version | ?\n"), std::string::npos);
  EXPECT_EQ(help.find('\x1b'), std::string::npos);
  EXPECT_EQ(help.find("\n\n\n"), std::string::npos);
  EXPECT_NE(help.find(Utf8("\t\t\t\tテノコマンド一覧\n/ > 入力モード切り替え")), std::string::npos);
  EXPECT_TRUE(help.ends_with(Utf8("...5 > 文字ＢＭ OFF\n")));
  EXPECT_NE(InformationAskedFor({"--version"})->find("LGPL-2.1-or-later"), std::string::npos);
}

}  // namespace
}  // namespace teno::testing
