// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/platform.h"
#include "core/fixed_string.h"
#include "core/user_settings.h"

namespace teno {

static_assert(sizeof("か") == 3, "narrow literals must be Shift-JIS (-fexec-charset=CP932)");

// The EntrySettings that hold a choice of several.
enum class CellCode { kBraille = 0, kPager = 1 /* pager-style numbers */, kNabcc = 2 };
enum class LetterSet { kKana = 0, kForeignOne = 1, kForeignTwo = 2 };
enum class CapitalState { kNone = 0, kNextLetter = 1, kAllLetters = 2 };
enum class WidthKana { kHalfKatakana = 0, kFullHiragana = 1, kFullKatakana = 2 };

// The modes the user chooses; the mode line shows them. All 0 at start.
struct EntrySettings {
  int TenKeyMode = 0;  // 1: plain keypad characters
  teno::CellCode CellCode = teno::CellCode::kBraille;
  int NabccActive = 0;      // 1 exactly while CellCode is CellCode::kNabcc
  int SameShapeLayout = 0;  // 1: same-shape layout
  int EmbossedSide = 0;     // 1: embossed (reading) side
  teno::LetterSet LetterSet = teno::LetterSet::kKana;
  int TemporaryLetterSet = 0;  // 1: the English set typed for a while from kana
  teno::CapitalState CapitalState = teno::CapitalState::kNone;
  teno::WidthKana WidthKana = teno::WidthKana::kHalfKatakana;
  int DictOn = 0;
  int SavedDictOn = 0;
  teno::WidthKana SavedWidthKana = teno::WidthKana::kHalfKatakana;
  teno::LetterSet SavedLetterSet = teno::LetterSet::kKana;
  int CharacterMonitor = 0;

  // The one writer of the code and the layout, which keeps NabccActive true.
  void SetInputMode(teno::CellCode code, int same_shape) {
    CellCode = code;
    NabccActive = code == teno::CellCode::kNabcc ? 1 : 0;
    SameShapeLayout = same_shape;
  }
};

// PendingPrefix: 0, the cell number of a pending prefix cell, or this.
constexpr int kNumberModePrefix = 3456;

// DotPrefixCount: how many "." keys wait for the blank cell.
namespace dot_prefix {
constexpr int kPeriod = 1;       // ".(CR)"
constexpr int kSave = 2;         // "..(CR)", also the automatic save
constexpr int kSaveAndQuit = 3;  // "...(CR)"
constexpr int kQuit = 4;         // "....(CR)", asks first when there is text
}  // namespace dot_prefix

namespace save_name_state {
constexpr int kStandard = 0;
constexpr int kChosen = 1;    // SaveFileName as it stands
constexpr int kDateTime = 2;  // made from the date and time at save time
}  // namespace save_name_state
// Why the standard name is in use, for the warning at save time.
namespace default_name_reason {
constexpr int kNone = 0;  // a TENOTXT name is probed again at save time
constexpr int kCommandLineRefused = 1;
constexpr int kNoEnvironmentName = 2;
}  // namespace default_name_reason
namespace dict_kind {
constexpr int kNone = 0;
constexpr int kSixDot = 6;
constexpr int kEightDot = 8;
}  // namespace dict_kind
// The delete menu's items, in the order "9" steps through them.
namespace delete_item {
constexpr int kPhrase = 1;  // also the line join ("7") and the last key's rub-out ("1")
constexpr int kLine = 2;
constexpr int kTwoLines = 3;
constexpr int kClearText = 4;
}  // namespace delete_item

constexpr int kTextCapacity = 5000;   // bytes, the terminator included
constexpr int kChunkSize = 24;        // 23 bytes of text and the terminator
constexpr int kKeyEntrySize = 31;     // 30 keys and the terminator
constexpr int kMemoLimit = 22;        // bytes of text in the string memo
constexpr int kNameEntryLimit = 30;   // characters of a typed save name
constexpr int kSaveNameSize = 4096;   // any path Linux accepts
constexpr int kDictTextSize = 45000;  // bytes of a loaded kanji dictionary, the terminator included

using TextBuffer = FixedString<kTextCapacity>;
using Chunk = FixedString<kChunkSize>;
using KeyEntry = FixedString<kKeyEntrySize>;
using DotCells = FixedString<7>;
using SaveName = FixedString<kSaveNameSize>;
using NameEntryText = FixedString<kNameEntryLimit + 1>;
using DictionaryText = FixedString<kDictTextSize>;

// The cell being typed, with the prefixes and armed commands it acts on.
// All 0 at start.
struct CellEntry {
  KeyEntry keys;  // the KeyEntry of the cell in progress, as typed
  KeyEntry PreviousKeyEntry;
  KeyEntry RemovedCell;  // the cell cut off by ".-", in reverse typing order
  DotCells DotString;
  DotCells NabccKeyString;
  // dot_prefix::, the "." keys counted by DotPrefix for the blank cell; only
  // DotPrefix counts it up, and the blank cell and the resets below end it.
  int DotPrefixCount = 0;
  int EditCommandCount = 0;  // delete_item::, armed by "9" for the blank cell
  int DateTimeCount = 0;     // 1 date, 2 time, 3 both: armed by "-" for the blank cell
  // 1: the cell was completed with the + key, so it is to become the pending
  // prefix (a cell that is none is refused).
  int ReserveFlag = 0;
  int PendingPrefix = 0;  // 0, the cell number of a pending prefix, or kNumberModePrefix
  // 1: the cell was completed with the 0 key in the English set, so it is
  // read as a contraction; the next turn starts it at 0 again.
  int EnglishCell = 0;

