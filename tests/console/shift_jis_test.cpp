// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/shift_jis.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

namespace teno {
namespace {

// Checks the conversion of Shift-JIS bytes to UTF-8 and the removal of control bytes from
// Shift-JIS text. Chosen cases fix the edges, such as cut pairs and unassigned codes, and a sweep
// over single bytes and pairs compares the conversion with iconv. The sweep takes its pairs from
// IsShiftJisLeadByte and IsShiftJisTrailByte, so it reaches as far as those two accept. Inputs are
// narrow literals, which have to be compiled as Shift-JIS; expected texts go through Utf8, whose
// u8 literals stay UTF-8 whatever the narrow encoding.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(ShiftJisToUtf8, ShowsEachCharacterAsThePc98FontDoes) {
  struct Case {
    const char* name;
    std::string shift_jis;
    std::string utf8;
  };
  // A lead byte without a trail byte costs one "?" and must not eat what follows: in 0x82 0x0D the
  // carriage return is kept. An unassigned pair gives two marks, so the text stays as wide as its
  // bytes.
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

// The built-in table against the C library's converter, for every byte
// alone and every pair: the same character, or "?" for each byte where the
// converter has none or gives a user-defined one (U+E000-U+F8FF).
TEST(ShiftJisToUtf8, ShowsEveryCharacterAsTheCLibraryConvertsIt) {
  const iconv_t converter = iconv_open("UTF-8", "CP932");
  // Stops the test here if the C library doesn't know the encoding, before the handle is used.
  ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
  const auto converted = [&](const std::string& bytes) {
    char in_buffer[2];
    char out_buffer[8];
    const size_t length = bytes.copy(in_buffer, sizeof in_buffer);
    char* in = in_buffer;
    char* put = out_buffer;
    size_t in_left = length;
    size_t out_left = sizeof out_buffer;
    // Puts the converter back to its starting state, so an input that failed can't affect the next
    // one.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    const bool failed =
        iconv(converter, &in, &in_left, &put, &out_left) == static_cast<size_t>(-1) || in_left;
    const std::string utf8(out_buffer, static_cast<size_t>(put - out_buffer));
    // U+E000 to U+EFFF start with 0xEE in UTF-8. U+F000 to U+F8FF run from EF 80 80 to EF A3 BF,
    // so a second byte below 0xA4 marks the rest of the range.
    const bool user_defined = utf8.size() == 3 && (static_cast<unsigned char>(utf8[0]) == 0xEE ||
                                                   (static_cast<unsigned char>(utf8[0]) == 0xEF &&
                                                    static_cast<unsigned char>(utf8[1]) < 0xA4));
    return failed || user_defined ? std::string(length, '?') : utf8;
  };
  std::vector<std::string> inputs;
  for (int byte = 0; byte < 256; ++byte) {
    // These two are shown as the yen sign and the overline, which is not what the converter gives;
    // the chosen cases cover them.
    if (byte != 0x5C && byte != 0x7E) inputs.emplace_back(1, static_cast<char>(byte));
    if (!IsShiftJisLeadByte(static_cast<unsigned char>(byte))) continue;
    for (int trail = 0; trail < 256; ++trail) {
      if (IsShiftJisTrailByte(static_cast<unsigned char>(trail))) {
        inputs.push_back({static_cast<char>(byte), static_cast<char>(trail)});
      }
    }
  }
  int differences = 0;
  for (const std::string& bytes : inputs) {
    const std::string expected = converted(bytes);
    // Counts every difference but reports the first five, so a shifted table doesn't flood the
    // log.
    if (ShiftJisToUtf8(bytes) != expected && ++differences <= 5) {
      std::string codes;
      for (const char byte : bytes) codes += std::to_string(static_cast<unsigned char>(byte)) + " ";
      ADD_FAILURE() << "bytes " << codes << "expected " << expected << ", got "
                    << ShiftJisToUtf8(bytes);
    }
  }
  iconv_close(converter);
  EXPECT_EQ(differences, 0);
  // Guards the sweep itself: if the byte checks accepted too little, few pairs would be compared
  // and the test would pass without proving much.
  EXPECT_GT(inputs.size(), 11000u);
}

// What text from outside keeps: whole characters, never a pair made up of
// the bytes on either side of a dropped control byte.
TEST(WithoutControlBytes, KeepsWholeCharactersOnly) {
  // Bytes are dropped one by one, not as sequences: of "\x1b[2J" just the ESC goes. In 88 7F 88 9F
  // the first 88 goes with the control byte, while in "\x88 a" the blank stays, as it is no
  // control byte.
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
