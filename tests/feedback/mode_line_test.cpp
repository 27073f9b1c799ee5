// SPDX-License-Identifier: LGPL-2.1-or-later
#include "feedback/mode_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "feedback/cue_steps.h"
#include "harness/fake_platform.h"

namespace teno {
namespace {

using testing::Outline;
using testing::TenoRun;

// 19 bytes, as each full-width character takes two: 2 spaces, 10 for 現在モード, 1 space, 2 for ＝ and 4
// spaces. The first label therefore starts at column 20.
constexpr const char* kTitle = "  現在モード ＝    ";

// Row 25 with the labels at columns 20, 40, 48 and 60.
std::string ModeRow(std::string_view input_mode, std::string_view width, std::string_view kind,
                    std::string_view kanji = "") {
  // The input mode's eight full-width characters fill columns 20 to 35, and the gap of four puts
  // the width at 40. Its 4 columns and a gap put the kind at 48, whose 8 columns and a gap put the
  // kanji label at 60. A label of another length would shift those after it.
  std::string row = std::string(kTitle) + std::string(input_mode) + "    " + std::string(width) +
                    "    " + std::string(kind);
  // Without a kanji label the gap is left out too, so the expected row ends with the kind.
  if (!kanji.empty()) row += "    " + std::string(kanji);
  return row;
}

TEST(ModeLineTest, InitialModeLineShowsTheDefaultsAndLeavesTheCursorAtTheText) {
  TenoRun run;
  // Starts the cursor away from column 1, row 3, so the checks below show that the drawing itself
  // puts it there.
  run.platform.screen.MoveCursor(30, 12);
  run.Call([&] { DrawInitialModeLine(run.teno); });
  // The initial line orders the words of its first label differently from the 点字書側点番号式 that
  // ShowModeLine is expected to give for the same defaults, so the two strings cannot be swapped.
  EXPECT_EQ(run.platform.screen.RowBytes(25), ModeRow("書側点字点番号式", "半角", "カタカナ"));
  EXPECT_EQ(run.platform.screen.CursorColumn(), 1);
  EXPECT_EQ(run.platform.screen.CursorRow(), 3);
  EXPECT_TRUE(run.platform.screen.CursorVisible());
}

TEST(ModeLineTest, LabelsFollowTheSettings) {
  const struct {
    const char* name;
    std::function<void(EntrySettings&)> setup;
    std::string row;
  } kCases[] = {
      {"defaults", [](EntrySettings&) {}, ModeRow("点字書側点番号式", "半角", "カタカナ")},
      {"dot numbers ignore the side", [](EntrySettings& s) { s.EmbossedSide = 1; },
       ModeRow("点字書側点番号式", "半角", "カタカナ")},
      {"same shape, writing side", [](EntrySettings& s) { s.SameShapeLayout = 1; },
       ModeRow("点字書側同形態式", "半角", "カタカナ")},
      {"same shape, embossed side",
       [](EntrySettings& s) {
         // The side shows only together with a layout that depends on it: here 書側 becomes 凸側,
         // while the dot-number row above ignores the same field.
         s.SameShapeLayout = 1;
         s.EmbossedSide = 1;
       },
       ModeRow("点字凸側同形態式", "半角", "カタカナ")},
      {"pager", [](EntrySettings& s) { s.CellCode = CellCode::kPager; },
       ModeRow("ポケベル的番号式", "半角", "かな英数")},
      {"NABCC, writing side",
       [](EntrySettings& s) {
         s.CellCode = CellCode::kNabcc;
         s.NabccActive = 1;
       },
       ModeRow("ＮＡＢＣＣ書形式", "半角", "英大文字")},
      {"NABCC, embossed side, full width",
       [](EntrySettings& s) {
         // Full width changes the width label alone; the kind stays 英大文字 although the kana setting
         // is hiragana.
         s.CellCode = CellCode::kNabcc;
         s.NabccActive = 1;
         s.EmbossedSide = 1;
         s.WidthKana = WidthKana::kFullHiragana;
       },
       ModeRow("ＮＡＢＣＣ凸形式", "全角", "英大文字")},
      {"plain keypad hides everything else",
       [](EntrySettings& s) {
         // The keypad mode overrides the other three settings: the row stays half width, shows no
         // layout and has no kanji label.
         s.TenKeyMode = 1;
         s.WidthKana = WidthKana::kFullHiragana;
         s.DictOn = 1;
         s.SameShapeLayout = 1;
       },
       ModeRow("テンキーボード式", "半角", "数字記号")},
      {"full-width hiragana", [](EntrySettings& s) { s.WidthKana = WidthKana::kFullHiragana; },
       ModeRow("点字書側点番号式", "全角", "ひらがな")},
      {"full-width katakana", [](EntrySettings& s) { s.WidthKana = WidthKana::kFullKatakana; },
       ModeRow("点字書側点番号式", "全角", "カタカナ")},
      {"foreign set 1", [](EntrySettings& s) { s.LetterSet = LetterSet::kForeignOne; },
       ModeRow("点字書側点番号式", "半角", "英大文字")},
      {"foreign set 2, one capital",
       [](EntrySettings& s) {
         // A capital for the next letter only still counts as small letters on the row; the label
         // changes to capitals only when all letters are capitals, as in the next case.
         s.LetterSet = LetterSet::kForeignTwo;
         s.CapitalState = CapitalState::kNextLetter;
       },
       ModeRow("点字書側点番号式", "半角", "英小文字")},
      {"foreign set 2, all capitals",
       [](EntrySettings& s) {
         s.LetterSet = LetterSet::kForeignTwo;
         s.CapitalState = CapitalState::kAllLetters;
       },
       ModeRow("点字書側点番号式", "半角", "英大文字")},
      {"dictionary on",
       [](EntrySettings& s) {
         s.DictOn = 1;
         s.WidthKana = WidthKana::kFullHiragana;
       },
       ModeRow("点字書側点番号式", "全角", "ひらがな", "漢字入力可能")},
      {"dictionary on in foreign set 1",
       [](EntrySettings& s) {
         // DictOn alone does not bring up the kanji label: with foreign letters at half width the
         // row ends with the kind.
         s.DictOn = 1;
         s.LetterSet = LetterSet::kForeignOne;
       },
       ModeRow("点字書側点番号式", "半角", "英大文字")},
      {"dictionary on with pager codes",
       [](EntrySettings& s) {
         s.DictOn = 1;
         s.CellCode = CellCode::kPager;
       },
       ModeRow("ポケベル的番号式", "半角", "かな英数")},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TenoRun run;
    // The default line is drawn before the settings change, so each case also checks that
    // ShowModeLine replaces labels already on the row.
    run.Call([&] { DrawInitialModeLine(run.teno); });
    c.setup(run.teno.settings);
    run.Call([&] { ShowModeLine(run.teno); });
    EXPECT_EQ(run.platform.screen.RowBytes(25), c.row);
  }
}

TEST(ModeLineTest, RedrawingErasesTheLabelsThatNoLongerApply) {
  TenoRun run;
  run.Call([&] { DrawInitialModeLine(run.teno); });
  run.teno.settings.DictOn = 1;
  run.teno.settings.SameShapeLayout = 1;
  run.teno.settings.EmbossedSide = 1;
  run.Call([&] { ShowModeLine(run.teno); });
  // Puts all settings back to their defaults at once. The row is compared whole, so anything left
  // over from the longer or different labels would fail the test.
  run.teno.settings = EntrySettings{};
  run.Call([&] { ShowModeLine(run.teno); });
  EXPECT_EQ(run.platform.screen.RowBytes(25), ModeRow("点字書側点番号式", "半角", "カタカナ"));
}

TEST(ModeLineTest, RedrawingKeepsTheCursorAndTheTitle) {
  TenoRun run;
  run.Call([&] { DrawInitialModeLine(run.teno); });
  run.platform.screen.MoveCursor(12, 8);
  // On a PC-98 console this sequence hides the cursor. The check for a visible cursor below
  // therefore expects the redraw to show it, not to put back the state it found.
  run.platform.screen.Write("\x1b[>5h");
  run.Call([&] { ShowModeLine(run.teno); });
  EXPECT_EQ(run.platform.screen.RowBytes(25).substr(0, 19), kTitle);
  EXPECT_EQ(run.platform.screen.CursorColumn(), 12);
  EXPECT_EQ(run.platform.screen.CursorRow(), 8);
  EXPECT_TRUE(run.platform.screen.CursorVisible());
}

TEST(ModeStatusTest, PlaysEachSettingsCueWithPauses) {
  // The cues come in a fixed order: T13, input layout, letter set, width, kana kind, dictionary.
  // At half width a plain 2000 Hz tone of 50 ms takes the place of the kana cue. The pause after
  // it reads as "rest" because the tone's stop comes right before the wait; after a drained cue it
  // reads as "hold".
  const struct {
    const char* name;
    std::function<void(EntrySettings&)> setup;
    std::string heard;
  } kCases[] = {
      {"defaults", [](EntrySettings&) {},
       "T13, hold 400, T52, hold 400, T22, hold 400, T61, hold 400, 2000/50, rest 400, "
       "T65"},
      {"full-width katakana", [](EntrySettings& s) { s.WidthKana = WidthKana::kFullKatakana; },
       "T13, hold 400, T52, hold 400, T22, hold 400, T60, hold 400, T62, hold 400, T65"},
      {"same shape, foreign set 1, hiragana, dictionary on",
       [](EntrySettings& s) {
         s.SameShapeLayout = 1;
         s.LetterSet = LetterSet::kForeignOne;
         s.WidthKana = WidthKana::kFullHiragana;
         s.DictOn = 1;
       },
       "T13, hold 400, T55, hold 400, T20, hold 400, T60, hold 400, T63, hold 400, T64"},
      {"pager, foreign set 2",
       [](EntrySettings& s) {
         s.CellCode = CellCode::kPager;
         s.LetterSet = LetterSet::kForeignTwo;
       },
       "T13, hold 400, T53, hold 400, T21, hold 400, T61, hold 400, 2000/50, rest 400, "
       "T65"},
      {"NABCC on the embossed side, plain keypad",
       [](EntrySettings& s) {
         // The side and the keypad mode add no cue of their own. Only T54 differs from the
         // defaults, unlike on the mode line, where the keypad hides the rest.
         s.CellCode = CellCode::kNabcc;
         s.EmbossedSide = 1;
         s.TenKeyMode = 1;
       },
       "T13, hold 400, T54, hold 400, T22, hold 400, T61, hold 400, 2000/50, rest 400, "
       "T65"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TenoRun run;
    c.setup(run.teno.settings);
    // A place other than the text start, so the checks at the end show that the cursor is put back
    // where it was.
    run.platform.screen.MoveCursor(5, 4);
    run.Call([&] { PlayModeStatus(run.teno); });
    EXPECT_EQ(Outline(run.platform.beeper.Events()), c.heard);
    // The announcement must leave no message behind, neither on the status row nor in the stored
    // number.
    EXPECT_EQ(run.platform.screen.RowBytes(24), "");
    EXPECT_EQ(run.teno.MessageNumber, 0);
    EXPECT_EQ(run.platform.screen.CursorColumn(), 5);
    EXPECT_EQ(run.platform.screen.CursorRow(), 4);
  }
}

}  // namespace
}  // namespace teno