  // A spent prefix: the pending prefix cell and its reservation end (the
  // prefix combined, was refused, or a space came).
  void EndPendingPrefix() {
    PendingPrefix = 0;
    ReserveFlag = 0;
  }
  // The one reset of what the next cell would act on: the pending prefix cell
  // and its reservation, the "." prefix count and the armed delete-menu
  // command (a character rubbed out, a cancel, a switch of code, a line end, a
  // reserved blank cell, a save).
  void DropPendingPrefixes() {
    EndPendingPrefix();
    EditCommandCount = 0;
    EndDotPrefix();
  }
  // Ends the armed delete and date commands: a written character or a key
  // that starts a cell leaves no blank cell for them, and kept armed they would
  // run on the RETURN that ends the line.
  void EndArmedCommands() {
    EditCommandCount = 0;
    DateTimeCount = 0;
  }
  // A blank cell ends number mode.
  void EndNumberMode() {
    if (PendingPrefix == kNumberModePrefix) PendingPrefix = 0;
  }
  // The command the "." keys counted for was carried out or refused.
  void EndDotPrefix() { DotPrefixCount = 0; }
};

// The search entry (".+"), open on the notice row over the text.
struct SearchEntry {
  int SearchOpen = 0;
  int SearchMode = 0;  // the index of the mode's name: fuzzy, forward, backward
  Chunk SearchKey;
  // The settings and the text cursor as they were when the entry opened,
  // given back when it closes.
  WidthKana SearchSavedWidthKana = WidthKana::kHalfKatakana;
  int SearchSavedDictOn = 0;
  int SearchCursorColumn = 0;
  int SearchCursorRow = 0;
  // 1 once the user dictionary was found readable; not looked for again.
  int UserDictSeen = 0;
};

// The save-name entry ("..-"), typed on the pad's last line.
struct NameEntry {
  int NameEntryActive = 0;
  // The save-name entry takes out exactly what it put in: the TextBuffer's
  // length when it began.
  int NameEntryStart = 0;
  NameEntryText NameEntryBuffer;
};

// The string memo ("./" records, ".=" writes).
struct Memo {
  int MemoRecording = 0;
  Chunk MemoText;  // at most kMemoLimit bytes
};

// The kanji dictionaries.
struct Dictionaries {
  int DictKind = 0;  // dict_kind:: of the one loaded, set by msg::kDictionaryLoading
  int DictRequest = dict_kind::kSixDot;  // the dictionary asked for
  int DictLoaded = 0;                    // 1 once a dictionary is in
  // 1 while "...7" swaps one dictionary for the other; nothing reads it yet.
  int DictSwap = 0;
  int StartupDictionaryRequest = dict_kind::kNone;  // the switches d6 and d8, taken once
  DictionaryText DictText;  // the loaded kanji dictionary: its entries, each ended by a space
};

// The name the text is saved under, and why.
struct SaveNames {
  SaveName SaveFileName;
  int SaveNameState = 0;      // save_name_state::
  int DefaultNameReason = 0;  // default_name_reason::
  int EnvironmentNameRefused = 0;
  int EnteredNameRefused = 0;
  SaveName EnteredName;  // the name the save-name entry registered
};

// What a decoded cell does to LastChunk, the chunk that "=" repeats.
enum class RepeatVerdict {
  kRemember,  // the OutputChunk becomes LastChunk
  kLeave,     // LastChunk stays as it was
  kForget,    // LastChunk is cleared (a line end)
};

// What the speech switches have turned off and not on again: every way out
// of the program turns it back on.
struct SwitchedOffSpeech {
  bool key_echo = false;
  bool voice = false;
};

// The whole program state, one per run. The key loop and the output
// pipeline take it whole; a routine that needs less takes the records it uses.
struct Teno {
  explicit Teno(Platform& platform_in) : platform(platform_in), screen_(platform_in.Screen()) {}
  Teno(const Teno&) = delete;
  Teno& operator=(const Teno&) = delete;

