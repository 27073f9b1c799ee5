// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/command_list.h"

#include <cctype>
#include <string>
#include <string_view>

#include "console/pc98_screen.h"
#include "feedback/mode_line.h"
#include "feedback/screen_layout.h"
#include "feedback/status_line.h"
#include "feedback/tone_cues.h"
#include "shell/read_key.h"
#include "shell/startup.h"

namespace teno {
namespace {

// Shows the summary of the key commands and then restores the writing screen. Both the console
// version and the plain text come from this one table, whose colour sequences the plain version
// strips, so a command is edited in one place. The list overwrites the whole window, and nothing
// of the old screen is kept: the banner, mode line and text are drawn again from the program's
// state.
constexpr std::string_view kCommandList[] = {
    "\t\t\t\tテノコマンド一覧\n",
    "\x1b[43m/ \x1b[m> 入力モード切り替え   \x1b[43m.9 \x1b[m> 6 8 漢字辞書 ＯＮ・ＯＦＦ "
    "の切り替え   "
    "\x1b[43m(CR) \x1b[m> 改行\x1b[43m* \x1b[m> "
    "外字１（英大文字記号）・外字２（英語文書用）・仮名・の切り替え\n",
    "\x1b[43m.0 \x1b[m> 全角・半角・の切り替え    \x1b[43m.1～.7 \x1b[m> TENO.TBL "
    "ファイル(行数対応)単文の表示\n",
    "\x1b[43m./ \x1b[m> 文字列メモ開始 以後同操作で文字列メモ終了    \x1b[43m.= \x1b[m> "
    "メモ文字列出力\n",
    "\x1b[43m.* \x1b[m> 前字スタンバイ   \x1b[43m.- \x1b[m> 文字決定前の最終桝クリア   "
    "\x1b[43m.(CR) "
    "\x1b[m> 区点（モード対応）\x1b[43m., \x1b[m> 書側と凸側の切り替え    \x1b[43m0 \x1b[m> "
    "スペース（全角 半角に対応）    \x1b[43m...6 \x1b[m> 文字ＢＭ\n",
    "\x1b[43m..0 \x1b[m> セーブファイル名を基本セーブファイル名 TENOMEMO.TXT へ変更\n",
    "\x1b[43m..1～..7 \x1b[m> セーブファイル名変更（スクリプトファイル TENO.NAM の行番号に対応）\n",
    "\x1b[43m..9 \x1b[m> 現在モード状況をＢＭＭで確認    \x1b[43m..= \x1b[m> "
    "日付時刻のセーブファイル名に設定\n",
    "\x1b[43m..- \x1b[m> テノ実行中からセーブファイル名設定   \x1b[43m..,[HELP] \x1b[m> "
    "操作コマンド一覧画面表示\n",
    "\x1b[43m../ \x1b[m> セーブファイル名をテノ実行中から指定した物へ変更    \x1b[43m- \x1b[m> "
    "日付 "
    "時刻等出力\n",
    "\x1b[43m..* \x1b[m> セーブファイル名を環境変数から指定した物へ変更   \x1b[43m..(CR) \x1b[m> "
    "テキストセーブ\n",
    "\x1b[43m..+ \x1b[m> セーブファイル名をコマンドオプションから指定した物へ変更    \x1b[43m+ "
    "\x1b[m> 予約設定\n",
    "\x1b[43m...(CR) \x1b[m> テキストセーブ＆クイット   \x1b[43m...9 \x1b[m> テノの全ＢＭＭ試聴   "
    "\x1b[43m...7 \x1b[m> 辞書交換\n",
    "\x1b[43m....(CR) \x1b[m> クイット（テノ終了）    \x1b[43m= \x1b[m> 前文字(文字列)再出力    "
    "\x1b[43m.+ \x1b[m> スタック\n",
    "\x1b[43m9\x1b[m(ポケベルモードとＮＡＢＣＣモードでは \x1b[43m.9\x1b[m)\x1b[43m \x1b[m> "
    "文節削除・１行削除・２行削除・\n",
    "テキスト削除等切り替え    \x1b[43m9[.9]1 \x1b[m> 製作文字決定前最終キー入力削除\n",
    "\x1b[43m9[.9]7 \x1b[m> 行結合    \x1b[43m7 \x1b[m> バックスペース(ポケベル式とＮＡＢＣＣ式は "
    "\x1b[43m+\x1b[m  点字同形態式\n",
    "は \x1b[43m3\x1b[m)    \x1b[43m8 \x1b[m> キャンセル(ポケベル式とＮＡＢＣＣ式は "
    "\x1b[43m*\x1b[m  "
    "点字同形態式は \x1b[43m6\x1b[m)\n",
    "\x1b[43m.8 \x1b[m> 漢点字辞書の読み込み   \x1b[43m...0[HOME] \x1b[m> テキスト読み上げ   "
    "\x1b[43m...5 \x1b[m> 文字ＢＭ OFF\n",
};

constexpr std::string_view kReturnPrompt = "  なにかキーを押すと前画面に戻ります。";
constexpr std::string_view kModeLineLabel = "  現在モード ＝    ";

}  // namespace

void WriteCommandList(Teno& t) {
  for (std::string_view line : kCommandList) t.screen().Write(line);
}

std::string PlainCommandList() {
  std::string text;
  for (std::string_view line : kCommandList) {
    for (size_t at = 0; at < line.size(); ++at) {
      if (line[at] != '\x1b') {
        // Other bytes are copied as they stand, so "\x1b[43m.0 \x1b[m> " comes out as ".0 > ".
        text += line[at];
        continue;
      }
      // A colour sequence, "\x1b[43m" or "\x1b[m": up to its final letter.
      while (at < line.size() && !std::isalpha(static_cast<unsigned char>(line[at]))) ++at;
    }
  }
  return text;
}

void RedrawTextArea(Teno& t) {
  Pc98Screen& screen = t.screen();
  ClearStatusLine(t);
  // Cleared row by row rather than with ClearWindow, which would also wipe the rows outside the
  // text area.
  for (int row = kFirstTextRow; row <= kLastTextRow; ++row) {
    screen.MoveCursor(1, row);
    screen.Write(sequence::kClearToLineEnd);
  }
  screen.MoveCursor(1, kFirstTextRow);
  // Written byte by byte so that the row can be checked after each one: a long line that wraps
  // moves the cursor down just as a line feed does. Scrolling at once keeps the text off the rows
  // below the area.
  for (char byte : t.text.view()) {
    screen.DirectWrite(std::string_view(&byte, 1));
    // The text holds the line feed; the carriage return is added here to bring the cursor back to
    // the first column.
    if (byte == '\n') screen.DirectWrite("\r");
    if (screen.CursorRow() > kLastTextRow) ScrollTextArea(t);
  }
}

void ShowCommandList(Teno& t) {
  Pc98Screen& screen = t.screen();
  PlayCue(t, Cue::kCommandList);
  screen.ClearWindow();
  WriteCommandList(t);
  screen.Write(kReturnPrompt);
  // The key closes the list and is dropped, so it does not also act as a command.
  ReadKey(t);

  screen.ClearWindow();
  ShowBanner(t);
  screen.MoveCursor(1, kModeRow);
  screen.DirectWrite(kModeLineLabel);
  // The notice row is blank now: no hint line is left to erase.
  t.HintLinePending = 0;
  RedrawTextArea(t);
  ShowModeLine(t);
  PlayCue(t, Cue::kStartupDone);
  // Must come after RedrawTextArea, which clears the status line and would erase the message.
  ShowMessage(t, msg::kInputOk);
}

}  // namespace teno
