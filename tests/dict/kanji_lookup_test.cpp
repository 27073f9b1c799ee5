// SPDX-License-Identifier: LGPL-2.1-or-later
#include "dict/kanji_lookup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "dict/dictionary.h"
#include "harness/fake_platform.h"
#include "shell/script_support.h"

namespace teno::testing {
namespace {

// ABC and AB share a beginning; C follows an empty line; E holds a lead
// byte without its second byte; F a lead byte that a control byte cuts off
// before 亜; D is on a last line without its end.
constexpr char kDictionary[] = "ABC漢\r\nAB字\r\n\r\nC山\r\nE\x88\r\nF\x88\x7F亜\r\nD川";

struct Case {
  const char* name;
  const char* keys;  // after ".9" has switched the dictionary on
  const char* text;  // what reaches the TextBuffer
};

TEST(KanjiLookup, CellsSeparatedByZeroFindTheirEntry) {
  const Case cases[] = {
      {"AB, not ABC: the first match is the whole code", "1012\r", "字"},
      {"ABC", "1012014\r", "漢"},
      {"an empty cell adds nothing", "10012\r", "字"},
      {"a trailing zero adds nothing", "10120\r", "字"},
      {"dots in any order, each once", "10211\r", "字"},
      {"after an empty line", "140\r", "山"},
      {"no entry", "1012015\r", ""},
      {"a last line without its end", "1450\r", ""},
      {"an entry with no whole character", "150\r", ""},
      {"a lead byte cut off by a control byte", "1240\r", "亜"},
      {"seven keys in a cell", "12345610\r", ""},
      {"eight cells", "101010101010101\r", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TenoRun run;
    run.platform.system.WriteFile("teno.dic", kDictionary);
    run.Run({}, std::string(".9") + c.keys);
    EXPECT_EQ(run.teno.text.view(), c.text);
    const bool found = *c.text != 0;
    if (found) {
      EXPECT_EQ(run.teno.LastChunk.view(), c.text);
    }
    const std::string log = CuesAfterStartup(run);
    EXPECT_EQ(log.ends_with("T03 T68"), !found) << log;
    EXPECT_EQ(run.platform.screen.RowBytes(24).find("文字登録がありません") != std::string::npos,
              !found);
  }
}

TEST(KanjiLookup, ACellWithoutAZeroKeyIsKana) {
  TenoRun run;
  run.platform.system.WriteFile("teno.dic", kDictionary);
  run.Run({}, ".91\r");
  EXPECT_EQ(run.teno.text.view(), "あ");
}

TEST(KanjiLookup, TheZeroKeyIsASpaceWhenTypedFirst) {
  TenoRun run;
  run.platform.system.WriteFile("teno.dic", kDictionary);
  run.Run({}, ".90");
  EXPECT_EQ(run.teno.text.view(), "　");
}

TEST(KanjiLookup, AKanjiCodeTakesUpToThirtyKeys) {
  TenoRun run;
  run.platform.system.WriteFile("teno.dic", kDictionary);
  // 29 keys, then the 30th completes the entry by itself: seven cells of
  // dot 1 and a trailing zero are no code of this dictionary.
  run.Run({}, ".9" + std::string(29, '1') + "0");
  EXPECT_TRUE(run.platform.screen.RowBytes(24).find("文字登録がありません") != std::string::npos);
}

TEST(KanjiLookup, KeysAndEntries) {
  EXPECT_EQ(KanjiKeyOf("3456001")->view(), "#A");
  EXPECT_EQ(KanjiKeyOf("0"), std::nullopt);
  EXPECT_EQ(FindKanji("AB字 AB漢 ", "AB"), "字");
  EXPECT_EQ(FindKanji("ABC字 ", "AB"), std::nullopt);
  EXPECT_EQ(FindKanji("A字", "A"), std::nullopt);
}

}  // namespace
}  // namespace teno::testing

namespace teno::testing {
namespace {

// The dictionaries the build puts beside teno fit the buffer whole, and 山
// is found in each by its code; so are the characters the table's escapes
// got wrong (〔 written as ―) and a code that braille writes between blanks.
TEST(ShippedDictionaries, LoadWholeAndHoldTheirKanji) {
  const char* build_dir = std::getenv("TENO_BUILD_DIR");
  ASSERT_NE(build_dir, nullptr) << "run through ctest";
  const struct {
    const char* file;
    const char* keys;
    const char* text;
  } cases[] = {
      {"teno.dic", ".94560156034\r", "山"}, {"teno8.dic", ".83401\r", "山"},
      {"teno.dic", ".9404012356\r", "〔"},  // 4-4-12356
      {"teno.dic", ".945013456\r", "♂"},    // 45-13456, \x1541 in the table
      {"teno.dic", ".9260\r", "＋"},        // 0-26-0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::ifstream shipped(std::string(build_dir) + "/" + c.file, std::ios::binary);
    ASSERT_TRUE(shipped) << "not beside the built teno";
    std::ostringstream bytes;
    bytes << shipped.rdbuf();
    TenoRun run;
    run.platform.system.WriteFile(c.file, bytes.str());
    run.Run({}, c.keys);
    EXPECT_EQ(run.teno.text.view(), c.text);
    EXPECT_LT(run.teno.dict.DictText.size(), kDictTextLimit);
  }
}

}  // namespace
}  // namespace teno::testing
