// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <string_view>

#include "core/state.h"
#include "feedback/screen_layout.h"

namespace teno {

constexpr int kMessageCount = 119;

// The catalogue entries by name: a MessageNumber is always one of these.
// Each catalogue row is written with its name, and the catalogue checks at
// compile time that row n is message n, so a name cannot drift from its text.
// Numbers 36-40, 46-50, 99, 109 and 110 have no text and no name.
namespace msg {
constexpr int kNone = 0;  // the status line is blank
// 1-35: accepted actions, settings and file notices; the error buzz shows
// kError in their place.
constexpr int kDeletePhrase = 1;     // "文節削除ほか", delete menu item 1
constexpr int kDeleteLine = 2;       // "１行削除"
constexpr int kDeleteTwoLines = 3;   // "２行削除"
constexpr int kClearText = 4;        // "テキストクリア"
constexpr int kPrefixOnce = 5;       // "ファンクションＥＴＣ", "." pressed once
constexpr int kPrefixTwice = 6;      // "セーブ＆クリア ほか"
constexpr int kPrefixThrice = 7;     // "セーブ＆クイット ほか"
constexpr int kPrefixFourTimes = 8;  // "クイット"
constexpr int kDate = 9;             // "日付", date-time menu item 1
constexpr int kTime = 10;            // "時刻"
constexpr int kDateAndTime = 11;     // "日付＆時刻"
constexpr int kKatakana = 12;
constexpr int kHiragana = 13;
constexpr int kForeignSetOne = 14;  // "外字１"
constexpr int kForeignSetTwo = 15;  // "外字２"
constexpr int kKanaSet = 16;        // "仮名"
constexpr int kPagerCode = 17;      // "ポケベル"
constexpr int kNabccCode = 18;      // "ＮＡＢＣＣ"
constexpr int kBrailleDots = 19;    // "点字点"
constexpr int kFullWidth = 20;
constexpr int kHalfWidth = 21;
constexpr int kTenKeyOn = 22;   // "テンキー"
constexpr int kTenKeyOff = 23;  // "テノ"
constexpr int kDictionaryOn = 24;
constexpr int kDictionaryOff = 25;
constexpr int kError = 26;                   // "ＥＲＲＯＲ", set by the error rule only
constexpr int kScriptNameOk = 27;            // save name from the name script
constexpr int kStandardName = 28;            // save name back to the standard one
constexpr int kTemporaryForeignSetTwo = 29;  // "一時外字２"
constexpr int kCancel = 30;
constexpr int kNoPhraseTable = 31;
constexpr int kNoNameScript = 32;
constexpr int kNoDictionary = 33;  // TENO.DIC, or TENO8.DIC when DictRequest is 8
constexpr int kNoUserDictionary = 34;
constexpr int kDictionaryFull = 35;
// 41-45: something missing; the error buzz adds a second cue.
constexpr int kNoString = 41;      // "文字列がありません"
constexpr int kNoMatch = 42;       // "文字登録がありません"
constexpr int kNoTextToSave = 43;  // "セーブ用の文字列がありません"
constexpr int kNoCharacter = 44;   // "文字がありません"
constexpr int kNoText = 45;        // "テキストがありません"
// 51-71: editing, memo, preview and case notices.
constexpr int kLineTop = 51;
constexpr int kModeStatus = 52;
constexpr int kTextTop = 53;
constexpr int kPreviewHeader = 54;  // the error buzz leaves this one standing
constexpr int kMemoStart = 55;
constexpr int kMemoEnd = 56;
constexpr int kPreviewInterrupted = 57;
constexpr int kMemoFull = 58;
constexpr int kMemoAbandoned = 59;  // "メモ中断"
constexpr int kDateTimeNameOk = 60;
constexpr int kSameShape = 61;          // "点字形"
constexpr int kPreviousCellReady = 62;  // "前字スタンバイ" and the recalled keys
constexpr int kLastCellDeleted = 63;
constexpr int kNotLineStart = 64;  // "否行頭"
constexpr int kLastDotDeleted = 65;
constexpr int kLinesJoined = 66;
constexpr int kLinesJoinedLong = 67;    // "行結合 行末"
constexpr int kCapitalNext = 68;        // "文頭 大文字"
constexpr int kDictionaryLoading = 69;  // also sets DictKind
constexpr int kCapitalsOn = 70;
constexpr int kCapitalsOff = 71;
// 72-98: save names, entries and prompts.
constexpr int kCommandLineNameWarning = 72;  // at start-up
constexpr int kNoCommandLineName = 73;
constexpr int kCommandLineNameOk = 74;
constexpr int kCommandLineNameInvalid = 75;
constexpr int kCommandLineNameFallback = 76;  // at save time
constexpr int kEnvironmentNameInvalid = 77;
constexpr int kEnvironmentNameOk = 78;
constexpr int kNoEnvironmentName = 79;
constexpr int kEnvironmentNameFallback = 80;  // at save time
constexpr int kEnvironmentNameWarning = 81;   // at start-up
constexpr int kEnteredNameRegistered = 82;
constexpr int kEnteredNameOk = 83;
constexpr int kNoEnteredName = 84;
constexpr int kNameEntryNeedsLineEnd = 85;
constexpr int kNameEntryCancelled = 86;
constexpr int kEnteredNameInvalid = 87;
constexpr int kNameEntryStart = 88;  // "半角  外字１"
constexpr int kNotDuringNameEntry = 89;
constexpr int kNoSideReversal = 90;
constexpr int kEmbossedSide = 91;  // "凸側"
constexpr int kWritingSide = 92;   // "書側"
constexpr int kQuitPrompt = 93;
constexpr int kReadAloudEnd = 94;          // "読み終了"
constexpr int kSearchEntry = 95;           // "スタック"
constexpr int kSearchEntryAbandoned = 96;  // "スタック中断"
constexpr int kNotHere = 97;               // "ここでは使用できません。"
constexpr int kSearchKeyTooLong = 98;      // "入力文字数オーバー。"
constexpr int kUsage = 100;                // no text: set with the buzz before the usage exit
// 101-118: search kinds, monitors, speech, dictionaries.
constexpr int kWindowTop = 101;
constexpr int kPrefixMatch = 102;
constexpr int kFuzzyMatch = 103;
constexpr int kMonitorOff = 104;
constexpr int kMonitorOn = 105;
constexpr int kSuffixMatch = 106;
constexpr int kCurrentLine = 107;
constexpr int kInputOk = 108;  // "入力 ＯＫ"
constexpr int kKeyEchoOff = 111;
constexpr int kKeyEchoOn = 112;
constexpr int kVoiceOff = 113;
constexpr int kVoiceOn = 114;
constexpr int kNoSwapDictionary = 115;
constexpr int kDictionariesSwapped = 116;
constexpr int kNoDictionaryLoaded = 117;
constexpr int kLineBreak = 118;  // "改行"
// 119: the program's own.
constexpr int kSettingsProblem = 119;  // lines of teno.conf not used, at start-up
}  // namespace msg

// Writes the catalogue entry of `number` from the cursor on the status row,
// with the entry's own cues and waits; nothing is written past column 80. A
// number without an entry writes nothing.
void WriteCatalogueEntry(Teno& t, int number);

// The message in half-width katakana, for a braille display; empty for a
// number without an entry.
std::string_view MessageReading(int number);

// A reading holds half-width katakana and spaces only, so it is written in
// kana braille whatever code the user writes in.
constexpr bool IsKanaReading(std::string_view reading) {
  for (const char byte : reading) {
    const auto value = static_cast<unsigned char>(byte);
    if (value != ' ' && (value < 0xA1 || value > 0xDF)) return false;
  }
  return true;
}

}  // namespace teno
