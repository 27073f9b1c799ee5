// SPDX-License-Identifier: LGPL-2.1-or-later
#include "feedback/messages.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "console/name_encoding.h"
#include "console/pc98_screen.h"
#include "console/shift_jis.h"
#include "core/key_maps.h"
#include "feedback/tone_cues.h"

namespace teno {
namespace {

// Writes on the status row without passing column 80: escape sequences go
// through, and once a character does not fit whole, the text ends there.
class StatusRow {
 public:
  explicit StatusRow(Pc98Screen& screen) : screen_(screen) {}

  // Catalogue text, through the console write.
  void Write(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
      const size_t length = PieceLength(text, i);
      const std::string_view piece = text.substr(i, length);
      if (IsPrintable(piece[0])) {
        Character(piece, /*direct=*/false);
      } else {
        screen_.Write(piece);
      }
      i += length;
    }
  }

  // Bytes from the program's state (a file name, keys, a line of the text),
  // shown as characters only: a control byte there is left out, so no name
  // can move the cursor or change the colours.
  void WriteData(std::string_view bytes) { Data(bytes, /*direct=*/false); }
  // The same through the coloured direct write.
  void DirectWrite(std::string_view bytes) { Data(bytes, /*direct=*/true); }

 private:
  static bool IsPrintable(char byte) { return !IsControlByte(static_cast<unsigned char>(byte)); }

  // One escape sequence ("\e[" up to its final byte), one control byte, or
  // one character (a Shift-JIS pair or a single byte).
  static size_t PieceLength(std::string_view text, size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == 0x1B && at + 1 < text.size() && text[at + 1] == '[') {
      const auto is_final = [](char c) {
        const auto value = static_cast<unsigned char>(c);
        return value >= 0x40 && value <= 0x7E;
      };
      size_t end = at + 2;
      while (end < text.size() && !is_final(text[end])) ++end;
      return (end < text.size() ? end + 1 : end) - at;
    }
    return CharacterWidth(text, at);
  }

  void Data(std::string_view bytes, bool direct) {
    size_t i = 0;
    while (i < bytes.size()) {
      const size_t length = CharacterWidth(bytes, i);
      if (IsPrintable(bytes[i])) Character(bytes.substr(i, length), direct);
      i += length;
    }
  }

  void Character(std::string_view character, bool direct) {
    if (full_) return;
    const bool lone_lead = character.size() == 1 && IsShiftJisLeadByte(character[0]);
    const int width = lone_lead ? 2 : static_cast<int>(character.size());
    const int last_column = screen_.CursorColumn() + width - 1;
    if (lone_lead || screen_.CursorRow() != kStatusRow || last_column > Pc98Screen::kColumns) {
      full_ = true;
      return;
    }
    if (direct) {
      screen_.DirectWrite(character);
    } else {
      screen_.Write(character);
    }
    if (last_column == Pc98Screen::kColumns) full_ = true;
  }

  Pc98Screen& screen_;
  bool full_ = false;
};

// The keys as pressed when the embossed-side NABCC layout stored them
// mirrored: the embossed key map is its own inverse.
char ShownKey(const Teno& t, char stored) {
  if (t.settings.CellCode != cell_code::kNabcc || t.settings.EmbossedSide != 1) return stored;
  return static_cast<char>(KeyMapEmbossed(stored));
}

constexpr int kClearedPauseMs = 200;  // before the cue that says the cell is empty

void AnnounceClearedCell(Teno& t) {
  t.tones().Wait(kClearedPauseMs);
  PlayCue(t, Cue::kCancel);
}

void WriteSaveFileName(Teno& t, StatusRow& row) {
  row.WriteData(ShownName(t.dos(), t.save.SaveFileName));
}

// msg::kSettingsProblem: the numbers of the lines not used.
void WriteProblemLines(Teno& t, StatusRow& row) {
  const std::vector<int>& lines = t.user_settings.ProblemLines;
  if (lines.empty()) return;
  row.Write(" 行");
  for (const int line : lines) row.WriteData(" " + std::to_string(line));
}

