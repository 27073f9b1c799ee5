// SPDX-License-Identifier: LGPL-2.1-or-later
#include "files/save_encoding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "files/files_fixture.h"
#include "files/save.h"

namespace teno::testing {
namespace {

// Checks the encoding and line ends of saved text, first on the plain functions SaveFileBytes and
// OtherEncodingInFile and then through the save command. Plain literals here are Shift-JIS, as the
// pad is, while u8 literals give the UTF-8 bytes expected in the file. U8 copies these into a
// std::string, since their character type is a different one. An append must not mix encodings, so
// the save first looks at what the file holds and refuses when that is the other encoding.
std::string U8(std::u8string_view text) { return {text.begin(), text.end()}; }

UserSettings Chosen(TextEncoding encoding, LineEnds line_ends) {
  UserSettings settings;
  settings.Encoding = encoding;
  settings.SaveLineEnds = line_ends;
  return settings;
}

TEST(SaveFileBytes, ThePadInTheChosenEncodingAndLineEnds) {
  struct Case {
    const char* name;
    UserSettings settings;
    std::string bytes;
  };
  // The backslash and the tilde are included because they must come out as the same ASCII
  // characters in UTF-8, not as a yen sign or an overline.
  const std::string pad = "ｱかな\\~\nAB\n";
  const Case cases[] = {
      {"default", UserSettings{}, "ｱかな\\~\r\nAB\r\n"},
      {"Shift-JIS, LF", Chosen(TextEncoding::kShiftJis, LineEnds::kLf), pad},
      {"UTF-8, LF", Chosen(TextEncoding::kUtf8, LineEnds::kLf), U8(u8"ｱかな\\~\nAB\n")},
      {"UTF-8, CR LF", Chosen(TextEncoding::kUtf8, LineEnds::kCrLf), U8(u8"ｱかな\\~\r\nAB\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SaveFileBytes(pad, c.settings), c.bytes);
  }
  // A byte that is no Shift-JIS character is marked, the rest kept.
  EXPECT_EQ(SaveFileBytes("a\xFF"
                          "b\n",
                          Chosen(TextEncoding::kUtf8, LineEnds::kLf)),
            U8(u8"a\uFFFDb\n"));
}

TEST(SaveFileBytes, TheOtherEncodingInTheFileIsFound) {
  struct Case {
    const char* name;
    std::string file;  // "" for no file
    TextEncoding chosen;
    std::optional<TextEncoding> other;
  };
  const std::string mark(kUtf8ByteOrderMark);
  // Pure ASCII is the same in both encodings and so never conflicts, unless a byte order mark
  // marks it as UTF-8. Otherwise the result names the file's encoding only when it differs from
  // the chosen one.
  const Case cases[] = {
      {"no file", "", TextEncoding::kUtf8, std::nullopt},
      {"ASCII only", "memo\r\n", TextEncoding::kUtf8, std::nullopt},
      {"ASCII only, Shift-JIS", "memo\r\n", TextEncoding::kShiftJis, std::nullopt},
      {"Shift-JIS into UTF-8", "テノ\r\n", TextEncoding::kUtf8, TextEncoding::kShiftJis},
      {"Shift-JIS into Shift-JIS", "テノ\r\n", TextEncoding::kShiftJis, std::nullopt},
      {"UTF-8 into Shift-JIS", U8(u8"テノ\n"), TextEncoding::kShiftJis, TextEncoding::kUtf8},
      {"UTF-8 into UTF-8", U8(u8"テノ\n"), TextEncoding::kUtf8, std::nullopt},
      {"marked into Shift-JIS", mark + "memo\n", TextEncoding::kShiftJis, TextEncoding::kUtf8},
      {"half-width kana into UTF-8", "ｱｲｳ\r\n", TextEncoding::kUtf8, TextEncoding::kShiftJis},
  };
  FakeSystem dos;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file of the previous case is removed first, so that a case without a file really finds
    // none. Removing a missing file does no harm.
    std::remove(dos.PathOf("memo.txt").c_str());
    if (!c.file.empty()) dos.WriteFile("memo.txt", c.file);
    EXPECT_EQ(OtherEncodingInFile(dos.PathOf("memo.txt"), c.chosen), c.other);
  }
}

class SaveEncodingTest : public FilesTest {
 protected:
  void Save() {
    // Two dots are set as already typed, and the blank cell that follows then carries out the
    // save.
    t.cell.DotPrefixCount = 2;
    BlankCell();
  }
  void UseName(std::string_view name) {
    t.save.SaveFileName.Assign(name);
    // State 1 makes the save use this name; 0 would stand for the standard name and 2 for one made
    // from the date and time.
    t.save.SaveNameState = 1;
  }
};

TEST_F(SaveEncodingTest, AUtf8SaveAppendsAsTheDefaultSaveDoes) {
  t.user_settings = Chosen(TextEncoding::kUtf8, LineEnds::kLf);
  UseName("memo.txt");
  dos.WriteFile("memo.txt", U8(u8"前の行\n"));
  // The last line has no line end in the pad, but it gets one in the file, after the line that was
  // already there.
  Type("ﾃﾉ\nかな");
  Save();
  EXPECT_EQ(dos.ReadFile("memo.txt"), U8(u8"前の行\nﾃﾉ\nかな\n"));
  EXPECT_TRUE(t.text.empty());
  EXPECT_EQ(Cues(), "T38");
}

TEST_F(SaveEncodingTest, AFileInTheOtherEncodingIsNotMixed) {
  struct Case {
    const char* name;
    TextEncoding chosen;
    std::string file;
    std::string_view notice;
  };
  const Case cases[] = {
      {"UTF-8 chosen", TextEncoding::kUtf8, "テノ\r\n",
       "  memo.txt は Shift-JIS の文書です。セーブしません。テキストは残っています。"},
      {"Shift-JIS chosen", TextEncoding::kShiftJis, U8(u8"テノ\n"),
       "  memo.txt は UTF-8 の文書です。セーブしません。テキストは残っています。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.user_settings = Chosen(c.chosen, LineEnds::kCrLf);
    UseName("memo.txt");
    dos.WriteFile("memo.txt", c.file);
    // A refused save keeps the pad, so the text of the first case would still be there in the
    // second.
    t.text.Clear();
    Type("かな\n");
    beeper.Clear();
    Save();
    EXPECT_EQ(dos.ReadFile("memo.txt"), c.file);
    EXPECT_EQ(t.text, "かな\n");
    EXPECT_EQ(screen.RowBytes(24), c.notice);
    EXPECT_EQ(Cues(), "T04");
    // The refusal must use up the two dots as well, or the next blank cell would try to save
    // again.
    EXPECT_EQ(t.cell.DotPrefixCount, 0);
  }
}

}  // namespace
}  // namespace teno::testing
