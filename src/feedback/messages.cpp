#include "feedback/messages.h"

#include <array>
#include <string_view>

#include "console/pc98_screen.h"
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
  static bool IsPrintable(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x20 && value != 0x7F;
  }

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
    return CharacterLength(text, at);
  }

  // A Shift-JIS pair, or a single byte (a lead byte without its trail too).
  static size_t CharacterLength(std::string_view text, size_t at) {
    return IsShiftJisLeadByte(text[at]) && at + 1 < text.size() ? 2 : 1;
  }

  void Data(std::string_view bytes, bool direct) {
    size_t i = 0;
    while (i < bytes.size()) {
      const size_t length = CharacterLength(bytes, i);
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
// mirrored: the left and right columns of the cell change places.
char ShownKey(const Teno& t, char stored) {
  if (t.settings.CellCode != 2 || t.settings.EmbossedSide != 1) return stored;
  constexpr std::string_view kStored = "124578";
  constexpr std::string_view kPressed = "215487";
  const size_t at = kStored.find(stored);
  return at == std::string_view::npos ? stored : kPressed[at];
}

constexpr int kClearedPauseMs = 200;  // before the cue that says the cell is empty

void AnnounceClearedCell(Teno& t) {
  t.tones().Wait(kClearedPauseMs);
  PlayCue(t, Cue::T05);
}

void WriteSaveFileName(Teno& t, StatusRow& row) { row.WriteData(t.SaveFileName); }

void WritePreviousKeyEntry(Teno& t, StatusRow& row) { row.DirectWrite(t.PreviousKeyEntry); }

// Message 63: the removed cell is stored last key first.
void WriteRemovedCell(Teno& t, StatusRow& row) {
  for (size_t i = t.RemovedCell.size(); i-- > 0;) {
    const char key = ShownKey(t, static_cast<char>(t.RemovedCell[i]));
    row.Write(" \x1b[21m");
    row.WriteData(std::string_view(&key, 1));
    row.Write("\x1b[m");
  }
  if (t.keys.empty()) {
    row.Write(" 桝クリア");
    AnnounceClearedCell(t);
  }
}

// Message 65: the last key, which the caller removes after the line is shown.
void WriteLastDot(Teno& t, StatusRow& row) {
  if (t.keys.empty()) return;  // no key to name: the line stays blank
  const char key = ShownKey(t, static_cast<char>(t.keys.back()));
  row.Write("終点削除 ");
  row.WriteData(std::string_view(&key, 1));
  row.Write(" ");
  const bool braille = t.settings.CellCode == 0;
  if (braille && key != '0') row.Write("の点");
  if (t.keys.size() == 1) {
    row.Write(braille ? " \x1b[21m桝クリア\x1b[m" : " \x1b[21m文字クリア\x1b[m");
    AnnounceClearedCell(t);
  }
}

// Message 107: the TextBuffer after its last control byte (its last line feed).
void WriteLastTextLine(Teno& t, StatusRow& row) {
  const std::string_view text = t.text;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) < 0x20) start = i + 1;
  }
  row.WriteData(text.substr(start));
}

bool StartsWithEight(const Teno& t) { return !t.keys.empty() && t.keys[0] == '8'; }

// Message 69 tells which dictionary is being read, and records it.
void SetDictKind(Teno& t, StatusRow&) { t.state.DictKind = StartsWithEight(t) ? 8 : 6; }

constexpr Cue kNoCue{};

