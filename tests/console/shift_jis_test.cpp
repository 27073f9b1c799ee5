// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/shift_jis.h"

#include <gtest/gtest.h>

#include <string>

namespace teno {
namespace {

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(ShiftJisToUtf8, ShowsEachCharacterAsThePc98FontDoes) {
  struct Case {
    const char* name;
    std::string shift_jis;
    std::string utf8;
  };
  const Case cases[] = {
      {"ascii", "Abc 1.", "Abc 1."},
      {"hiragana", "かな", Utf8(u8"かな")},
      {"katakana and kanji", "テノ漢字", Utf8(u8"テノ漢字")},
      {"half-width katakana", "\xB6\xC5\xDE", Utf8(u8"ｶﾅﾞ")},
      {"0x5C is the yen sign",
       "\x5C"
       "100",
       Utf8(u8"¥100")},
      {"0x7E is the overline",
       "a\x7E"
       "b",
       Utf8(u8"a‾b")},
      {"full-width symbols", "＜注意＞", Utf8(u8"＜注意＞")},
      {"lead byte at the end", "a\x82", "a?"},
      {"lead byte before an ASCII control",
       "\x82\x0D"
       "b",
       "?\rb"},
      {"unassigned pair: one mark per byte", "\x85\x40", "??"},
      {"bytes that start nothing", "\x80\xA0\xFD\xFE\xFF", "?????"},
      {"user-defined character", "\xF0\x40", "??"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShiftJisToUtf8(c.shift_jis), c.utf8);
  }
}

// What text from outside keeps: whole characters, never a pair made up of
// the bytes on either side of a dropped control byte.
TEST(WithoutControlBytes, KeepsWholeCharactersOnly) {
  const struct {
    const char* name;
    std::string bytes;
    std::string kept;
  } cases[] = {
      {"control bytes go", "a\x1b[2J\tb\x7F", "a[2Jb"},
      {"a pair stays", "\x88\x9F\x8E\x52", "\x88\x9F\x8E\x52"},
      {"a control byte takes the lead byte it interrupts", "\x88\x7F\x88\x9F", "\x88\x9F"},
      {"the same before a line end", "\x82\x0D\x0A", ""},
      {"a lead byte at the end", "\x88\x9F\x88", "\x88\x9F"},
      {"a lead byte before no trail byte", "\x88 a", " a"},
      {"a trail byte that looks like a lead byte", "\x82\xF1\x82\xE6", "\x82\xF1\x82\xE6"},
      {"half-width katakana", "\xB6\xC5\xDE", "\xB6\xC5\xDE"},
      {"nothing but control bytes", "\x01\x1b\x7F", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WithoutControlBytes(c.bytes), c.kept);
  }
}

}  // namespace
}  // namespace teno