void WritePreviousKeyEntry(Teno& t, StatusRow& row) { row.DirectWrite(t.cell.PreviousKeyEntry); }

// msg::kLastCellDeleted: the removed cell is stored last key first.
void WriteRemovedCell(Teno& t, StatusRow& row) {
  for (size_t i = t.cell.RemovedCell.size(); i-- > 0;) {
    const char key = ShownKey(t, static_cast<char>(t.cell.RemovedCell[i]));
    row.Write(" \x1b[21m");
    row.WriteData(std::string_view(&key, 1));
    row.Write("\x1b[m");
  }
  if (t.cell.keys.empty()) {
    row.Write(" 桝クリア");
    AnnounceClearedCell(t);
  }
}

// msg::kLastDotDeleted: the last key, which the caller removes after the line is shown.
void WriteLastDot(Teno& t, StatusRow& row) {
  if (t.cell.keys.empty()) return;  // no key to name: the line stays blank
  const char key = ShownKey(t, static_cast<char>(t.cell.keys.back()));
  row.Write("終点削除 ");
  row.WriteData(std::string_view(&key, 1));
  row.Write(" ");
  const bool braille = t.settings.CellCode == cell_code::kBraille;
  if (braille && key != '0') row.Write("の点");
  if (t.cell.keys.size() == 1) {
    row.Write(braille ? " \x1b[21m桝クリア\x1b[m" : " \x1b[21m文字クリア\x1b[m");
    AnnounceClearedCell(t);
  }
}

// msg::kCurrentLine: the TextBuffer after its last control byte (its last line feed).
void WriteLastTextLine(Teno& t, StatusRow& row) {
  const std::string_view text = t.text;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) < 0x20) start = i + 1;
  }
  row.WriteData(text.substr(start));
}

bool AsksForEightDot(const Teno& t) { return t.dict.DictRequest == dict_kind::kEightDot; }

// msg::kDictionaryLoading tells which dictionary is being read, and records it.
void SetDictKind(Teno& t, StatusRow&) { t.dict.DictKind = t.dict.DictRequest; }

constexpr Cue kNoCue{};

struct Message {
  int number;
  Cue first_cue = kNoCue;  // played before the text
  std::string_view text = {};
  // Written instead of `text` when the kan-tenji dictionary is asked for.
  std::string_view eight_dot_text = {};
  // Writes the part that comes from the state, after the text.
  void (*compose)(Teno&, StatusRow&) = nullptr;
  int wait_ms = 0;        // after the text
  Cue then_cue = kNoCue;  // after the wait
};

