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

  // Catalogue text, through the console write: each run of characters in
  // one write, as far as it fits.
  void Write(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
      const size_t run = RunLength(text, i);
      if (run > 0) {
        Characters(text.substr(i, run), /*direct=*/false);
        i += run;
        continue;
      }
      const size_t length = PieceLength(text, i);
      const std::string_view piece = text.substr(i, length);
      if (IsPrintable(piece[0])) {
        Characters(piece, /*direct=*/false);
      } else {
        screen_.Write(piece);
      }
      i += length;
    }
  }

  // Catalogue text of whole printable characters only (IsPlainText): in one
  // write when it ends before column 80, as Write would write it.
  void WritePlain(std::string_view text) {
    const int last_column = screen_.CursorColumn() + static_cast<int>(text.size()) - 1;
    if (full_ || screen_.CursorRow() != kStatusRow || last_column >= Pc98Screen::kColumns) {
      return Write(text);
    }
    screen_.Write(text);
  }

  // Bytes from the program's state (a file name, keys, a line of the text),
  // shown as characters only: a control byte there is left out, so no name
  // can move the cursor or change the colours.
  void WriteData(std::string_view bytes) { Data(bytes, /*direct=*/false); }
  // The same through the coloured direct write.
  void DirectWrite(std::string_view bytes) { Data(bytes, /*direct=*/true); }

 private:
  static bool IsPrintable(char byte) { return !IsControlByte(static_cast<unsigned char>(byte)); }

  // One escape sequence ("\x1b[" up to its final byte), one control byte, or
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

  // The bytes from `at` on that are characters of printable bytes only, each
  // moving the cursor by its width.
  static size_t RunLength(std::string_view text, size_t at) {
    size_t end = at;
    while (end < text.size() && IsPrintable(text[end])) {
      const size_t width = CharacterWidth(text, end);
      if (width == 2 && !IsPrintable(text[end + 1])) break;
      end += width;
    }
    return end - at;
  }

  void Data(std::string_view bytes, bool direct) {
    size_t i = 0;
    while (i < bytes.size()) {
      // A lead byte before a control byte is half a character: it ends the
      // text, and the control byte never reaches the console write.
      const bool half = i + 1 < bytes.size() && !IsPrintable(bytes[i + 1]);
      const size_t length = half ? 1 : CharacterWidth(bytes, i);
      if (IsPrintable(bytes[i])) Characters(bytes.substr(i, length), direct);
      i += length;
    }
  }

  // As many of the characters as fit whole before column 80, in one write.
  void Characters(std::string_view characters, bool direct) {
    if (full_) return;
    if (screen_.CursorRow() != kStatusRow) {
      full_ = true;
      return;
    }
    int column = screen_.CursorColumn();
    size_t fitting = 0;
    while (fitting < characters.size()) {
      const size_t length = CharacterWidth(characters, fitting);
      const bool lone_lead = length == 1 && IsShiftJisLeadByte(characters[fitting]);
      const int last_column = column + (lone_lead ? 2 : static_cast<int>(length)) - 1;
      if (lone_lead || last_column > Pc98Screen::kColumns) {
        full_ = true;
        break;
      }
      fitting += length;
      column = last_column + 1;
      if (last_column == Pc98Screen::kColumns) {
        full_ = true;
        break;
      }
    }
    if (direct) {
      screen_.DirectWrite(characters.substr(0, fitting));
    } else {
      screen_.Write(characters.substr(0, fitting));
    }
  }

  Pc98Screen& screen_;
  bool full_ = false;
};

// True when `text` is whole printable characters only, no escape sequence
// nor control byte: its width in columns is its length in bytes.
constexpr bool IsPlainText(std::string_view text) {
  for (size_t i = 0; i < text.size(); i += CharacterWidth(text, i)) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (IsControlByte(byte)) return false;
    if (IsShiftJisLeadByte(byte) &&
        (i + 1 == text.size() || IsControlByte(static_cast<unsigned char>(text[i + 1])))) {
      return false;
    }
  }
  return true;
}

