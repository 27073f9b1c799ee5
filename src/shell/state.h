#pragma once

#include <string>
#include <vector>

#include "console/platform.h"
#include "shell/fixed_string.h"

namespace teno {

static_assert(sizeof("か") == 3, "narrow literals must be Shift-JIS (-fexec-charset=CP932)");

// The modes the user chooses; the mode line shows them. All 0 at start.
struct EntrySettings {
  int TenKeyMode = 0;       // 1: plain keypad characters
  int CellCode = 0;         // 0 braille, 1 pager-style numbers, 2 NABCC
  int NabccActive = 0;      // 1 exactly while CellCode is 2
  int SameShapeLayout = 0;  // 1: same-shape layout
  int EmbossedSide = 0;     // 1: embossed (reading) side
  int LetterSet = 0;        // 0 kana, 1 foreign set 1, 2 foreign set 2
  int TemporaryLetterSet = 0;
  int CapitalState = 0;  // 0 none, 1 next letter, 2 all letters
  int WidthKana = 0;     // 0 half-width katakana, 1 full-width hiragana, 2 full-width katakana
  int DictOn = 0;
  int SavedDictOn = 0;
  int SavedWidthKana = 0;
  int SavedLetterSet = 0;
  int CharacterMonitor = 0;
};

// Signals carried in PendingPrefix besides the prefix cells.
namespace signal {
constexpr int kNumberMode = 3456;
constexpr int kCriticalError = 999;
constexpr int kStartupSixDotDictionary = 600;
constexpr int kStartupEightDotDictionary = 800;
constexpr int kSearchKeyTooLong = 111;
constexpr int kHandled = 99;
}  // namespace signal

// The transient state of the cell and command being typed. All 0 at start.
struct EntryState {
  int DotPrefixCount = 0;
  int EditCommandCount = 0;
  int DateTimeCount = 0;
  int ReserveFlag = 0;
  int PendingPrefix = 0;
  int ColumnCount = 0;
  int EnglishCell = 0;
  int AutoSaveRequest = 0;
  int MemoRecording = 0;
  int NameEntryActive = 0;
  int SearchOpen = 0;
  int SearchMode = 0;
  int CursorRestorePending = 0;
  int HintLinePending = 0;
  int SaveNameState = 0;  // 0 standard, 1 chosen, 2 date-time
  int DefaultNameReason = 0;
  int EnvironmentNameRefused = 0;
  int EnteredNameRefused = 0;
  int DictLoaded = 0;
  int DictSwap = 0;
  int UserDictSeen = 0;
  int DictKind = 0;  // 6 or 8, set by message 69
  // The kanji dictionaries and the search entry.
  int DictRequest = 6;  // 6 six-dot kanji, 8 kan-tenji: the dictionary asked for
  int SearchSavedWidthKana = 0;
  int SearchSavedDictOn = 0;
  int SearchCursorColumn = 0;  // where the text cursor stood when the entry opened
  int SearchCursorRow = 0;
};

constexpr int kTextCapacity = 5000;  // bytes, the terminator included
constexpr int kChunkSize = 24;       // 23 bytes of text and the terminator
constexpr int kKeyEntrySize = 31;    // 30 keys and the terminator
constexpr int kMemoLimit = 22;       // bytes of text in the string memo
constexpr int kNameEntryLimit = 30;  // characters of a typed save name
constexpr int kSaveNameSize = 4096;  // any path Linux accepts
constexpr int kDictTextSize = 45000;  // bytes of a loaded kanji dictionary, the terminator included

using TextBuffer = FixedString<kTextCapacity>;
using Chunk = FixedString<kChunkSize>;
using KeyEntry = FixedString<kKeyEntrySize>;
using DotCells = FixedString<7>;
using SaveName = FixedString<kSaveNameSize>;
using NameEntry = FixedString<kNameEntryLimit + 1>;
using DictionaryText = FixedString<kDictTextSize>;

// The whole program state, one per run, passed by reference to every routine.
struct Teno {
  explicit Teno(Platform& platform_in) : platform(platform_in) {}
  Teno(const Teno&) = delete;
  Teno& operator=(const Teno&) = delete;

  Pc98Screen& screen() { return platform.Screen(); }
  Beeper& tones() { return platform.Tones(); }
  System& dos() { return platform.Dos(); }

  Platform& platform;
  EntrySettings settings;
  EntryState state;

  TextBuffer text;  // the TextBuffer, the document: Shift-JIS, LF line ends
  Chunk OutputChunk;
  Chunk LastChunk;
  KeyEntry keys;  // the KeyEntry of the cell in progress
  KeyEntry PreviousKeyEntry;
  KeyEntry RemovedCell;  // the cell cut off by ".-", in reverse typing order
  DotCells DotString;
  DotCells NabccKeyString;
  Chunk MemoText;  // at most kMemoLimit bytes
  Chunk SearchKey;
  SaveName SaveFileName;
  NameEntry NameEntryBuffer;
  SaveName EnteredName;
  DictionaryText DictText;  // the loaded kanji dictionary: its entries, each ended by a space
  int MessageNumber = 0;

  // Made at start-up.
  std::vector<std::string> Arguments;  // the command-line words after the program
  std::string ProgramPath;
  std::string DictionaryPath;
  std::string PhraseTablePath;
  std::string NameScriptPath;
  std::string UserDictionaryPath;
  bool FirstTurn = true;
};

}  // namespace teno
