// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/name_encoding.h"
#include "console/system.h"
#include "harness/fake_platform.h"

namespace teno::testing {
namespace {

// UTF-8 bytes, whatever the narrow literals' encoding.
std::string U8(std::u8string_view text) { return {text.begin(), text.end()}; }

TEST(TextEncoding, TellsWellFormedUtf8) {
  struct Case {
    std::string bytes;
    bool utf8;
  };
  const Case cases[] = {
      {"", true},
      {"plain ASCII\n", true},
      {U8(u8"テノ αβ \U0001F600"), true},
      {"\xC3\x28", false},          // a lead byte without its continuation
      {"\x80", false},              // a continuation alone
      {"\xC0\xAF", false},          // an overlong "/"
      {"\xE0\x80\xAF", false},      // another overlong form
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"テノ", false},              // Shift-JIS kana
      {"\xCE\xB1", true},           // "α" in UTF-8, "ﾎｱ" in Shift-JIS
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(IsUtf8(c.bytes), c.utf8);
  }
}

TEST(TextEncoding, Utf8BecomesShiftJisWithAMarkForWhatItLacks) {
  EXPECT_EQ(Utf8ToShiftJis(U8(u8"テノ αβ abc")), "テノ αβ abc");
  EXPECT_EQ(Utf8ToShiftJis(U8(u8"a\U0001F600b")), "a〓b");
  EXPECT_EQ(Utf8ToShiftJis("a\xFF"
                           "b"),
            "a〓b");  // no UTF-8 at all
  EXPECT_EQ(ConvertExactly("テノ", kShiftJisCharset, kUtf8Charset), U8(u8"テノ"));
  EXPECT_FALSE(ConvertExactly(U8(u8"\U0001F600"), kUtf8Charset, kShiftJisCharset));
  EXPECT_FALSE(ConvertExactly("x", "NO-SUCH-CHARSET", kUtf8Charset));
}

// A data file is read as Shift-JIS unless it says or is known to be UTF-8;
// "αβ" in UTF-8 is also "ﾎｱﾎｲ" in Shift-JIS, so only the rule decides.
TEST(TextEncoding, ADataFileIsConvertedOnlyWhenItIsUtf8ByTheRule) {
  struct Case {
    const char* name;
    std::string bytes;
    TextSource source;
    std::string read;
  };
  const std::string both = "\xCE\xB1\xCE\xB2\r\n";  // valid in both encodings
  const std::string mark(kUtf8ByteOrderMark);
  std::string long_file;
  std::string long_read;
  for (int i = 0; i < 3000; ++i) {
    long_file += "テノ\r\n";
    long_read += "テノ\n";
  }
  const Case cases[] = {
      {"long Shift-JIS, unmarked", long_file, TextSource::kMarkedUtf8, long_read},
      {"long Shift-JIS, declared UTF-8", long_file, TextSource::kUtf8, long_read},
      {"both, Shift-JIS only", both, TextSource::kShiftJis, "\xCE\xB1\xCE\xB2\n"},
      {"both, unmarked", both, TextSource::kMarkedUtf8, "\xCE\xB1\xCE\xB2\n"},
      {"both, marked", mark + both, TextSource::kMarkedUtf8, "αβ\n"},
      {"both, declared UTF-8", both, TextSource::kUtf8, "αβ\n"},
      {"Shift-JIS, declared UTF-8", "テノ\r\nです\n", TextSource::kUtf8, "テノ\nです\n"},
      {"marked, LF", mark + U8(u8"テノ\n"), TextSource::kMarkedUtf8, "テノ\n"},
      {"marked, mark not read as Shift-JIS", mark, TextSource::kShiftJis, mark},
      {"marked, lacking", mark + U8(u8"\U0001F600\n"), TextSource::kUtf8, "〓\n"},
  };
  FakeSystem dos;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dos.WriteFile("data.tbl", c.bytes);
    TextReader reader;
    ASSERT_TRUE(reader.Open(dos.PathOf("data.tbl"), c.source));
    std::string read;
    for (int byte = reader.ReadByte(); byte >= 0; byte = reader.ReadByte()) read += char(byte);
    EXPECT_EQ(read, c.read);
  }
}

TEST(NameEncoding, NamesCrossInTheLocalesEncoding) {
  FakeSystem dos;
  dos.name_codeset = "UTF-8";
  EXPECT_EQ(ShownName(dos, U8(u8"メモ.txt")), "メモ.txt");
  EXPECT_EQ(OutsideName(dos, "メモ.txt"), U8(u8"メモ.txt"));
  EXPECT_EQ(OutsideName(dos, "ｱｲ"), U8(u8"ｱｲ"));
  // What Shift-JIS lacks is shown by a mark; the name itself is untouched.
  EXPECT_EQ(ShownName(dos, U8(u8"\U0001F600.txt")), "〓.txt");
  EXPECT_EQ(ShownName(dos, "\xFF.txt"), "〓.txt");
  EXPECT_EQ(OutsideCharacterWidth(dos)(U8(u8"ノ"), 0), 3u);
  for (const char* bytes : {"", "ANSI_X3.4-1968", "SJIS"}) {
    SCOPED_TRACE(bytes);
    dos.name_codeset = bytes;
    EXPECT_EQ(ShownName(dos, U8(u8"メモ")), U8(u8"メモ"));
    EXPECT_EQ(OutsideName(dos, "メモ"), "メモ");
    EXPECT_EQ(OutsideCharacterWidth(dos)("メ", 0), 2u);
  }
  dos.name_codeset = "ISO-8859-1";
  EXPECT_EQ(ShownName(dos, "caf\xE9"), "caf〓");
  EXPECT_EQ(OutsideName(dos, "メモ"), "メモ");  // no form there: the bytes stay
}

}  // namespace
}  // namespace teno::testing
