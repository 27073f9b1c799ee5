// SPDX-License-Identifier: LGPL-2.1-or-later
#include "feedback/status_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "feedback/cue_steps.h"
#include "feedback/mode_line.h"
#include "harness/fake_platform.h"

namespace teno {
namespace {

using testing::Outline;
using testing::TenoRun;

// The row as RowBytes gives it: `text` from `column` on.
std::string At(int column, std::string_view text) {
  // Columns count from 1, so column 45 needs 44 blanks in front. Nothing is padded on the right,
  // because RowBytes leaves out trailing blanks: an erased row reads as an empty string in the
  // tests below.
  return std::string(column - 1, ' ') + std::string(text);
}

void Nothing(Teno&) {}

class StatusLineTest : public ::testing::Test {
 protected:
  // Shows `number` with the cursor in the text area, as the key loop does.
  void Show(int number) {
    run.teno.MessageNumber = number;
    // A place away from row 24, so a test can see that the cursor is put back to column 7, row 5
    // after the message has been written.
    run.platform.screen.MoveCursor(7, 5);
    run.Call([&] { ShowStatusLine(run.teno); });
  }

  std::string Row(int row) const { return run.platform.screen.RowBytes(row); }
  Color ColorAt(int column, int row) const { return run.platform.screen.Cell(column, row).color; }