  Pc98Screen& screen() { return screen_; }
  Beeper& tones() { return platform.Tones(); }
  // Asked for at its first use, where the platform may look for one; the
  // same from then on, and checked before every key.
  BrailleDisplay& braille() {
    if (braille_ == nullptr) braille_ = &platform.Braille();
    return *braille_;
  }
  System& dos() { return platform.Dos(); }

  Platform& platform;
  EntrySettings settings;
  CellEntry cell;
  SearchEntry search;
  NameEntry name;
  Memo memo;
  Dictionaries dict;
  SaveNames save;

  TextBuffer text;  // the TextBuffer, the pad: Shift-JIS, LF line ends
  // Bytes on the line being written (a double-byte character counts 2): the
  // cursor's column less one.
  int ColumnCount = 0;
  Chunk OutputChunk;
  Chunk LastChunk;
  int MessageNumber = 0;
  // The kana reading of a status-row notice that is no catalogue message (the
  // save notices), for the braille display; empty once the row is cleared.
  std::string_view NoticeReading;
  int AutoSaveRequest = 0;  // 1: the pad is full, and the next turn saves it
  // 1: a save notice hid the cursor on the status row; the next key puts it
  // back at the text and clears the notice.
  int CursorRestorePending = 0;
  // 1: the hint line stands above the cursor row; the next key erases it.
  int HintLinePending = 0;
  bool CriticalErrorRaised = false;  // a device fault, already shown; taken once
  SwitchedOffSpeech SpeechOff;

  // Made at start-up.
  UserSettings user_settings;          // from the settings file, read before the start-up
  std::vector<std::string> Arguments;  // the command-line words after the program
  std::string ProgramPath;
  std::string DictionaryPath;
  std::string PhraseTablePath;
  std::string NameScriptPath;
  std::string UserDictionaryPath;
  bool FirstTurn = true;

 private:
  Pc98Screen& screen_;  // the platform's, asked for once: the key loop draws on every key
  BrailleDisplay* braille_ = nullptr;
};

}  // namespace teno
