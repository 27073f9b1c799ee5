// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/braille_view.h"

#include <gtest/gtest.h>

#include "core/width_conversion.h"
#include "feedback/messages.h"
#include "harness/fake_platform.h"
#include "shell/braille_text.h"

namespace teno::testing {
namespace {

// 山 in the six-dot kanji code: 456-156-34, stored as NABCC "_:/".
constexpr const char* kMountainDictionary = "_:/山\r\n";

// Each case types its keys into a fresh run and compares the last frame the display received.
// DotNumbers gives one group per cell, with 0 for a blank cell, so "16 0 16 78" is ｶ, a space, ｶ
// and the cursor cell. Keys not yet ended by RETURN are merged into the cursor cell: 1 and 4 on
// top of 78 give 1478.
TEST(BrailleView, TheLineAsTheUserWritesIt) {
  struct Case {
    const char* what;
    const char* keys;
    const char* display;  // after the last key; the cursor cell has dots 7 and 8
  } cases[] = {
      {"kana", "16\r", "16 78"},
      {"a voiced kana: its prefix cell and base cell", "5+16\r", "5 16 78"},
      {"a contracted voiced kana", "45+246\r14\r", "45 246 14 78"},
      {"a digit after the number sign", "3456+12\r1\r", "3456 12 1 78"},
      {"the number sign again after a kana", "3456+12\r\r16\r3456+1\r", "16 3456 1 78"},
      {"letters after the foreign-letter sign", "*1\r12\r", "56 1 12 78"},
      {"a space is a blank cell",
       "16\r0"
       "16\r",
       "16 0 16 78"},
      {"the dots pressed so far on the cursor cell", "16\r14", "16 1478"},
      {"a kanji as the code it was typed with", ".94560156034\r", "456 156 34 78"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TenoRun run;
    run.platform.braille.present = true;
    run.platform.system.WriteFile("teno.dic", kMountainDictionary);
    run.Run({}, c.keys);
    // Stops the test here if nothing was shown, since back() on an empty vector is undefined.
    ASSERT_FALSE(run.platform.braille.frames.empty());
    EXPECT_EQ(DotNumbers(run.platform.braille.frames.back()), c.display);
  }
}

// The first RETURN writes ｶ; the second finds an empty cell and makes a line end, whose message
// takes over the display.
TEST(BrailleView, AMessageShowsAsKanaUntilTheNextKey) {
  TenoRun run;
  run.platform.braille.present = true;
  run.Run({}, "16\r\r");
  // 改行 read ｶｲｷﾞｮｳ: ｶ ｲ, then ｷﾞｮ as the voiced contraction sign 45 and ｺ, then ｳ.
  EXPECT_EQ(DotNumbers(run.platform.braille.frames.back()), "16 12 45 246 14");
  // Continue adds a key to the same session. The cursor is on a new, empty line, so the one cell
  // shown is dot 1 merged with the cursor's 7 and 8.
  run.Continue("1");
  EXPECT_EQ(DotNumbers(run.platform.braille.frames.back()), "178") << "the new line, a key pressed";
  run.platform.braille.PanRight();
  EXPECT_EQ(DotNumbers(run.platform.braille.frames.back()), "16 12 45 246 14")
      << "the last message stays to pan to";
}

TEST(BrailleView, ASaveNoticeReadsInKanaUntilTheRowIsCleared) {
  TenoRun run;
  run.platform.braille.present = true;
  run.Run({}, "16\r..\r");
  // The file has a CR LF although no line end was typed. The save must have worked before the
  // notice about it means anything.
  ASSERT_EQ(run.platform.system.ReadFile("tenomemo.txt"), "\xB6\r\n");
  EXPECT_EQ(DotNumbers(run.platform.braille.frames.back()),
            DotNumbers(BrailleOfReading("ﾌﾞﾝｼｮｦ ｾｰﾌﾞ ｼﾏｼﾀ")));
  // Two ｶ were typed in all, but just the new one shows: the saved one is no longer on the line.
  run.Continue("16\r");
  EXPECT_EQ(DotNumbers(run.platform.braille.frames.back()), "16 78")
      << "the notice goes with the row it stood on";
}

// TAB is refused, which sends two frames: one with all eight dots of each cell raised, then the
// reading of the error message.
TEST(BrailleView, TheErrorBuzzFlashesEveryDot) {
  TenoRun run;
  run.platform.braille.present = true;
  run.Run({}, "16\r\t");
  const std::vector<BrailleCells>& frames = run.platform.braille.frames;
  // Without two frames, size() - 2 would wrap round to a huge index.
  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(run.platform.braille.flashes, 1);
  EXPECT_EQ(frames[frames.size() - 2], BrailleCells(FakeBrailleDisplay::kWidth, 0xFF));
  // ＥＲＲＯＲ read ｴﾗｰ: cells 124, 15, 25.
  EXPECT_EQ(DotNumbers(frames.back()), "124 15 25") << "the text stays: the message after";
  EXPECT_EQ(run.teno.text.view(), "ｶ");
}

// These are the keys of the buzz test above, so a text line, a flash and a message would all have
// had cause to be shown.
TEST(BrailleView, NothingIsComposedWithoutADisplay) {
  TenoRun run;
  run.Run({}, "16\r\t");
  EXPECT_EQ(run.platform.braille.shows_while_absent, 0);
  EXPECT_TRUE(run.platform.braille.frames.empty());
}

TEST(BrailleView, EveryMessageReadsInKanaBraille) {
  for (int number = 1; number <= kMessageCount; ++number) {
    SCOPED_TRACE(number);
    const BrailleCells cells = BrailleOfReading(MessageReading(number));
    // The two high bits are dots 7 and 8, which the cursor cell uses; a reading must leave them
    // clear.
    for (const uint8_t cell : cells) EXPECT_EQ(cell & 0xC0, 0) << "a six-dot kana cell";
  }
}

TEST(BrailleView, FullWidthCharactersReadBackAsHalfWidth) {
  struct Case {
    const char* full;
    const char* half;
  } cases[] = {
      {"が", "ｶﾞ"}, {"ガ", "ｶﾞ"}, {"ぱ", "ﾊﾟ"}, {"ヴ", "ｳﾞ"}, {"か", "ｶ"},
      {"ン", "ﾝ"},  {"。", "｡"},  {"Ａ", "A"},  {"１", "1"},  {"山", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    EXPECT_EQ(HalfWidthForm(c.full), c.half);
  }
}

}  // namespace
}  // namespace teno::testing
