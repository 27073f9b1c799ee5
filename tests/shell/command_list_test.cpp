// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/command_list.h"

#include <gtest/gtest.h>

#include <string>

#include "harness/fake_platform.h"
#include "shell/script_support.h"

namespace teno::testing {
namespace {

// The list as the screen shows it while it waits for a key. Two of its lines
// fill the 80 columns exactly, so the line end after them leaves a blank row.
constexpr const char* kListRows[] = {
    "                                テノコマンド一覧",
    "/ > 入力モード切り替え   .9 > 6 8 漢字辞書 ＯＮ・ＯＦＦ の切り替え   (CR) > 改行",
    "* > 外字１（英大文字記号）・外字２（英語文書用）・仮名・の切り替え",
    ".0 > 全角・半角・の切り替え    .1～.7 > TENO.TBL ファイル(行数対応)単文の表示",
    "./ > 文字列メモ開始 以後同操作で文字列メモ終了    .= > メモ文字列出力",
    ".* > 前字スタンバイ   .- > 文字決定前の最終桝クリア   .(CR) > 区点（モード対応）",
    "., > 書側と凸側の切り替え    0 > スペース（全角 半角に対応）    ...6 > 文字ＢＭ",
    "..0 > セーブファイル名を基本セーブファイル名 TENOMEMO.TXT へ変更",
    "..1～..7 > セーブファイル名変更（スクリプトファイル TENO.NAM の行番号に対応）",
    "..9 > 現在モード状況をＢＭＭで確認    ..= > 日付時刻のセーブファイル名に設定",
    "..- > テノ実行中からセーブファイル名設定   ..,[HELP] > 操作コマンド一覧画面表示",
    "../ > セーブファイル名をテノ実行中から指定した物へ変更    - > 日付 時刻等出力",
    "..* > セーブファイル名を環境変数から指定した物へ変更   ..(CR) > テキストセーブ",
    "..+ > セーブファイル名をコマンドオプションから指定した物へ変更    + > 予約設定",
    "...(CR) > テキストセーブ＆クイット   ...9 > テノの全ＢＭＭ試聴   ...7 > 辞書交換",
    "",
    "....(CR) > クイット（テノ終了）    = > 前文字(文字列)再出力    .+ > スタック",
    "9(ポケベルモードとＮＡＢＣＣモードでは .9) > 文節削除・１行削除・２行削除・",
    "テキスト削除等切り替え    9[.9]1 > 製作文字決定前最終キー入力削除",
    "9[.9]7 > 行結合    7 > バックスペース(ポケベル式とＮＡＢＣＣ式は +  点字同形態式",
    "",
    "は 3)    8 > キャンセル(ポケベル式とＮＡＢＣＣ式は *  点字同形態式は 6)",
    ".8 > 漢点字辞書の読み込み   ...0[HOME] > テキスト読み上げ   ...5 > 文字ＢＭ OFF",
    "  なにかキーを押すと前画面に戻ります。",
};

// The keys run out while the list waits, so the screen is still the list when it is compared.
// Screen rows count from 1 and the table from 0, hence row - 1; the 24 entries cover rows 1 to 24
// and row 25 must be blank.
TEST(CommandList, FillsTheScreenUntilAKeyIsPressed) {
  TenoRun run;
  const RunResult result = run.Run({}, ")");  // no key after: the run ends in the wait
  EXPECT_TRUE(result.keys_exhausted);
  const Pc98Screen& screen = run.platform.screen;
  for (int row = 1; row <= 24; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(screen.RowBytes(row), kListRows[row - 1]);
  }
  EXPECT_EQ(screen.RowBytes(25), "");
  // Key names stand out in reverse yellow.
  EXPECT_TRUE(screen.Cell(1, 2).reverse);
  EXPECT_EQ(screen.Cell(1, 2).color, Color::kYellow);
  EXPECT_FALSE(screen.Cell(3, 2).reverse);
  EXPECT_EQ(CuesAfterStartup(run), "T91");
}

// In each case the 5 after the command only closes the list. Had it been passed on, it would be
// left in the cell as a dot or a digit.
TEST(CommandList, TheKeyThatReturnsIsNotUsed) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    const char* keys;
  } cases[] = {
      {"HELP", {}, ")5"},
      {"..,", {}, "..,5"},
      {"HELP with pager codes", {"/m2"}, ")5"},
      {"HELP on the plain keypad", {}, ",)5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TenoRun run;
    run.Run(c.words, c.keys);
    const std::string cues = CuesAfterStartup(run);
    // Cuts off what was heard before the list opened, which differs between cases: the two dots of
    // "..," have cues of their own.
    EXPECT_EQ(cues.substr(cues.find("T91")), "T91 T01");
    EXPECT_TRUE(run.teno.cell.keys.empty());
    EXPECT_TRUE(run.teno.text.empty());
    EXPECT_EQ(run.teno.MessageNumber, 108);
    // The dots of "..," must be used up too, or the next key would be taken as part of a prefixed
    // command.
    EXPECT_EQ(run.teno.cell.DotPrefixCount, 0);
  }
}

// With /m3 the same key is stored in the cell like a dot key and gives the key cue T02, so the
// list does not open.
TEST(CommandList, HelpIsAKeyOfTheCellWithNabccCodes) {
  TenoRun run;
  run.Run({"/m3"}, ")");
  EXPECT_EQ(CuesAfterStartup(run), "T02");
  EXPECT_EQ(run.teno.cell.keys, ")");
}

TEST(CommandList, TheWritingScreenComesBackWithTheEndOfTheText) {
  TenoRun run;
  Teno& t = run.teno;
  run.platform.system.WriteFile("teno.tbl", "abc\r\n");
  // 30 lines, more than the 21 text rows hold; the last has no line end.
  std::string keys;
  // Writes 29 lines with line ends; the 30th is added below without one, followed by HELP and the
  // key that returns.
  for (int line = 0; line < 29; ++line) keys += ".1\r";
  run.Run({"/z1"}, keys + ".1)5");
  const Pc98Screen& screen = run.platform.screen;
  EXPECT_NE(screen.RowBytes(1).find("テンキーのみによる片手ライター(テノ)"), std::string::npos);
  EXPECT_EQ(screen.RowBytes(2), "");
  // The 21 text rows hold the last 21 lines, and the cursor stands right after the final "abc", at
  // column 4.
  for (int row = 3; row <= 23; ++row) EXPECT_EQ(screen.RowBytes(row), "abc") << row;
  EXPECT_EQ(screen.CursorColumn(), 4);
  EXPECT_EQ(screen.CursorRow(), 23);
  EXPECT_NE(screen.RowBytes(24).find("入力 ＯＫ"), std::string::npos);
  EXPECT_EQ(screen.RowBytes(25), "  現在モード ＝    点字書側点番号式    全角    ひらがな");
  // Each line is three letters and one line feed, 4 bytes, less the line feed the last one lacks:
  // 119.
  EXPECT_EQ(t.text.size(), 30u * 4 - 1);
  EXPECT_EQ(t.HintLinePending, 0);
}

// SearchOpen is set by hand, so the test need not type its way into the search entry.
TEST(CommandList, RefusedInTheSearchEntry) {
  for (const char* keys : {")", "..,"}) {
    SCOPED_TRACE(keys);
    TenoRun run;
    run.teno.search.SearchOpen = 1;
    run.Run({}, keys);
    const std::string cues = CuesAfterStartup(run);
    // The last 7 characters are two cues and the space between them; the cues before them depend
    // on the keys used.
    EXPECT_EQ(cues.substr(cues.size() - 7), "T06 T03");
    EXPECT_EQ(run.teno.MessageNumber, 97);
  }
}

}  // namespace
}  // namespace teno::testing