  TenoRun run;
};

// Every entry with a text of its own; the entries made from the state (62,
// 63, 65, 107) have tests of their own below.
TEST_F(StatusLineTest, CatalogueEntriesStandAtTheirColumnsInTheirColours) {
  const struct {
    int number;
    // Puts the state in place that the text depends on, before ShowStatusLine runs. Numbers 33 and
    // 69 stand twice because their text follows the dictionary: with DictRequest 8 entry 33 names
    // TENO8.DIC, with only the key 9 in the cell it names TENO.DIC.
    std::function<void(Teno&)> setup;
    int column;
    std::string text;
    Color color;  // of the first character
  } kCases[] = {
      {1, Nothing, 45, "文節削除ほか", Color::kCyan},
      {2, Nothing, 45, "１行削除", Color::kCyan},
      {3, Nothing, 45, "２行削除", Color::kCyan},
      {4, Nothing, 45, "テキストクリア", Color::kCyan},
      {5, Nothing, 45, "ファンクションＥＴＣ", Color::kCyan},
      {6, Nothing, 45, "セーブ＆クリア ほか", Color::kCyan},
      {7, Nothing, 45, "セーブ＆クイット ほか", Color::kCyan},
      {8, Nothing, 45, "クイット", Color::kCyan},
      {9, Nothing, 45, "日付", Color::kCyan},
      {10, Nothing, 45, "時刻", Color::kCyan},
      {11, Nothing, 45, "日付＆時刻", Color::kCyan},
      {12, Nothing, 45, "カタカナ", Color::kCyan},
      {13, Nothing, 45, "ひらがな", Color::kCyan},
      {14, Nothing, 45, "外字１", Color::kCyan},
      {15, Nothing, 45, "外字２", Color::kCyan},
      {16, Nothing, 45, "仮名", Color::kCyan},
      {17, Nothing, 45, "ポケベル", Color::kCyan},
      {18, Nothing, 45, "ＮＡＢＣＣ", Color::kCyan},
      {19, Nothing, 45, "点字点", Color::kCyan},
      {20, Nothing, 45, "全角", Color::kCyan},
      {21, Nothing, 45, "半角", Color::kCyan},
      {22, Nothing, 45, "テンキー", Color::kCyan},
      {23, Nothing, 45, "テノ", Color::kCyan},
      {24, Nothing, 45, "辞書ＯＮ", Color::kCyan},
      {25, Nothing, 45, "辞書ＯＦＦ", Color::kCyan},
      {26, Nothing, 45, "ＥＲＲＯＲ", Color::kRed},
      {27, [](Teno& t) { t.save.SaveFileName.Assign("memo.txt"); }, 29,
       "セーブファイル名変更ＯＫ  memo.txt", Color::kCyan},
      {28, Nothing, 41, "セーブファイル名標準  TENOMEMO.TXT(TXN)", Color::kCyan},
      {29, Nothing, 45, "一時外字２", Color::kCyan},
      {30, Nothing, 45, "キャンセル", Color::kCyan},
      {31, Nothing, 45, "ファイル TENO.TBL がありません。", Color::kRed},
      {32, Nothing, 45, "ファイル TENO.NAM がありません。", Color::kRed},
      {33, [](Teno& t) { t.dict.DictRequest = 8; }, 35, "辞書ファイル TENO8.DIC がありません。",
       Color::kRed},
      {33, [](Teno& t) { t.cell.keys.Assign("9"); }, 35, "辞書ファイル TENO.DIC がありません。",
       Color::kRed},
      {34, Nothing, 25, "ユーザーズ辞書 ファイル TENOMY.DIC がありません。", Color::kRed},
      {35, Nothing, 45, "辞書読み込み限界", Color::kRed},
      {41, Nothing, 45, "文字列がありません", Color::kRed},
      {42, Nothing, 45, "文字登録がありません", Color::kRed},
      {43, Nothing, 45, "セーブ用の文字列がありません", Color::kRed},
      {44, Nothing, 45, "文字がありません", Color::kRed},
      {45, Nothing, 45, "テキストがありません", Color::kRed},
      {51, Nothing, 45, "ライントップ", Color::kYellow},
      {52, Nothing, 45, "モード状況 ＢＭＭ", Color::kCyan},
      {53, Nothing, 45, "テキストトップ", Color::kYellow},
      {54, Nothing, 9, "ＢＭＭ ＡＬＬ ＴＯＮＥＳ   どれかキーを押すと中断できます。",
       Color::kYellow},
      {55, Nothing, 45, "メモ開始", Color::kCyan},
      {56, Nothing, 45, "メモ終了", Color::kCyan},
      {57, Nothing, 45, "試聴中断", Color::kCyan},
      {58, Nothing, 45, "メモ限界", Color::kYellow},
      {59, Nothing, 45, "メモ中断", Color::kCyan},
      {60, Nothing, 29, "セーブファイル名変更ＯＫ  日付時刻.TXT", Color::kCyan},
      {61, Nothing, 45, "点字形", Color::kCyan},
      {64, Nothing, 45, "否行頭", Color::kRed},
      {66, Nothing, 45, "行結合", Color::kCyan},
      {67, Nothing, 45, "行結合 行末", Color::kYellow},
      {68, Nothing, 45, "文頭 大文字", Color::kCyan},
      {69, [](Teno& t) { t.dict.DictRequest = 8; }, 45, "漢点字用辞書読み込み中", Color::kCyan},
      {69, Nothing, 45, "６点漢字用辞書読み込み中", Color::kCyan},
      {70, Nothing, 45, "以後大文字", Color::kCyan},
      {71, Nothing, 45, "以後小文字", Color::kCyan},
      {72, Nothing, 13, "注意  コマンドオプションからの指定セーブファイル名は、不正です。",
       Color::kYellow},
      {73, Nothing, 13, "コマンドオプションからのセーブファイル名は指定されていません。",
       Color::kRed},
      {74, [](Teno& t) { t.save.SaveFileName.Assign("a.txt"); }, 10,
       "セーブファイル名変更ＯＫ コマンドオプションからの a.txt", Color::kCyan},
      {75, Nothing, 3, "コマンドオプションからの指定セーブファイル名は 不正です。", Color::kRed},
      {76, Nothing, 3,
       "コマンドオプションからの指定セーブファイル名が不正のため、標準名に変更します。",
       Color::kRed},
      {77, Nothing, 13, "環境変数からの指定セーブファイル名は 不正です。", Color::kRed},
      {78, [](Teno& t) { t.save.SaveFileName.Assign("env.txt"); }, 15,
       "セーブファイル名変更ＯＫ 環境変数からの env.txt", Color::kCyan},
      {79, Nothing, 18, "環境変数からのセーブファイル名は指定されていません。", Color::kRed},
      {80, Nothing, 8, "環境変数からの指定セーブファイル名が不正のため、標準名に変更します。",
       Color::kRed},
      {81, Nothing, 18, "注意  環境変数からの指定セーブファイル名は、不正です。", Color::kYellow},
      {82, [](Teno& t) { t.save.SaveFileName.Assign("b.txt"); }, 5,
       "セーブファイル名登録ＯＫ テノ実行中からの b.txt", Color::kCyan},
      {83, [](Teno& t) { t.save.SaveFileName.Assign("c.txt"); }, 5,
       "セーブファイル名変更ＯＫ テノ実行中からの c.txt", Color::kCyan},
      {84, Nothing, 18, "テノ実行中からのセーブファイル名は指定されていません。", Color::kRed},
      {85, Nothing, 19, "セーブファイル名入力には、改行をしてから実行してください。", Color::kRed},
      {86, Nothing, 35, "セーブファイル名登録中断", Color::kCyan},
      {87, Nothing, 18, "テノ実行中からのセーブファイル名は不正です。", Color::kRed},
      {88, Nothing, 45, "半角  外字１", Color::kCyan},
      {89, Nothing, 10, "セーブファイル名入力中には、このコマンドは使えません。", Color::kRed},
      {90, Nothing, 10, "このモードでは、字形リバースできません。", Color::kRed},
      {91, Nothing, 45, "凸側", Color::kCyan},
      {92, Nothing, 45, "書側", Color::kCyan},
      {93, Nothing, 5, "テキストがありますが終了してもよろしいですか  リターン ／ ８  ？",
       Color::kYellow},
      {94, Nothing, 45, "読み終了", Color::kCyan},
      {95, Nothing, 45, "スタック", Color::kCyan},
      {96, Nothing, 45, "スタック中断", Color::kCyan},
      {97, Nothing, 45, "ここでは使用できません。", Color::kRed},
      {98, Nothing, 45, "入力文字数オーバー。", Color::kRed},
      {101, Nothing, 45, "ウィンドウトップ", Color::kYellow},
      {102, Nothing, 45, "前方一致", Color::kCyan},
      {103, Nothing, 45, "曖昧検索", Color::kCyan},
      {104, Nothing, 45, "文字ビープモニター ＯＦＦ", Color::kCyan},
      {105, Nothing, 45, "文字ビープモニター ＯＮ", Color::kCyan},
      {106, Nothing, 45, "後方一致", Color::kCyan},
      {108, Nothing, 45, "入力 ＯＫ", Color::kCyan},
      {111, Nothing, 45, "キーエコー  オフ", Color::kYellow},
      {112, Nothing, 45, "キーエコー  オン", Color::kYellow},
      {113, Nothing, 45, "ボイス  オフ", Color::kYellow},
      {114, Nothing, 45, "ボイス  オン", Color::kYellow},
      {115, Nothing, 45, "交換用の辞書がありません。", Color::kRed},
      {116, Nothing, 45, "使用辞書交換。", Color::kCyan},
      {117, Nothing, 45, "辞書が取り込まれていません。", Color::kRed},
      {118, Nothing, 45, "改行", Color::kCyan},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.number);
    TenoRun fresh;
    c.setup(fresh.teno);
    fresh.teno.MessageNumber = c.number;
    fresh.Call([&] { ShowStatusLine(fresh.teno); });
    // The whole row is compared, so stray text to the left of the column or behind the message
    // would fail. The colour is read from the first character alone; changes within a message are
    // tested separately.
    EXPECT_EQ(fresh.platform.screen.RowBytes(24), At(c.column, c.text));
    EXPECT_EQ(fresh.platform.screen.Cell(c.column, 24).color, c.color);
    EXPECT_EQ(fresh.teno.MessageNumber, c.number);
  }
}

TEST_F(StatusLineTest, ColourChangesInsideOneMessage) {
  Show(54);  // the header: yellow, then the hint in light blue
  // The header starts at column 9 and takes 27 columns: 11 wide letters of two columns each and 5
  // blanks. The hint therefore starts at column 36.
  EXPECT_EQ(ColorAt(36, 24), Color::kCyan);
  Show(93);  // the answer key in reverse yellow
  // The question starts at column 5 and its 22 wide characters end at column 48. Two blanks fill
  // 49 and 50 and the answer key starts at 51. Column 49 shows that the reverse does not spread to
  // the left.
  const ScreenCell& answer = run.platform.screen.Cell(51, 24);
  EXPECT_EQ(answer.color, Color::kYellow);
  EXPECT_TRUE(answer.reverse);
  EXPECT_FALSE(run.platform.screen.Cell(49, 24).reverse);
}

TEST_F(StatusLineTest, NumbersWithoutTextEraseTheRowAndPutTheCursorBack) {
  // 0 and -1 lie below the first entry, kMessageCount + 1 and 32767 above the last, and the others
  // are gaps in between.
  for (int number : {0, 36, 50, 99, 100, 110, kMessageCount + 1, -1, 32767}) {
    SCOPED_TRACE(number);
    // Left over from before: a text in red, the cursor hidden.
    run.platform.screen.MoveCursor(1, 24);
    run.platform.screen.Write("\x1b[>5h\x1b[17mleft over from before");
    Show(number);
    EXPECT_EQ(Row(24), "");
    EXPECT_EQ(run.platform.screen.CursorColumn(), 7);
    EXPECT_EQ(run.platform.screen.CursorRow(), 5);
    EXPECT_TRUE(run.platform.screen.CursorVisible());
    EXPECT_EQ(run.teno.MessageNumber, number);
    // The colour is reset: the next console write is plain white again.
    run.platform.screen.Write("x");
    // The x lands at column 7, row 5 because the cursor was put back there, so one write checks
    // both the place and the colour.
    EXPECT_EQ(ColorAt(7, 5), Color::kWhite);
  }
}

TEST_F(StatusLineTest, AMessageLeavesTheCursorAndTheColourAsTheyWere) {
  // The cursor starts hidden, so finding it visible afterwards shows that drawing a message ends
  // with turning it on.
  run.platform.screen.Write("\x1b[>5h");
  Show(97);
  EXPECT_EQ(run.platform.screen.CursorColumn(), 7);
  EXPECT_EQ(run.platform.screen.CursorRow(), 5);
  EXPECT_TRUE(run.platform.screen.CursorVisible());
  run.platform.screen.Write("x");
  EXPECT_EQ(ColorAt(7, 5), Color::kWhite);
}

TEST_F(StatusLineTest, PreviousKeysTakeTheDirectWriteColour) {
  run.teno.cell.PreviousKeyEntry.Assign("145");
  // The message has two sources of colour: the label brings its own light blue, the keys take the
  // colour set here, where 2 is green. The label and its blanks fill columns 29 to 44, so the keys
  // start at 45.
  run.platform.screen.SetTextColor(2);
  Show(62);
  EXPECT_EQ(Row(24), At(29, "前字スタンバイ  145"));
  EXPECT_EQ(ColorAt(29, 24), Color::kCyan);
  EXPECT_EQ(ColorAt(45, 24), Color::kGreen);
}

TEST_F(StatusLineTest, RemovedCellIsShownInTypingOrderAndAsPressed) {
  const struct {
    const char* name;
    int cell_code;
    int embossed;
    // The stored order is the reverse of the typing order: 52 was typed 2, 5 and is shown that
    // way. With cell code 2 on the embossed side the numbers are also mirrored, 1 with 2, 4 with 5
    // and 7 with 8, while 3 stays, so 52 gives 1 4. Cell code 0 is not mirrored on the embossed
    // side.
    const char* stored;  // last key first
    std::string row;
  } kCases[] = {
      {"braille", 0, 0, "52", At(45, "終桝削除 2 5")},
      {"NABCC writing side", 2, 0, "52", At(45, "終桝削除 2 5")},
      {"NABCC embossed side", 2, 1, "52", At(45, "終桝削除 1 4")},
      {"NABCC embossed side, every column", 2, 1, "8754321", At(45, "終桝削除 2 1 3 5 4 8 7")},
      {"same shape, embossed side", 0, 1, "52", At(45, "終桝削除 2 5")},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TenoRun fresh;
    fresh.teno.settings.CellCode = static_cast<CellCode>(c.cell_code);
    fresh.teno.settings.EmbossedSide = c.embossed;
    fresh.teno.cell.RemovedCell.Assign(c.stored);
    // A key left in the cell means that the cell is not empty yet, so neither the cleared notice
    // nor its cue T05 appears.
    fresh.teno.cell.keys.Assign("3");
    fresh.teno.MessageNumber = 63;
    fresh.Call([&] { ShowStatusLine(fresh.teno); });
    EXPECT_EQ(fresh.platform.screen.RowBytes(24), c.row);
    EXPECT_EQ(fresh.platform.screen.Cell(54, 24).color, Color::kYellow);
    EXPECT_EQ(fresh.platform.beeper.CueLog(), "");
  }
}

TEST_F(StatusLineTest, RemovingTheWholeCellSaysSoAndPlaysTheCancelCue) {
  // The keys stay empty here, which is what makes the message add the notice and play T05 after a
  // pause of 200.
  run.teno.cell.RemovedCell.Assign("41");
  Show(63);
  EXPECT_EQ(Row(24), At(45, "終桝削除 1 4 桝クリア"));
  EXPECT_EQ(Outline(run.platform.beeper.Events()), "hold 200, T05");
}

TEST_F(StatusLineTest, LastDotMessageNamesTheKeyAndTheClearedCell) {
  const struct {
    const char* name;
    int cell_code;
    int embossed;
    // The keys as they are before the removal. The last one is named, and a single key means that
    // the cell is about to become empty: 13 names 3 and plays nothing, 3 alone adds the notice and
    // the cue.
    const char* keys;
    // The wording follows the cell code. Code 0 adds の点 after a dot but not after the key 0, and
    // says 桝クリア; codes 1 and 2 give the bare number and 文字クリア. On the embossed side of code 2 the
    // number is mirrored first, so 15 names 4 and not 5.
    std::string row;
    std::string heard;
  } kCases[] = {
      {"braille, the only dot", 0, 0, "3", At(45, "終点削除 3 の点 桝クリア"), "hold 200, T05"},
      {"braille, one dot of two", 0, 0, "13", At(45, "終点削除 3 の点"), ""},
      {"braille, the 0 key", 0, 0, "0", At(45, "終点削除 0  桝クリア"), "hold 200, T05"},
      {"pager, the only key", 1, 0, "7", At(45, "終点削除 7  文字クリア"), "hold 200, T05"},
      {"NABCC embossed, mirrored", 2, 1, "1", At(45, "終点削除 2  文字クリア"), "hold 200, T05"},
      {"NABCC embossed, two keys", 2, 1, "15", At(45, "終点削除 4"), ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TenoRun fresh;
    fresh.teno.settings.CellCode = static_cast<CellCode>(c.cell_code);
    fresh.teno.settings.EmbossedSide = c.embossed;
    fresh.teno.cell.keys.Assign(c.keys);
    fresh.teno.MessageNumber = 65;
    fresh.Call([&] { ShowStatusLine(fresh.teno); });
    EXPECT_EQ(fresh.platform.screen.RowBytes(24), c.row);
    EXPECT_EQ(Outline(fresh.platform.beeper.Events()), c.heard);
    // The caller removes the key afterwards.
    EXPECT_EQ(fresh.teno.cell.keys, c.keys);
  }
}

TEST_F(StatusLineTest, CurrentLineIsTheTextAfterTheLastLineFeed) {
  const struct {
    const char* text;
    // The line is drawn from column 1, so the row equals the text without At. A text that ends in
    // a line feed gives an empty row, because the current line is the one just begun.
    std::string row;
  } kCases[] = {
      {"AB\nCD", "CD"}, {"XYZ", "XYZ"}, {"first\nsecond\nかな", "かな"}, {"AB\n", ""}, {"", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    TenoRun fresh;
    fresh.teno.text.Assign(c.text);
    fresh.teno.MessageNumber = 107;
    fresh.Call([&] { ShowStatusLine(fresh.teno); });
    EXPECT_EQ(fresh.platform.screen.RowBytes(24), c.row);
    // An empty row has no character whose colour could be checked. The cue T23 plays all the same.
    if (!c.row.empty()) {
      EXPECT_EQ(fresh.platform.screen.Cell(1, 24).color, Color::kMagenta);
    }
    EXPECT_EQ(fresh.platform.beeper.CueLog(), "T23");
  }
}

TEST_F(StatusLineTest, DictionaryMessageRecordsTheKind) {
  // Showing message 69 also writes DictKind. The request changes to 6 within the same run, so the
  // second check cannot pass on the value left by the first.
  run.teno.dict.DictRequest = 8;
  Show(69);
  EXPECT_EQ(run.teno.dict.DictKind, 8);
  run.teno.dict.DictRequest = 6;
  Show(69);
  EXPECT_EQ(run.teno.dict.DictKind, 6);
}

TEST_F(StatusLineTest, SomeMessagesPlayTheirOwnCuesAndPauses) {
  const struct {
    int number;
    // Outline lists pauses as well as cues, in their order: 67 waits 200 and then plays T85, while
    // 72 only waits. Message 1 is there as one that makes no sound.
    std::string heard;
  } kCases[] = {
      {51, "T74"},      {53, "T73"},  {64, "T87"},  {67, "hold 200, T85"},
      {72, "hold 800"}, {101, "T06"}, {102, "T15"}, {103, "T17"},
      {104, "T72"},     {105, "T71"}, {106, "T16"}, {1, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.number);
    run.platform.beeper.Clear();
    Show(c.number);
    EXPECT_EQ(Outline(run.platform.beeper.Events()), c.heard);
  }
}

TEST_F(StatusLineTest, LongSaveNamesAreCutAtColumn80) {
  const struct {
    const char* name;
    const char* save_name;
    // The part of the name that still fits. Columns 60 to 80 hold 21 bytes, so the letters a to u
    // fit and v does not. After 20 letters only column 80 is free, too narrow for a double-byte
    // character, which is dropped whole and leaves the column blank.
    std::string row;
  } kCases[] = {
      // The name starts at column 60.
      {"fits exactly", "abcdefghijklmnopqrstu", "abcdefghijklmnopqrstu"},
      {"one too many", "abcdefghijklmnopqrstuv", "abcdefghijklmnopqrstu"},
      {"a double-byte character across column 80", "abcdefghijklmnopqrstかな",
       "abcdefghijklmnopqrst"},
      {"a path as long as Linux allows", nullptr, "/tmp/tmp/tmp/tmp/tmp/"},
  };
  const std::string kFixed = "セーブファイル名変更ＯＫ コマンドオプションからの ";
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TenoRun fresh;
    std::string save_name = c.save_name != nullptr ? c.save_name : "";
    while (c.save_name == nullptr && save_name.size() < 4000) save_name += "/tmp";
    fresh.teno.save.SaveFileName.Assign(save_name);
    // Row 25 is drawn first and kept for comparison, because text running past column 80 of row 24
    // could spill onto it.
    fresh.Call([&] {
      DrawInitialModeLine(fresh.teno);
      ShowModeLine(fresh.teno);
    });
    const std::string mode_line = fresh.platform.screen.RowBytes(25);
    fresh.platform.screen.MoveCursor(7, 5);
    fresh.teno.MessageNumber = 74;
    fresh.Call([&] { ShowStatusLine(fresh.teno); });
    EXPECT_EQ(fresh.platform.screen.RowBytes(24), At(10, kFixed + c.row));
    EXPECT_EQ(fresh.platform.screen.RowBytes(25), mode_line);
    EXPECT_EQ(fresh.platform.screen.CursorColumn(), 7);
    EXPECT_EQ(fresh.platform.screen.CursorRow(), 5);
  }
}

TEST_F(StatusLineTest, ControlBytesInASaveNameAreNotObeyed) {
  run.teno.save.SaveFileName.Assign("a\x1b[2Jb\rc");
  run.platform.screen.MoveCursor(1, 10);
  run.platform.screen.Write("text");
  Show(82);
  // Only the control bytes go, the escape and the carriage return. The printable rest of the
  // sequence, [2J, is drawn as ordinary text, and row 10 is not cleared.
  EXPECT_EQ(Row(24), At(5, "セーブファイル名登録ＯＫ テノ実行中からの a[2Jbc"));
  EXPECT_EQ(Row(10), "text");
}

// Half a character before an escape sequence would have let the sequence
// through, the colours changed and the bytes after it drawn.
TEST_F(StatusLineTest, ALeadByteBeforeAControlByteEndsASaveName) {
  const struct {
    const char* name;
    // 0x81 is the first half of a Shift JIS character, and the control byte after it cannot be the
    // second half. The name ends before the 0x81: both cases show a alone, and b is not drawn.
    const char* save_name;
  } kCases[] = {
      {"before an escape sequence", "a\x81\x1b[7mb"},
      {"before a line feed", "a\x81\nb"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TenoRun fresh;
    fresh.teno.save.SaveFileName.Assign(c.save_name);
    fresh.teno.MessageNumber = 82;
    fresh.Call([&] { ShowStatusLine(fresh.teno); });
    EXPECT_EQ(fresh.platform.screen.RowBytes(24),
              At(5, "セーブファイル名登録ＯＫ テノ実行中からの a"));
    EXPECT_EQ(fresh.platform.screen.RowBytes(25), "");
    EXPECT_TRUE(fresh.platform.screen.PlainPen());
  }
}

TEST_F(StatusLineTest, ErrorRule) {
  const struct {
    int number;
    // T03 comes first in each case. 41, 45 and 50 add T68, 50 even though it has no text; 51
    // brings its own T74 with the message, and 90 and 100 add nothing. The cases at 40, 41, 50 and
    // 51 mark the edges.
    std::string heard;
    std::string row;
    // ErrorBuzz may change the number before the message is shown. The cases up to 40 turn into
    // 26, the general ＥＲＲＯＲ, even 1 and 35, which have texts of their own; from 41 on the number
    // stays.
    int number_after;
  } kCases[] = {
      {0, "T03", At(45, "ＥＲＲＯＲ"), 26},
      {-1, "T03", At(45, "ＥＲＲＯＲ"), 26},
      {1, "T03", At(45, "ＥＲＲＯＲ"), 26},
      {35, "T03", At(45, "ＥＲＲＯＲ"), 26},
      {40, "T03", At(45, "ＥＲＲＯＲ"), 26},
      {41, "T03, T68", At(45, "文字列がありません"), 41},
      {45, "T03, T68", At(45, "テキストがありません"), 45},
      {50, "T03, T68", "", 50},
      {51, "T03, T74", At(45, "ライントップ"), 51},
      {90, "T03", At(10, "このモードでは、字形リバースできません。"), 90},
      {100, "T03", "", 100},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.number);
    TenoRun fresh;
    fresh.teno.MessageNumber = c.number;
    fresh.Call([&] { ErrorBuzz(fresh.teno); });
    EXPECT_EQ(Outline(fresh.platform.beeper.Events()), c.heard);
    EXPECT_EQ(fresh.platform.screen.RowBytes(24), c.row);
    EXPECT_EQ(fresh.teno.MessageNumber, c.number_after);
  }
}

TEST_F(StatusLineTest, ErrorBuzzLeavesThePreviewHeaderStanding) {
  Show(54);
  const std::string header = Row(24);
  // Empties the log, so that the outline below holds only the sounds of ErrorBuzz.
  run.platform.beeper.Clear();
  run.Call([&] { ErrorBuzz(run.teno); });
  EXPECT_EQ(Outline(run.platform.beeper.Events()), "T03");
  EXPECT_EQ(Row(24), header);
  EXPECT_EQ(run.teno.MessageNumber, 54);
}

TEST_F(StatusLineTest, ClearStatusLineErasesRow24Only) {
  run.platform.screen.MoveCursor(1, 23);
  run.platform.screen.Write("text above");
  Show(97);
  // Moved after Show, so the cursor has to come back to where it stood at the call of
  // ClearStatusLine and not to an earlier place.
  run.platform.screen.MoveCursor(3, 9);
  run.Call([&] { ClearStatusLine(run.teno); });
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(Row(23), "text above");
  EXPECT_EQ(run.teno.MessageNumber, 0);
  EXPECT_EQ(run.platform.screen.CursorColumn(), 3);
  EXPECT_EQ(run.platform.screen.CursorRow(), 9);
  EXPECT_TRUE(run.platform.screen.CursorVisible());
}

TEST_F(StatusLineTest, ClearNoticeRowErasesRow2AndForgetsTheMessage) {
  run.platform.screen.MoveCursor(1, 2);
  run.platform.screen.Write("notice");
  Show(95);
  run.platform.screen.MoveCursor(4, 6);
  run.Call([&] { ClearNoticeRow(run.teno); });
  EXPECT_EQ(Row(2), "");
  // Only row 2 is erased. The message on row 24 stays visible although its number is now 0, so a
  // number of 0 does not mean that row 24 is empty.
  EXPECT_EQ(Row(24), At(45, "スタック"));
  EXPECT_EQ(run.teno.MessageNumber, 0);
  EXPECT_EQ(run.platform.screen.CursorColumn(), 4);
  EXPECT_EQ(run.platform.screen.CursorRow(), 6);
  EXPECT_TRUE(run.platform.screen.CursorVisible());
}

// Every row labelled with its number, the mode line on row 25.
void LabelRows(Pc98Screen& screen) {
  for (int row = 1; row <= 24; ++row) {
    screen.MoveCursor(1, row);
    screen.Write("row " + std::to_string(row));
  }
  screen.MoveCursor(1, 25);
  screen.Write("mode");
}

TEST_F(StatusLineTest, ScrollTextAreaMovesTheTextUpAndKeepsTheModeLine) {
  Pc98Screen& screen = run.platform.screen;
  LabelRows(screen);
  screen.MoveCursor(7, 24);
  run.Call([&] { ScrollTextArea(run.teno); });
  EXPECT_EQ(Row(1), "row 1");
  EXPECT_EQ(Row(2), "row 2");
  // Rows 1 and 2 stand still. The old row 3 is lost and the rows below it move up by one: row 3
  // now reads "row 4" and row 23 reads "row 24".
  for (int row = 3; row <= 23; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Row(row), "row " + std::to_string(row + 1));
  }
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(Row(25), "mode");
  EXPECT_EQ(screen.CursorColumn(), 7);
  // The cursor goes up with its text, from row 24 to row 23, and keeps its column.
  EXPECT_EQ(screen.CursorRow(), 23);
  EXPECT_TRUE(screen.CursorVisible());
}

TEST_F(StatusLineTest, ClearTextRowsUpBlanksFromTheCursorRowToRow3) {
  Pc98Screen& screen = run.platform.screen;
  LabelRows(screen);
  // The cursor row decides how much goes: from 6, rows 6, 5, 4 and 3 are blanked, and the cursor
  // ends at the start of row 3.
  screen.MoveCursor(9, 6);
  run.Call([&] { ClearTextRowsUp(run.teno); });
  EXPECT_EQ(Row(2), "row 2");
  for (int row = 3; row <= 6; ++row) EXPECT_EQ(Row(row), "") << row;
  EXPECT_EQ(Row(7), "row 7");
  EXPECT_EQ(Row(24), "row 24");
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 3);
}

TEST_F(StatusLineTest, ClearTextRowsUpAboveTheTextAreaDoesNothing) {
  Pc98Screen& screen = run.platform.screen;
  LabelRows(screen);
  // Row 2 is already above row 3, where the blanking would end, so nothing is erased and the
  // cursor is not moved down to row 3 either.
  screen.MoveCursor(5, 2);
  run.Call([&] { ClearTextRowsUp(run.teno); });
  EXPECT_EQ(Row(2), "row 2");
  EXPECT_EQ(Row(3), "row 3");
  EXPECT_EQ(screen.CursorColumn(), 5);
  EXPECT_EQ(screen.CursorRow(), 2);
}

}  // namespace
}  // namespace teno