// The keys as pressed when the embossed-side NABCC layout stored them
// mirrored: the embossed key map is its own inverse.
char ShownKey(const Teno& t, char stored) {
  if (t.settings.CellCode != CellCode::kNabcc || t.settings.EmbossedSide != 1) return stored;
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
    row.Write(sequence::kPlainColours);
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
  const bool braille = t.settings.CellCode == CellCode::kBraille;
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
  // What a braille display shows: the text read in half-width katakana.
  std::string_view reading = {};
  Cue first_cue = kNoCue;  // played before the text
  std::string_view text = {};
  // Written instead of `text` when the kan-tenji dictionary is asked for.
  std::string_view eight_dot_text = {};
  // Writes the part that comes from the state, after the text.
  void (*compose)(Teno&, StatusRow&) = nullptr;
  int wait_ms = 0;        // after the text
  Cue then_cue = kNoCue;  // after the wait
};

// Colours: "\x1b[17m" red for errors, "\x1b[21m" yellow for notices; the rest
// stays in the line's light blue. A leading "\x1b[nD" starts a long text n
// columns left of column 45.
constexpr std::array<Message, kMessageCount + 1> kCatalogue = {{
    {.number = 0},
    {.number = msg::kDeletePhrase, .reading = "ﾌﾞﾝｾﾂ ｻｸｼﾞｮ ﾎｶ", .text = "文節削除ほか"},
    {.number = msg::kDeleteLine, .reading = "ｲﾁｷﾞｮｳ ｻｸｼﾞｮ", .text = "１行削除"},
    {.number = msg::kDeleteTwoLines, .reading = "ﾆｷﾞｮｳ ｻｸｼﾞｮ", .text = "２行削除"},
    {.number = msg::kClearText, .reading = "ﾃｷｽﾄ ｸﾘｱ", .text = "テキストクリア"},
    {.number = msg::kPrefixOnce, .reading = "ﾌｧﾝｸｼｮﾝ ｲｰﾃｨｰｼｰ", .text = "ファンクションＥＴＣ"},
    {.number = msg::kPrefixTwice, .reading = "ｾｰﾌﾞ ｱﾝﾄﾞ ｸﾘｱ ﾎｶ", .text = "セーブ＆クリア ほか"},
    {.number = msg::kPrefixThrice, .reading = "ｾｰﾌﾞ ｱﾝﾄﾞ ｸｲｯﾄ ﾎｶ", .text = "セーブ＆クイット ほか"},
    {.number = msg::kPrefixFourTimes, .reading = "ｸｲｯﾄ", .text = "クイット"},
    {.number = msg::kDate, .reading = "ﾋﾂﾞｹ", .text = "日付"},
    {.number = msg::kTime, .reading = "ｼﾞｺｸ", .text = "時刻"},
    {.number = msg::kDateAndTime, .reading = "ﾋﾂﾞｹ ｱﾝﾄﾞ ｼﾞｺｸ", .text = "日付＆時刻"},
    {.number = msg::kKatakana, .reading = "ｶﾀｶﾅ", .text = "カタカナ"},
    {.number = msg::kHiragana, .reading = "ﾋﾗｶﾞﾅ", .text = "ひらがな"},
    {.number = msg::kForeignSetOne, .reading = "ｶﾞｲｼﾞ ｲﾁ", .text = "外字１"},
    {.number = msg::kForeignSetTwo, .reading = "ｶﾞｲｼﾞ ﾆ", .text = "外字２"},
    {.number = msg::kKanaSet, .reading = "ｶﾅ", .text = "仮名"},
    {.number = msg::kPagerCode, .reading = "ﾎﾟｹﾍﾞﾙ", .text = "ポケベル"},
    {.number = msg::kNabccCode, .reading = "ｴﾇｴｰﾋﾞｰｼｰｼｰ", .text = "ＮＡＢＣＣ"},
    {.number = msg::kBrailleDots, .reading = "ﾃﾝｼﾞﾃﾝ", .text = "点字点"},
    {.number = msg::kFullWidth, .reading = "ｾﾞﾝｶｸ", .text = "全角"},
    {.number = msg::kHalfWidth, .reading = "ﾊﾝｶｸ", .text = "半角"},
    {.number = msg::kTenKeyOn, .reading = "ﾃﾝｷｰ", .text = "テンキー"},
    {.number = msg::kTenKeyOff, .reading = "ﾃﾉ", .text = "テノ"},
    {.number = msg::kDictionaryOn, .reading = "ｼﾞｼｮ ｵﾝ", .text = "辞書ＯＮ"},
    {.number = msg::kDictionaryOff, .reading = "ｼﾞｼｮ ｵﾌ", .text = "辞書ＯＦＦ"},
    {.number = msg::kError, .reading = "ｴﾗｰ", .text = "\x1b[17mＥＲＲＯＲ"},
    {.number = msg::kScriptNameOk,
     .reading = "ｾｰﾌﾞ ﾌｧｲﾙﾒｲ ﾍﾝｺｳ ｵｰｹｰ",
     .text = "\x1b[16Dセーブファイル名変更ＯＫ  ",
     .compose = WriteSaveFileName},
    {.number = msg::kStandardName,
     .reading = "ｾｰﾌﾞ ﾌｧｲﾙﾒｲ ﾋｮｳｼﾞｭﾝ",
     .text = "\x1b[4Dセーブファイル名標準  TENOMEMO.TXT(TXN)"},
    {.number = msg::kTemporaryForeignSetTwo, .reading = "ｲﾁｼﾞ ｶﾞｲｼﾞ ﾆ", .text = "一時外字２"},
    {.number = msg::kCancel, .reading = "ｷｬﾝｾﾙ", .text = "キャンセル"},
    {.number = msg::kNoPhraseTable,
     .reading = "ﾃｰﾌﾞﾙ ﾌｧｲﾙｶﾞ ｱﾘﾏｾﾝ｡",
     .text = "\x1b[17mファイル TENO.TBL がありません。"},
    {.number = msg::kNoNameScript,
     .reading = "ﾈｰﾑ ﾌｧｲﾙｶﾞ ｱﾘﾏｾﾝ｡",
     .text = "\x1b[17mファイル TENO.NAM がありません。"},
    {.number = msg::kNoDictionary,
     .reading = "ｼﾞｼｮ ﾌｧｲﾙｶﾞ ｱﾘﾏｾﾝ｡",
     .text = "\x1b[10D\x1b[17m辞書ファイル TENO.DIC がありません。",
     .eight_dot_text = "\x1b[10D\x1b[17m辞書ファイル TENO8.DIC がありません。"},
    {.number = msg::kNoUserDictionary,
     .reading = "ﾕｰｻﾞｰｽﾞ ｼﾞｼｮ ﾌｧｲﾙｶﾞ ｱﾘﾏｾﾝ｡",
     .text = "\x1b[20D\x1b[17mユーザーズ辞書 ファイル TENOMY.DIC がありません。"},
    {.number = msg::kDictionaryFull,
     .reading = "ｼﾞｼｮ ﾖﾐｺﾐ ｹﾞﾝｶｲ",
     .text = "\x1b[17m辞書読み込み限界"},
    {.number = 36},
    {.number = 37},
    {.number = 38},
    {.number = 39},
    {.number = 40},
    {.number = msg::kNoString, .reading = "ﾓｼﾞﾚﾂｶﾞ ｱﾘﾏｾﾝ", .text = "\x1b[17m文字列がありません"},
    {.number = msg::kNoMatch,
     .reading = "ﾓｼﾞ ﾄｳﾛｸｶﾞ ｱﾘﾏｾﾝ",
     .text = "\x1b[17m文字登録がありません"},
    {.number = msg::kNoTextToSave,
     .reading = "ｾｰﾌﾞﾖｳﾉ ﾓｼﾞﾚﾂｶﾞ ｱﾘﾏｾﾝ",
     .text = "\x1b[17mセーブ用の文字列がありません"},
    {.number = msg::kNoCharacter, .reading = "ﾓｼﾞｶﾞ ｱﾘﾏｾﾝ", .text = "\x1b[17m文字がありません"},
    {.number = msg::kNoText, .reading = "ﾃｷｽﾄｶﾞ ｱﾘﾏｾﾝ", .text = "\x1b[17mテキストがありません"},
    {.number = 46},
    {.number = 47},
    {.number = 48},
    {.number = 49},
    {.number = 50},
    {.number = msg::kLineTop,
     .reading = "ﾗｲﾝ ﾄｯﾌﾟ",
     .text = "\x1b[21mライントップ",
     .then_cue = Cue::kLineStart},
    {.number = msg::kModeStatus, .reading = "ﾓｰﾄﾞ ｼﾞｮｳｷｮｳ", .text = "モード状況\x1b[1CＢＭＭ"},
    {.number = msg::kTextTop,
     .reading = "ﾃｷｽﾄ ﾄｯﾌﾟ",
     .text = "\x1b[21mテキストトップ",
     .then_cue = Cue::kTextTop},
    {.number = msg::kPreviewHeader,
     .reading = "ｵｰﾙ ﾄｰﾝｽﾞ ﾄﾞﾚｶ ｷｰｦ ｵｽﾄ ﾁｭｳﾀﾞﾝ ﾃﾞｷﾏｽ｡",
     .text = "\x1b[36D\x1b[21mＢＭＭ\x1b[1CＡＬＬ\x1b[1CＴＯＮＥＳ   "
             "\x1b[22mどれかキーを押すと中断できます。"},
    {.number = msg::kMemoStart, .reading = "ﾒﾓ ｶｲｼ", .text = "メモ開始"},
    {.number = msg::kMemoEnd, .reading = "ﾒﾓ ｼｭｳﾘｮｳ", .text = "メモ終了"},
    {.number = msg::kPreviewInterrupted, .reading = "ｼﾁｮｳ ﾁｭｳﾀﾞﾝ", .text = "試聴中断"},
    {.number = msg::kMemoFull, .reading = "ﾒﾓ ｹﾞﾝｶｲ", .text = "\x1b[21mメモ限界"},
    {.number = msg::kMemoAbandoned, .reading = "ﾒﾓ ﾁｭｳﾀﾞﾝ", .text = "メモ中断"},
    {.number = msg::kDateTimeNameOk,
     .reading = "ｾｰﾌﾞ ﾌｧｲﾙﾒｲ ﾍﾝｺｳ ｵｰｹｰ ﾆﾁｼﾞ",
     .text = "\x1b[16Dセーブファイル名変更ＯＫ  日付時刻.TXT"},
    {.number = msg::kSameShape, .reading = "ﾃﾝｼﾞｹﾞｲ", .text = "点字形"},
    {.number = msg::kPreviousCellReady,
     .reading = "ｾﾞﾝｼﾞ ｽﾀﾝﾊﾞｲ",
     .text = "\x1b[16D前字スタンバイ  ",
     .compose = WritePreviousKeyEntry},
    {.number = msg::kLastCellDeleted,
     .reading = "ｼｭｳﾏｽ ｻｸｼﾞｮ",
     .text = "終桝削除",
     .compose = WriteRemovedCell},
    {.number = msg::kNotLineStart,
     .reading = "ﾋｷﾞｮｳﾄｳ",
     .text = "\x1b[17m否行頭\x1b[m",
     .then_cue = Cue::kNotLineStart},
    {.number = msg::kLastDotDeleted, .reading = "ｼｭｳﾃﾝ ｻｸｼﾞｮ", .compose = WriteLastDot},
    {.number = msg::kLinesJoined, .reading = "ｷﾞｮｳ ｹﾂｺﾞｳ", .text = "行結合"},
    {.number = msg::kLinesJoinedLong,
     .reading = "ｷﾞｮｳ ｹﾂｺﾞｳ ｷﾞｮｳﾏﾂ",
     .text = "\x1b[21m行結合 行末\x1b[m",
     .wait_ms = 200,
     .then_cue = Cue::kJoinedLineLong},
    {.number = msg::kCapitalNext, .reading = "ﾌﾞﾝﾄｳ ｵｵﾓｼﾞ", .text = "文頭 大文字"},
    {.number = msg::kDictionaryLoading,
     .reading = "ｼﾞｼｮ ﾖﾐｺﾐﾁｭｳ",
     .text = "６点漢字用辞書読み込み中",
     .eight_dot_text = "漢点字用辞書読み込み中",
     .compose = SetDictKind},
    {.number = msg::kCapitalsOn, .reading = "ｲｺﾞ ｵｵﾓｼﾞ", .text = "以後大文字"},
    {.number = msg::kCapitalsOff, .reading = "ｲｺﾞ ｺﾓｼﾞ", .text = "以後小文字"},
    {.number = msg::kCommandLineNameWarning,
     .reading = "ﾁｭｳｲ ｺﾏﾝﾄﾞ ｵﾌﾟｼｮﾝｶﾗﾉ ｾｰﾌﾞ ﾌｧｲﾙﾒｲﾊ ﾌｾｲﾃﾞｽ｡",
     .text = "\x1b[32D\x1b[21m注意  コマンドオプションからの指定セーブファイル名は、不正です。",
     .wait_ms = 800},
    {.number = msg::kNoCommandLineName,
     .reading = "ｺﾏﾝﾄﾞ ｵﾌﾟｼｮﾝｶﾗﾉ ｾｰﾌﾞ ﾌｧｲﾙﾒｲﾊ ｼﾃｲ ｻﾚﾃｲﾏｾﾝ｡",
     .text = "\x1b[32D\x1b[17mコマンドオプションからのセーブファイル名は指定されていません。"},
    {.number = msg::kCommandLineNameOk,
     .reading = "ｾｰﾌﾞ ﾌｧｲﾙﾒｲ ﾍﾝｺｳ ｵｰｹｰ ｺﾏﾝﾄﾞ ｵﾌﾟｼｮﾝｶﾗ",
     .text = "\x1b[35Dセーブファイル名変更ＯＫ コマンドオプションからの ",
     .compose = WriteSaveFileName},
    {.number = msg::kCommandLineNameInvalid,
     .reading = "ｺﾏﾝﾄﾞ ｵﾌﾟｼｮﾝｶﾗﾉ ｾｰﾌﾞ ﾌｧｲﾙﾒｲﾊ ﾌｾｲﾃﾞｽ｡",
     .text = "\x1b[42D\x1b[17mコマンドオプションからの指定セーブファイル名は 不正です。"},
    {.number = msg::kCommandLineNameFallback,
     .reading = "ｺﾏﾝﾄﾞ ｵﾌﾟｼｮﾝｶﾗﾉ ｾｰﾌﾞ ﾌｧｲﾙﾒｲｶﾞ ﾌｾｲﾉﾀﾒ ﾋｮｳｼﾞｭﾝﾒｲﾆ ﾍﾝｺｳｼﾏｽ｡",
     .text = "\x1b[42D\x1b["
             "17mコマンドオプションからの指定セーブファイル名が不正のため、標準名に変更します。"},
    {.number = msg::kEnvironmentNameInvalid,
     .reading = "ｶﾝｷｮｳ ﾍﾝｽｳｶﾗﾉ ｾｰﾌﾞ ﾌｧｲﾙﾒｲﾊ ﾌｾｲﾃﾞｽ｡",
     .text = "\x1b[32D\x1b[17m環境変数からの指定セーブファイル名は 不正です。"},
    {.number = msg::kEnvironmentNameOk,
     .reading = "ｾｰﾌﾞ ﾌｧｲﾙﾒｲ ﾍﾝｺｳ ｵｰｹｰ ｶﾝｷｮｳ ﾍﾝｽｳｶﾗ",
     .text = "\x1b[30Dセーブファイル名変更ＯＫ 環境変数からの ",
     .compose = WriteSaveFileName},
    {.number = msg::kNoEnvironmentName,
     .reading = "ｶﾝｷｮｳ ﾍﾝｽｳｶﾗﾉ ｾｰﾌﾞ ﾌｧｲﾙﾒｲﾊ ｼﾃｲ ｻﾚﾃｲﾏｾﾝ｡",
     .text = "\x1b[27D\x1b[17m環境変数からのセーブファイル名は指定されていません。"},
    {.number = msg::kEnvironmentNameFallback,
     .reading = "ｶﾝｷｮｳ ﾍﾝｽｳｶﾗﾉ ｾｰﾌﾞ ﾌｧｲﾙﾒｲｶﾞ ﾌｾｲﾉﾀﾒ ﾋｮｳｼﾞｭﾝﾒｲﾆ ﾍﾝｺｳｼﾏｽ｡",
     .text =
         "\x1b[37D\x1b[17m環境変数からの指定セーブファイル名が不正のため、標準名に変更します。"},
    {.number = msg::kEnvironmentNameWarning,
     .reading = "ﾁｭｳｲ ｶﾝｷｮｳ ﾍﾝｽｳｶﾗﾉ ｾｰﾌﾞ ﾌｧｲﾙﾒｲﾊ ﾌｾｲﾃﾞｽ｡",
     .text = "\x1b[27D\x1b[21m注意  環境変数からの指定セーブファイル名は、不正です。"},
    {.number = msg::kEnteredNameRegistered,
     .reading = "ｾｰﾌﾞ ﾌｧｲﾙﾒｲ ﾄｳﾛｸ ｵｰｹｰ ﾃﾉ ｼﾞｯｺｳﾁｭｳｶﾗ",
     .text = "\x1b[40Dセーブファイル名登録ＯＫ テノ実行中からの ",
     .compose = WriteSaveFileName},
    {.number = msg::kEnteredNameOk,
     .reading = "ｾｰﾌﾞ ﾌｧｲﾙﾒｲ ﾍﾝｺｳ ｵｰｹｰ ﾃﾉ ｼﾞｯｺｳﾁｭｳｶﾗ",
     .text = "\x1b[40Dセーブファイル名変更ＯＫ テノ実行中からの ",
     .compose = WriteSaveFileName},
    {.number = msg::kNoEnteredName,
     .reading = "ﾃﾉ ｼﾞｯｺｳﾁｭｳｶﾗﾉ ｾｰﾌﾞ ﾌｧｲﾙﾒｲﾊ ｼﾃｲ ｻﾚﾃｲﾏｾﾝ｡",
     .text = "\x1b[27D\x1b[17mテノ実行中からのセーブファイル名は指定されていません。"},
    {.number = msg::kNameEntryNeedsLineEnd,
     .reading = "ｾｰﾌﾞ ﾌｧｲﾙﾒｲ ﾆｭｳﾘｮｸﾆﾊ ｶｲｷﾞｮｳｦ ｼﾃｶﾗ ｼﾞｯｺｳｼﾃ ｸﾀﾞｻｲ｡",
     .text = "\x1b[26D\x1b[17mセーブファイル名入力には、改行をしてから実行してください。"},
    {.number = msg::kNameEntryCancelled,
     .reading = "ｾｰﾌﾞ ﾌｧｲﾙﾒｲ ﾄｳﾛｸ ﾁｭｳﾀﾞﾝ",
     .text = "\x1b[10Dセーブファイル名登録中断"},
    {.number = msg::kEnteredNameInvalid,
     .reading = "ﾃﾉ ｼﾞｯｺｳﾁｭｳｶﾗﾉ ｾｰﾌﾞ ﾌｧｲﾙﾒｲﾊ ﾌｾｲﾃﾞｽ｡",
     .text = "\x1b[27D\x1b[17mテノ実行中からのセーブファイル名は不正です。"},
    {.number = msg::kNameEntryStart, .reading = "ﾊﾝｶｸ ｶﾞｲｼﾞ ｲﾁ", .text = "半角  外字１"},
    {.number = msg::kNotDuringNameEntry,
     .reading = "ｾｰﾌﾞ ﾌｧｲﾙﾒｲ ﾆｭｳﾘｮｸﾁｭｳﾆﾊ ｺﾉ ｺﾏﾝﾄﾞﾊ ﾂｶｴﾏｾﾝ｡",
     .text = "\x1b[35D\x1b[17mセーブファイル名入力中には、このコマンドは使えません。"},
    {.number = msg::kNoSideReversal,
     .reading = "ｺﾉ ﾓｰﾄﾞﾃﾞﾊ ｼﾞｹｲ ﾘﾊﾞｰｽ ﾃﾞｷﾏｾﾝ｡",
     .text = "\x1b[35D\x1b[17mこのモードでは、字形リバースできません。"},
    {.number = msg::kEmbossedSide, .reading = "ﾄﾂｶﾞﾜ", .text = "凸側"},
    {.number = msg::kWritingSide, .reading = "ｶｷｶﾞﾜ", .text = "書側"},
    {.number = msg::kQuitPrompt,
     .reading = "ﾃｷｽﾄｶﾞ ｱﾘﾏｽｶﾞ ｼｭｳﾘｮｳｼﾃﾓ ﾖﾛｼｲﾃﾞｽｶ ﾘﾀｰﾝ ﾏﾀﾊ ﾊﾁ",
     .text = "\x1b[40D\x1b[21mテキストがありますが終了してもよろしいですか  "
             "\x1b[43mリターン\x1b[21m ／ ８  ？ "},
    {.number = msg::kReadAloudEnd, .reading = "ﾖﾐ ｼｭｳﾘｮｳ", .text = "読み終了"},
    {.number = msg::kSearchEntry, .reading = "ｽﾀｯｸ", .text = "スタック"},
    {.number = msg::kSearchEntryAbandoned, .reading = "ｽﾀｯｸ ﾁｭｳﾀﾞﾝ", .text = "スタック中断"},
    {.number = msg::kNotHere,
     .reading = "ｺｺﾃﾞﾊ ｼﾖｳ ﾃﾞｷﾏｾﾝ｡",
     .text = "\x1b[17mここでは使用できません。"},
    {.number = msg::kSearchKeyTooLong,
     .reading = "ﾆｭｳﾘｮｸ ﾓｼﾞｽｳ ｵｰﾊﾞｰ｡",
     .text = "\x1b[17m入力文字数オーバー。"},
    {.number = 99},
    {.number = msg::kUsage},
    {.number = msg::kWindowTop,
     .reading = "ｳｨﾝﾄﾞｳ ﾄｯﾌﾟ",
     .text = "\x1b[21mウィンドウトップ",
     .then_cue = Cue::kNotUsableHere},
    {.number = msg::kPrefixMatch,
     .reading = "ｾﾞﾝﾎﾟｳ ｲｯﾁ",
     .first_cue = Cue::kSearchForward,
     .text = "前方一致"},
    {.number = msg::kFuzzyMatch,
     .reading = "ｱｲﾏｲ ｹﾝｻｸ",
     .first_cue = Cue::kSearchFuzzy,
     .text = "曖昧検索"},
    {.number = msg::kMonitorOff,
     .reading = "ﾓｼﾞ ﾋﾞｰﾌﾟ ﾓﾆﾀｰ ｵﾌ",
     .first_cue = Cue::kMonitorOff,
     .text = "文字ビープモニター ＯＦＦ"},
    {.number = msg::kMonitorOn,
     .reading = "ﾓｼﾞ ﾋﾞｰﾌﾟ ﾓﾆﾀｰ ｵﾝ",
     .first_cue = Cue::kMonitorOn,
     .text = "文字ビープモニター ＯＮ"},
    {.number = msg::kSuffixMatch,
     .reading = "ｺｳﾎｳ ｲｯﾁ",
     .first_cue = Cue::kSearchBackward,
     .text = "後方一致"},
    {.number = msg::kCurrentLine,
     .reading = "ｹﾞﾝｻﾞｲ ｷﾞｮｳ",
     .first_cue = Cue::kCurrentLine,
     .text = "\r\x1b[19m",
     .compose = WriteLastTextLine},
    {.number = msg::kInputOk, .reading = "ﾆｭｳﾘｮｸ ｵｰｹｰ", .text = "入力 ＯＫ"},
    {.number = 109},
    {.number = 110},
    {.number = msg::kKeyEchoOff, .reading = "ｷｰ ｴｺｰ ｵﾌ", .text = "\x1b[21mキーエコー  オフ"},
    {.number = msg::kKeyEchoOn, .reading = "ｷｰ ｴｺｰ ｵﾝ", .text = "\x1b[21mキーエコー  オン"},
    {.number = msg::kVoiceOff, .reading = "ﾎﾞｲｽ ｵﾌ", .text = "\x1b[21mボイス  オフ"},
    {.number = msg::kVoiceOn, .reading = "ﾎﾞｲｽ ｵﾝ", .text = "\x1b[21mボイス  オン"},
    {.number = msg::kNoSwapDictionary,
     .reading = "ｺｳｶﾝﾖｳﾉ ｼﾞｼｮｶﾞ ｱﾘﾏｾﾝ｡",
     .text = "\x1b[17m交換用の辞書がありません。"},
    {.number = msg::kDictionariesSwapped, .reading = "ｼﾖｳ ｼﾞｼｮ ｺｳｶﾝ｡", .text = "使用辞書交換。"},
    {.number = msg::kNoDictionaryLoaded,
     .reading = "ｼﾞｼｮｶﾞ ﾄﾘｺﾏﾚﾃｲﾏｾﾝ｡",
     .text = "\x1b[17m辞書が取り込まれていません。"},
    {.number = msg::kLineBreak, .reading = "ｶｲｷﾞｮｳ", .text = "改行"},
    {.number = msg::kSettingsProblem,
     .reading = "ｾｯﾃｲ ﾌｧｲﾙﾆ ﾌｾｲﾅ ｱﾀｲ",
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

static_assert(
    [] {
      for (const Message& message : kCatalogue) {
        const bool shown = !message.text.empty() || message.compose != nullptr;
        if (shown != !message.reading.empty() || !IsKanaReading(message.reading)) return false;
      }
      return true;
    }(),
    "every message shown has a reading, in kana only");

// Which texts are plain, found here so that the status row need not look at
// each character of the messages shown on most line ends.
constexpr auto kPlainTexts = [] {
  std::array<bool, kCatalogue.size()> plain{};
  for (size_t i = 0; i < kCatalogue.size(); ++i) plain[i] = IsPlainText(kCatalogue[i].text);
  return plain;
}();

}  // namespace

std::string_view MessageReading(int number) {
  if (number < 1 || number > kMessageCount) return {};
  return kCatalogue[number].reading;
}

void WriteCatalogueEntry(Teno& t, int number) {
  if (number < 1 || number > kMessageCount) return;
  const Message& message = kCatalogue[number];
  StatusRow row(t.screen());
  if (message.first_cue != kNoCue) PlayCue(t, message.first_cue);
  if (!message.eight_dot_text.empty() && AsksForEightDot(t)) {
    row.Write(message.eight_dot_text);
  } else if (kPlainTexts[number]) {
    row.WritePlain(message.text);
  } else {
    row.Write(message.text);
  }
  if (message.compose != nullptr) message.compose(t, row);
  if (message.wait_ms > 0) t.tones().Wait(message.wait_ms);
  if (message.then_cue != kNoCue) PlayCue(t, message.then_cue);
}

}  // namespace teno