struct Message {
  int number;
  Cue first_cue = kNoCue;  // played before the text
  std::string_view text = {};
  // Written instead of `text` when the KeyEntry starts with "8" (the eight-dot dictionary).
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
    {.number = 1, .text = "文節削除ほか"},
    {.number = 2, .text = "１行削除"},
    {.number = 3, .text = "２行削除"},
    {.number = 4, .text = "テキストクリア"},
    {.number = 5, .text = "ファンクションＥＴＣ"},
    {.number = 6, .text = "セーブ＆クリア ほか"},
    {.number = 7, .text = "セーブ＆クイット ほか"},
    {.number = 8, .text = "クイット"},
    {.number = 9, .text = "日付"},
    {.number = 10, .text = "時刻"},
    {.number = 11, .text = "日付＆時刻"},
    {.number = 12, .text = "カタカナ"},
    {.number = 13, .text = "ひらがな"},
    {.number = 14, .text = "外字１"},
    {.number = 15, .text = "外字２"},
    {.number = 16, .text = "仮名"},
    {.number = 17, .text = "ポケベル"},
    {.number = 18, .text = "ＮＡＢＣＣ"},
    {.number = 19, .text = "点字点"},
    {.number = 20, .text = "全角"},
    {.number = 21, .text = "半角"},
    {.number = 22, .text = "テンキー"},
    {.number = 23, .text = "テノ"},
    {.number = 24, .text = "辞書ＯＮ"},
    {.number = 25, .text = "辞書ＯＦＦ"},
    {.number = 26, .text = "\x1b[17mＥＲＲＯＲ"},
    {.number = 27, .text = "\x1b[16Dセーブファイル名変更ＯＫ  ", .compose = WriteSaveFileName},
    {.number = 28, .text = "\x1b[4Dセーブファイル名標準  TENOMEMO.TXT(TXN)"},
    {.number = 29, .text = "一時外字２"},
    {.number = 30, .text = "キャンセル"},
    {.number = 31, .text = "\x1b[17mファイル TENO.TBL がありません。"},
    {.number = 32, .text = "\x1b[17mファイル TENO.NAM がありません。"},
    {.number = 33,
     .text = "\x1b[10D\x1b[17m辞書ファイル TENO.DIC がありません。",
     .eight_dot_text = "\x1b[10D\x1b[17m辞書ファイル TENO8.DIC がありません。"},
    {.number = 34, .text = "\x1b[20D\x1b[17mユーザーズ辞書 ファイル TENOMY.DIC がありません。"},
    {.number = 35, .text = "\x1b[17m辞書読み込み限界"},
    {.number = 36},
    {.number = 37},
    {.number = 38},
    {.number = 39},
    {.number = 40},
    {.number = 41, .text = "\x1b[17m文字列がありません"},
    {.number = 42, .text = "\x1b[17m文字登録がありません"},
    {.number = 43, .text = "\x1b[17mセーブ用の文字列がありません"},
    {.number = 44, .text = "\x1b[17m文字がありません"},
    {.number = 45, .text = "\x1b[17mテキストがありません"},
    {.number = 46},
    {.number = 47},
    {.number = 48},
    {.number = 49},
    {.number = 50},
    {.number = 51, .text = "\x1b[21mライントップ", .then_cue = Cue::T74},
    {.number = 52, .text = "モード状況\x1b[1CＢＭＭ"},
    {.number = 53, .text = "\x1b[21mテキストトップ", .then_cue = Cue::T73},
    {.number = 54,
     .text = "\x1b[36D\x1b[21mＢＭＭ\x1b[1CＡＬＬ\x1b[1CＴＯＮＥＳ   "
             "\x1b[22mどれかキーを押すと中断できます。"},
    {.number = 55, .text = "メモ開始"},
    {.number = 56, .text = "メモ終了"},
    {.number = 57, .text = "試聴中断"},
    {.number = 58, .text = "\x1b[21mメモ限界"},
    {.number = 59, .text = "メモ中断"},
    {.number = 60, .text = "\x1b[16Dセーブファイル名変更ＯＫ  日付時刻.TXT"},
    {.number = 61, .text = "点字形"},
    {.number = 62, .text = "\x1b[16D前字スタンバイ  ", .compose = WritePreviousKeyEntry},
    {.number = 63, .text = "終桝削除", .compose = WriteRemovedCell},
    {.number = 64, .text = "\x1b[17m否行頭\x1b[m", .then_cue = Cue::T87},
    {.number = 65, .compose = WriteLastDot},
    {.number = 66, .text = "行結合"},
    {.number = 67, .text = "\x1b[21m行結合 行末\x1b[m", .wait_ms = 200, .then_cue = Cue::T85},
    {.number = 68, .text = "文頭 大文字"},
    {.number = 69,
     .text = "６点漢字用辞書読み込み中",
     .eight_dot_text = "漢点字用辞書読み込み中",
     .compose = SetDictKind},
    {.number = 70, .text = "以後大文字"},
    {.number = 71, .text = "以後小文字"},
    {.number = 72,
     .text = "\x1b[32D\x1b[21m注意  コマンドオプションからの指定セーブファイル名は、不正です。",
     .wait_ms = 800},
    {.number = 73,
     .text = "\x1b[32D\x1b[17mコマンドオプションからのセーブファイル名は指定されていません。"},
    {.number = 74,
     .text = "\x1b[35Dセーブファイル名変更ＯＫ コマンドオプションからの ",
     .compose = WriteSaveFileName},
    {.number = 75,
     .text = "\x1b[42D\x1b[17mコマンドオプションからの指定セーブファイル名は 不正です。"},
    {.number = 76,
     .text = "\x1b[42D\x1b["
             "17mコマンドオプションからの指定セーブファイル名が不正のため、標準名に変更します。"},
    {.number = 77, .text = "\x1b[32D\x1b[17m環境変数からの指定セーブファイル名は 不正です。"},
    {.number = 78,
     .text = "\x1b[30Dセーブファイル名変更ＯＫ 環境変数からの ",
     .compose = WriteSaveFileName},
    {.number = 79, .text = "\x1b[27D\x1b[17m環境変数からのセーブファイル名は指定されていません。"},
    {.number = 80,
     .text =
         "\x1b[37D\x1b[17m環境変数からの指定セーブファイル名が不正のため、標準名に変更します。"},
    {.number = 81,
     .text = "\x1b[27D\x1b[21m注意  環境変数からの指定セーブファイル名は、不正です。"},
    {.number = 82,
     .text = "\x1b[40Dセーブファイル名登録ＯＫ テノ実行中からの ",
     .compose = WriteSaveFileName},
    {.number = 83,
     .text = "\x1b[40Dセーブファイル名変更ＯＫ テノ実行中からの ",
     .compose = WriteSaveFileName},
    {.number = 84,
     .text = "\x1b[27D\x1b[17mテノ実行中からのセーブファイル名は指定されていません。"},
    {.number = 85,
     .text = "\x1b[26D\x1b[17mセーブファイル名入力には、改行をしてから実行してください。"},
    {.number = 86, .text = "\x1b[10Dセーブファイル名登録中断"},
    {.number = 87, .text = "\x1b[27D\x1b[17mテノ実行中からのセーブファイル名は不正です。"},
    {.number = 88, .text = "半角  外字１"},
    {.number = 89,
     .text = "\x1b[35D\x1b[17mセーブファイル名入力中には、このコマンドは使えません。"},
    {.number = 90, .text = "\x1b[35D\x1b[17mこのモードでは、字形リバースできません。"},
    {.number = 91, .text = "凸側"},
    {.number = 92, .text = "書側"},
    {.number = 93,
     .text = "\x1b[40D\x1b[21mテキストがありますが終了してもよろしいですか  "
             "\x1b[43mリターン\x1b[21m ／ ８  ？ "},
    {.number = 94, .text = "読み終了"},
    {.number = 95, .text = "スタック"},
    {.number = 96, .text = "スタック中断"},
    {.number = 97, .text = "\x1b[17mここでは使用できません。"},
    {.number = 98, .text = "\x1b[17m入力文字数オーバー。"},
    {.number = 99},
    {.number = 100},
    {.number = 101, .text = "\x1b[21mウィンドウトップ", .then_cue = Cue::T06},
    {.number = 102, .first_cue = Cue::T15, .text = "前方一致"},
    {.number = 103, .first_cue = Cue::T17, .text = "曖昧検索"},
    {.number = 104, .first_cue = Cue::T72, .text = "文字ビープモニター ＯＦＦ"},
    {.number = 105, .first_cue = Cue::T71, .text = "文字ビープモニター ＯＮ"},
    {.number = 106, .first_cue = Cue::T16, .text = "後方一致"},
    {.number = 107, .first_cue = Cue::T23, .text = "\r\x1b[19m", .compose = WriteLastTextLine},
    {.number = 108, .text = "入力 ＯＫ"},
    {.number = 109},
    {.number = 110},
    {.number = 111, .text = "\x1b[21mキーエコー  オフ"},
    {.number = 112, .text = "\x1b[21mキーエコー  オン"},
    {.number = 113, .text = "\x1b[21mボイス  オフ"},
    {.number = 114, .text = "\x1b[21mボイス  オン"},
    {.number = 115, .text = "\x1b[17m交換用の辞書がありません。"},
    {.number = 116, .text = "使用辞書交換。"},
    {.number = 117, .text = "\x1b[17m辞書が取り込まれていません。"},
    {.number = 118, .text = "改行"},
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
  const bool eight = !message.eight_dot_text.empty() && StartsWithEight(t);
  row.Write(eight ? message.eight_dot_text : message.text);
  if (message.compose != nullptr) message.compose(t, row);
  if (message.wait_ms > 0) t.tones().Wait(message.wait_ms);
  if (message.then_cue != kNoCue) PlayCue(t, message.then_cue);
}

}  // namespace teno
