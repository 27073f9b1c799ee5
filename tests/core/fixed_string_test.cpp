// SPDX-License-Identifier: LGPL-2.1-or-later
#include "core/fixed_string.h"

#include <gtest/gtest.h>

#include <string_view>

namespace teno {
namespace {

// Whole characters only, however the last byte looks: a trail byte in the
// lead bytes' range ends a pair, a lead byte alone at the end goes.
TEST(WholeCharacterPrefix, EndsAtTheLastWholeCharacterWithinTheLimit) {
  struct Case {
    std::string_view text;
    size_t limit;
    size_t length;
  };
  constexpr Case kCases[] = {
      {"", 5, 0},
      {"abc", 5, 3},
      {"abc", 3, 3},
      {"abc", 2, 2},
      {"\x83\x41", 5, 2},           // a pair whose trail byte begins no pair
      {"\x82\xE0", 5, 2},           // a pair whose trail byte could begin one
      {"a\x82\xE0\x82\xE0", 5, 5},  // pairs after a single byte
      {"a\x82", 5, 1},              // a lead byte alone at the end
      {"\x82\xE0\x82", 5, 2},
      {"\x82\xE0\x82\xE0", 3, 2},  // the limit cuts a pair
      {"ab\x83\x41", 3, 2},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(WholeCharacterPrefix(c.text, c.limit), c.length)
        << ::testing::PrintToString(c.text) << " limit " << c.limit;
  }
}

TEST(FixedString, AppendTakesAllOrNothingAndAppendCutWholeCharacters) {
  FixedString<6> s;  // five bytes of text
  EXPECT_TRUE(s.Append("abc"));
  EXPECT_FALSE(s.Append("def"));
  EXPECT_EQ(s.view(), "abc");
  s.AppendCut("d\x82\xE0");
  EXPECT_EQ(s.view(), "abcd");
  EXPECT_EQ(s[s.size()], 0);  // the NUL after the text
  s.Assign("x\x83");
  EXPECT_EQ(s.view(), "x");
  EXPECT_STREQ(s.c_str(), "x");
}

}  // namespace
}  // namespace teno