// Colours: "\e[17m" red for errors, "\e[21m" yellow for notices; the rest
// stays in the line's light blue. A leading "\e[nD" starts a long text n
// columns left of column 45.
constexpr std::array<Message, kMessageCount + 1> kCatalogue = {{
    {.number = 0},
    {.number = msg::kDeletePhrase, .text = "文節削除ほか"},
    {.number = msg::kDeleteLine, .text = "１行削除"},
    {.number = msg::kDeleteTwoLines, .text = "２行削除"},
    {.number = msg::kClearText, .text = "テキストクリア"},
    {.number = msg::kPrefixOnce, .text = "ファンクションＥＴＣ"},
    {.number = msg::kPrefixTwice, .text = "セーブ＆クリア ほか"},
    {.number = msg::kPrefixThrice, .text = "セーブ＆クイット ほか"},
    {.number = msg::kPrefixFourTimes, .text = "クイット"},
    {.number = msg::kDate, .text = "日付"},
    {.number = msg::kTime, .text = "時刻"},
    {.number = msg::kDateAndTime, .text = "日付＆時刻"},
    {.number = msg::kKatakana, .text = "カタカナ"},
    {.number = msg::kHiragana, .text = "ひらがな"},
    {.number = msg::kForeignSetOne, .text = "外字１"},
    {.number = msg::kForeignSetTwo, .text = "外字２"},
    {.number = msg::kKanaSet, .text = "仮名"},
    {.number = msg::kPagerCode, .text = "ポケベル"},
    {.number = msg::kNabccCode, .text = "ＮＡＢＣＣ"},
    {.number = msg::kBrailleDots, .text = "点字点"},
    {.number = msg::kFullWidth, .text = "全角"},
    {.number = msg::kHalfWidth, .text = "半角"},
    {.number = msg::kTenKeyOn, .text = "テンキー"},
    {.number = msg::kTenKeyOff, .text = "テノ"},
    {.number = msg::kDictionaryOn, .text = "辞書ＯＮ"},
    {.number = msg::kDictionaryOff, .text = "辞書ＯＦＦ"},
    {.number = msg::kError, .text = "\x1b[17mＥＲＲＯＲ"},
    {.number = msg::kScriptNameOk,
     .text = "\x1b[16Dセーブファイル名変更ＯＫ  ",
     .compose = WriteSaveFileName},
    {.number = msg::kStandardName, .text = "\x1b[4Dセーブファイル名標準  TENOMEMO.TXT(TXN)"},
    {.number = msg::kTemporaryForeignSetTwo, .text = "一時外字２"},
    {.number = msg::kCancel, .text = "キャンセル"},
    {.number = msg::kNoPhraseTable, .text = "\x1b[17mファイル TENO.TBL がありません。"},
    {.number = msg::kNoNameScript, .text = "\x1b[17mファイル TENO.NAM がありません。"},
    {.number = msg::kNoDictionary,
     .text = "\x1b[10D\x1b[17m辞書ファイル TENO.DIC がありません。",
     .eight_dot_text = "\x1b[10D\x1b[17m辞書ファイル TENO8.DIC がありません。"},
    {.number = msg::kNoUserDictionary,
     .text = "\x1b[20D\x1b[17mユーザーズ辞書 ファイル TENOMY.DIC がありません。"},
    {.number = msg::kDictionaryFull, .text = "\x1b[17m辞書読み込み限界"},
    {.number = 36},
    {.number = 37},
    {.number = 38},
    {.number = 39},
    {.number = 40},
    {.number = msg::kNoString, .text = "\x1b[17m文字列がありません"},
    {.number = msg::kNoMatch, .text = "\x1b[17m文字登録がありません"},
    {.number = msg::kNoTextToSave, .text = "\x1b[17mセーブ用の文字列がありません"},
    {.number = msg::kNoCharacter, .text = "\x1b[17m文字がありません"},
    {.number = msg::kNoText, .text = "\x1b[17mテキストがありません"},
    {.number = 46},
    {.number = 47},
    {.number = 48},
    {.number = 49},
    {.number = 50},
    {.number = msg::kLineTop, .text = "\x1b[21mライントップ", .then_cue = Cue::kLineStart},
    {.number = msg::kModeStatus, .text = "モード状況\x1b[1CＢＭＭ"},
    {.number = msg::kTextTop, .text = "\x1b[21mテキストトップ", .then_cue = Cue::kTextTop},
    {.number = msg::kPreviewHeader,
     .text = "\x1b[36D\x1b[21mＢＭＭ\x1b[1CＡＬＬ\x1b[1CＴＯＮＥＳ   "
             "\x1b[22mどれかキーを押すと中断できます。"},
    {.number = msg::kMemoStart, .text = "メモ開始"},
    {.number = msg::kMemoEnd, .text = "メモ終了"},
    {.number = msg::kPreviewInterrupted, .text = "試聴中断"},
    {.number = msg::kMemoFull, .text = "\x1b[21mメモ限界"},
    {.number = msg::kMemoAbandoned, .text = "メモ中断"},
    {.number = msg::kDateTimeNameOk, .text = "\x1b[16Dセーブファイル名変更ＯＫ  日付時刻.TXT"},
    {.number = msg::kSameShape, .text = "点字形"},
    {.number = msg::kPreviousCellReady,
     .text = "\x1b[16D前字スタンバイ  ",
     .compose = WritePreviousKeyEntry},
    {.number = msg::kLastCellDeleted, .text = "終桝削除", .compose = WriteRemovedCell},
    {.number = msg::kNotLineStart, .text = "\x1b[17m否行頭\x1b[m", .then_cue = Cue::kNotLineStart},
    {.number = msg::kLastDotDeleted, .compose = WriteLastDot},
    {.number = msg::kLinesJoined, .text = "行結合"},
    {.number = msg::kLinesJoinedLong,
     .text = "\x1b[21m行結合 行末\x1b[m",
     .wait_ms = 200,
     .then_cue = Cue::kJoinedLineLong},
    {.number = msg::kCapitalNext, .text = "文頭 大文字"},
    {.number = msg::kDictionaryLoading,
     .text = "６点漢字用辞書読み込み中",
     .eight_dot_text = "漢点字用辞書読み込み中",
     .compose = SetDictKind},
    {.number = msg::kCapitalsOn, .text = "以後大文字"},
    {.number = msg::kCapitalsOff, .text = "以後小文字"},
    {.number = msg::kCommandLineNameWarning,
     .text = "\x1b[32D\x1b[21m注意  コマンドオプションからの指定セーブファイル名は、不正です。",
     .wait_ms = 800},
    {.number = msg::kNoCommandLineName,
     .text = "\x1b[32D\x1b[17mコマンドオプションからのセーブファイル名は指定されていません。"},
    {.number = msg::kCommandLineNameOk,
     .text = "\x1b[35Dセーブファイル名変更ＯＫ コマンドオプションからの ",
     .compose = WriteSaveFileName},
    {.number = msg::kCommandLineNameInvalid,
     .text = "\x1b[42D\x1b[17mコマンドオプションからの指定セーブファイル名は 不正です。"},
    {.number = msg::kCommandLineNameFallback,
     .text = "\x1b[42D\x1b["
             "17mコマンドオプションからの指定セーブファイル名が不正のため、標準名に変更します。"},
    {.number = msg::kEnvironmentNameInvalid,
     .text = "\x1b[32D\x1b[17m環境変数からの指定セーブファイル名は 不正です。"},
    {.number = msg::kEnvironmentNameOk,
     .text = "\x1b[30Dセーブファイル名変更ＯＫ 環境変数からの ",
     .compose = WriteSaveFileName},
    {.number = msg::kNoEnvironmentName,
     .text = "\x1b[27D\x1b[17m環境変数からのセーブファイル名は指定されていません。"},
    {.number = msg::kEnvironmentNameFallback,
     .text =
         "\x1b[37D\x1b[17m環境変数からの指定セーブファイル名が不正のため、標準名に変更します。"},
    {.number = msg::kEnvironmentNameWarning,
     .text = "\x1b[27D\x1b[21m注意  環境変数からの指定セーブファイル名は、不正です。"},
    {.number = msg::kEnteredNameRegistered,
     .text = "\x1b[40Dセーブファイル名登録ＯＫ テノ実行中からの ",
     .compose = WriteSaveFileName},
    {.number = msg::kEnteredNameOk,
     .text = "\x1b[40Dセーブファイル名変更ＯＫ テノ実行中からの ",
     .compose = WriteSaveFileName},
    {.number = msg::kNoEnteredName,
     .text = "\x1b[27D\x1b[17mテノ実行中からのセーブファイル名は指定されていません。"},
    {.number = msg::kNameEntryNeedsLineEnd,
     .text = "\x1b[26D\x1b[17mセーブファイル名入力には、改行をしてから実行してください。"},
    {.number = msg::kNameEntryCancelled, .text = "\x1b[10Dセーブファイル名登録中断"},
    {.number = msg::kEnteredNameInvalid,
     .text = "\x1b[27D\x1b[17mテノ実行中からのセーブファイル名は不正です。"},
    {.number = msg::kNameEntryStart, .text = "半角  外字１"},
    {.number = msg::kNotDuringNameEntry,
     .text = "\x1b[35D\x1b[17mセーブファイル名入力中には、このコマンドは使えません。"},
    {.number = msg::kNoSideReversal,
     .text = "\x1b[35D\x1b[17mこのモードでは、字形リバースできません。"},
    {.number = msg::kEmbossedSide, .text = "凸側"},
    {.number = msg::kWritingSide, .text = "書側"},
    {.number = msg::kQuitPrompt,
     .text = "\x1b[40D\x1b[21mテキストがありますが終了してもよろしいですか  "
             "\x1b[43mリターン\x1b[21m ／ ８  ？ "},
    {.number = msg::kReadAloudEnd, .text = "読み終了"},
    {.number = msg::kSearchEntry, .text = "スタック"},
    {.number = msg::kSearchEntryAbandoned, .text = "スタック中断"},
    {.number = msg::kNotHere, .text = "\x1b[17mここでは使用できません。"},
    {.number = msg::kSearchKeyTooLong, .text = "\x1b[17m入力文字数オーバー。"},
    {.number = 99},
    {.number = msg::kUsage},
    {.number = msg::kWindowTop,
     .text = "\x1b[21mウィンドウトップ",
     .then_cue = Cue::kNotUsableHere},
    {.number = msg::kPrefixMatch, .first_cue = Cue::kSearchForward, .text = "前方一致"},
    {.number = msg::kFuzzyMatch, .first_cue = Cue::kSearchFuzzy, .text = "曖昧検索"},
    {.number = msg::kMonitorOff,
     .first_cue = Cue::kMonitorOff,
     .text = "文字ビープモニター ＯＦＦ"},
    {.number = msg::kMonitorOn, .first_cue = Cue::kMonitorOn, .text = "文字ビープモニター ＯＮ"},
    {.number = msg::kSuffixMatch, .first_cue = Cue::kSearchBackward, .text = "後方一致"},
    {.number = msg::kCurrentLine,
     .first_cue = Cue::kCurrentLine,
     .text = "\r\x1b[19m",
     .compose = WriteLastTextLine},
    {.number = msg::kInputOk, .text = "入力 ＯＫ"},
    {.number = 109},
    {.number = 110},
    {.number = msg::kKeyEchoOff, .text = "\x1b[21mキーエコー  オフ"},
    {.number = msg::kKeyEchoOn, .text = "\x1b[21mキーエコー  オン"},
    {.number = msg::kVoiceOff, .text = "\x1b[21mボイス  オフ"},
    {.number = msg::kVoiceOn, .text = "\x1b[21mボイス  オン"},
    {.number = msg::kNoSwapDictionary, .text = "\x1b[17m交換用の辞書がありません。"},
    {.number = msg::kDictionariesSwapped, .text = "使用辞書交換。"},
    {.number = msg::kNoDictionaryLoaded, .text = "\x1b[17m辞書が取り込まれていません。"},
    {.number = msg::kLineBreak, .text = "改行"},
    {.number = msg::kSettingsProblem,
     .text = "\x1b[30D\x1b[17m設定ファイル teno.conf に不正な値",
     .compose = WriteProblemLines},
}};

static_assert(
    [] {
      for (size_t i = 0; i < kCatalogue.size(); ++i) {
        if (kCatalogue[i].number != static_cast<int>(i)) return false;
      }
      return true;
    }(),
    "entry i of the catalogue is message i");

}  // namespace

void WriteCatalogueEntry(Teno& t, int number) {
  if (number < 1 || number > kMessageCount) return;
  const Message& message = kCatalogue[number];
  StatusRow row(t.screen());
  if (message.first_cue != kNoCue) PlayCue(t, message.first_cue);
  const bool eight = !message.eight_dot_text.empty() && AsksForEightDot(t);
  row.Write(eight ? message.eight_dot_text : message.text);
  if (message.compose != nullptr) message.compose(t, row);
  if (message.wait_ms > 0) t.tones().Wait(message.wait_ms);
  if (message.then_cue != kNoCue) PlayCue(t, message.then_cue);
}

}  // namespace teno
