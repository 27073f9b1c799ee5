// SPDX-License-Identifier: LGPL-2.1-or-later
#include "core/key_maps.h"

#include <gtest/gtest.h>

namespace teno {
namespace {

// Checks how typed keys become dots, and how keypad keys map to the dots of a cell. SortDotKeys
// looks at the first six keys, drops those that are no dot, and gives the rest once each in
// ascending order: in "3210456" the 0 uses up a place, so the 6 comes too late.
TEST(SortDotKeys, KeepsTheDotsOfTheFirstSixKeysOnceInOrder) {
  struct Case {
    const char* keys;
    const char* dots;
  } cases[] = {
      {"1241", "124"},  {"", ""},        {"7890", ""},         {"6543210", "123456"},
      {"1111112", "1"}, {"1230", "123"}, {"3210456", "12345"}, {"16", "16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(std::string(SortDotKeys(c.keys).view()), c.dots);
  }
}

// Only 1, 2, 4, 5, 7 and 8 survive. The same six-key limit holds: the 8 in "2222228" is the
// seventh key.
TEST(SortNabccKeys, KeepsTheNabccKeysInTheirOrder) {
  EXPECT_EQ(std::string(SortNabccKeys("87541").view()), "14578");
  EXPECT_EQ(std::string(SortNabccKeys("3690").view()), "");
  EXPECT_EQ(std::string(SortNabccKeys("2222228").view()), "2");
}

TEST(KeyMaps, SameShapePicturesTheCellAndEmbossedMirrorsIt) {
  // The keypad block 7 8 / 4 5 / 1 2 as typed on each side.
  const char* block = "784512";
  std::string writing_side, embossed_side;
  for (const char* key = block; *key; ++key) {
    writing_side += static_cast<char>(KeyMapSameShape(*key));
    // KeyMapEmbossed has to come first, as it swaps the block's two columns: 7 becomes 8, which
    // then gives dot 1, where the writing side has dot 4.
    embossed_side += static_cast<char>(KeyMapSameShape(KeyMapEmbossed(*key)));
  }
  EXPECT_EQ(writing_side, "415263");
  EXPECT_EQ(embossed_side, "142536");
  EXPECT_EQ(KeyMapSameShape('3'), '7');  // backspace
  EXPECT_EQ(KeyMapSameShape('6'), '8');  // cancel
  EXPECT_EQ(KeyMapSameShape('9'), '9');
  EXPECT_EQ(KeyMapEmbossed('3'), '3');
  EXPECT_EQ(KeyMapEmbossed('+'), '+');
}

}  // namespace
}  // namespace teno
