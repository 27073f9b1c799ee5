// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "core/state.h"

namespace teno {

// The tone cues by meaning; the value is the cue's number, its T-id, which
// the cue log prints.
enum class Cue : int {
  kStartupDone = 1,        // T01: start-up finished, screen redrawn after the command list
  kKeyTick,                // T02: a key added to the cell
  kErrorBuzz,              // T03: the bare error buzz (ErrorBuzz adds the error rule)
  kFileProblem,            // T04: a file missing or unusable, a device fault
  kCancel,                 // T05: cancel; a cell or character cleared
  kNotUsableHere,          // T06: a command not usable here
  kDotDeleted,             // T07: the last key deleted; the quit question declined
  kBackspace,              // T08: backspace
  kSearchFound,            // T09: the user dictionary found an entry
  kSpace,                  // T10: a space or blank cell written
  kDictionarySwap,         // T11: a dictionary swap asked for
  kLineBreak,              // T12: a line break
  kTenKeyOff,              // T13: plain keypad characters off; the mode-status tones begin
  kTenKeyOn,               // T14: plain keypad characters on
  kSearchForward,          // T15: search mode: forward match
  kSearchBackward,         // T16: search mode: backward match
  kSearchFuzzy,            // T17: search mode: fuzzy match
  kContraction,            // T18: an English contraction written, monitor off
  kSpeechSwitched,         // T19: the speech driver switched
  kForeignSetOne,          // T20: letter set: foreign set 1
  kForeignSetTwo,          // T21: letter set: foreign set 2
  kKanaSet,                // T22: letter set: kana
  kCurrentLine,            // T23: the current line shown
  kPrefixOnce,             // T24: "." once
  kPrefixTwice,            // T25: "." twice
  kPrefixThrice,           // T26: "." three times
  kPrefixFourTimes,        // T27: "." four times
  kPrefixAccepted,         // T28: a prefix cell waits for the next cell
  kCapitals,               // T29: the capitals state changed
  kCharacter,              // T30: a character stored
  kReady,                  // T31: the first turn of the key loop
  kDeletePhraseItem,       // T32: delete menu item 1
  kDeleteLineItem,         // T33: delete menu item 2
  kDeleteTwoLinesItem,     // T34: delete menu item 3
  kClearTextItem,          // T35: delete menu item 4
  kSixDotDictionary,       // T36: the six-dot kanji dictionary
  kEightDotDictionary,     // T37: the eight-dot kanji dictionary
  kSaved,                  // T38: the text saved
  kPhraseDeleted,          // T39: delete menu item 1 carried out
  kLineDeleted,            // T40: delete menu item 2 carried out
  kTwoLinesDeleted,        // T41: delete menu item 3 carried out
  kTextCleared,            // T42: delete menu item 4 carried out
  kLinesJoined,            // T43: lines joined
  kDateItem,               // T44: date menu item 1
  kTimeItem,               // T45: date menu item 2
  kDateAndTimeItem,        // T46: date menu item 3
  kDateWritten,            // T47: the date written
  kTimeWritten,            // T48: the time written
  kDateAndTimeWritten,     // T49: the date and time written
  kQuit,                   // T50: the program ends
  kRepeat,                 // T51: the previous output repeated
  kBrailleDotsMode,        // T52: input mode: braille dot numbers
  kPagerMode,              // T53: input mode: pager-style numbers
  kNabccMode,              // T54: input mode: NABCC
  kSameShapeMode,          // T55: input mode: same-shape braille
  kPhraseInserted,         // T56: a phrase inserted
  kSaveNameTaken,          // T57: a save name from the name script; the name entry begins or ends
  kStandardName,           // T58: the standard save name
  kNabccName,              // T59: after a save or the standard name in the NABCC modes
  kFullWidth,              // T60: width: full
  kHalfWidth,              // T61: width: half
  kKatakana,               // T62: kana form: katakana
  kHiragana,               // T63: kana form: hiragana
  kDictionaryOn,           // T64: the kanji dictionary on
  kDictionaryOff,          // T65: the kanji dictionary off
  kFullWidthKatakana,      // T66: a full-width katakana letter (inside the character cue)
  kReadAloudDone,          // T67: the text read aloud; no speech driver
  kNothingThere,           // T68: the second cue of the error rule for "nothing there" messages
  kMemoStart,              // T69: the string memo starts recording
  kMemoEnd,                // T70: the string memo stops recording or is full
  kMonitorOn,              // T71: the character monitor on
  kMonitorOff,             // T72: the character monitor off
  kTextTop,                // T73: the top of the text
  kLineStart,              // T74: the start of a line
  kLastCellDeleted,        // T75: the last cell deleted
  kPreviousCell,           // T76: the previous cell recalled
  kEightDotChosen,         // T77: the eight-dot dictionary chosen
  kSideSwitched,           // T78: the side switched
  kEnteredNameInUse,       // T79: the entered save name put into use
  kEnteredNameRegistered,  // T80: the entered save name registered
  kDateTimeName,           // T81: a save name from the date and time
  kCommandLineName,        // T82: a save name from the command line
  kNameRefused,            // T83: a refused save name (three times); the writing side (twice)
  kMemoWritten,            // T84: the string memo written
  kJoinedLineLong,         // T85: a joined line longer than the line limit
  kQuitQuestion,           // T86: the quit question
  kNotLineStart,           // T87: not at the start of a line; the preview's last cue
  kDictionaryLoaded,       // T88: a dictionary loaded
  kEnvironmentName,        // T89: a save name from the environment
  kNameEntryRow,           // T90: the save-name entry row drawn
  kCommandList,            // T91: the command list shown
  kDoubleByteBackspace,    // T92: backspace over a double-byte character
};
constexpr int kCueCount = 92;

// Plays the cue and its end reset; returns when it has been heard.
// Cue::kErrorBuzz is the bare buzz here: ErrorBuzz adds the error rule.
// The character cue also acts on the state: it ends a spent prefix (a
// PendingPrefix other than kNumberModePrefix, and its ReserveFlag), and once
// the TextBuffer is nearly full it raises AutoSaveRequest, which the next
// turn of the key loop answers with a save.
void PlayCue(Teno& t, Cue cue);
// Plays the OutputChunk as a melody, one note per byte.
void CharacterMonitorTones(Teno& t);

}  // namespace teno
