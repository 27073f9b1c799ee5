// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/key_loop.h"

#include <array>
#include <optional>
#include <utility>

#include "codes/english_decoder.h"
#include "codes/nabcc_decoder.h"
#include "codes/pager_decoder.h"
#include "console/pc98_screen.h"
#include "core/cell_number.h"
#include "core/key_maps.h"
#include "dict/dictionary.h"
#include "dict/kanji_lookup.h"
#include "dict/search_entry.h"
#include "feedback/mode_line.h"
#include "feedback/screen_layout.h"
#include "feedback/speech.h"
#include "feedback/status_line.h"
#include "feedback/tone_cues.h"
#include "files/name_entry.h"
#include "files/phrase_files.h"
#include "files/save.h"
#include "files/save_names.h"
#include "kana/kana_decoder.h"
#include "shell/blank_cell.h"
#include "shell/command_list.h"
#include "shell/cue_preview.h"
#include "shell/editing_commands.h"
#include "shell/entry_settings.h"
#include "shell/output.h"
#include "shell/read_aloud.h"
#include "shell/read_key.h"
#include "shell/startup.h"

namespace teno {
namespace {

constexpr int kCellKeyLimit = 7;
constexpr int kLongCellKeyLimit = 30;  // kanji codes and search keys

// What the dispatch of one key leads to.
enum class Next {
  kReadKey,       // the next key of the same cell
  kRedispatch,    // dispatch `key` as if it had just been read
  kEndTurn,       // the cell in progress is done with
  kCompleteCell,  // the cell is complete (RETURN, the key limit)
  kDecodeCell,    // straight to the decoder (the + key, the automatic save)
};

struct Step {
  Next next;
  int key = 0;
  bool apply_key_maps = true;
};

constexpr Step kReadNext{Next::kReadKey};
constexpr Step kEndTurn{Next::kEndTurn};
constexpr Step kComplete{Next::kCompleteCell};
constexpr Step kDecode{Next::kDecodeCell};

constexpr Step Redispatch(int key, bool apply_key_maps = true) {
  return {Next::kRedispatch, key, apply_key_maps};
}

bool IsDigit(int key) { return key >= '0' && key <= '9'; }

Step EndWith(void (*command)(Teno&), Teno& t) {
  command(t);
  return kEndTurn;
}

// A refused key: the buzz, and the cell in progress is dropped.
Step Buzz(Teno& t) {
  ErrorBuzz(t);
  return kEndTurn;
}

// The same with the message that says why.
Step Buzz(Teno& t, int message) {
  BuzzMessage(t, message);
  return kEndTurn;
}

Step Cancel(Teno& t) {
  EntrySettings& s = t.settings;
  ClearStatusLine(t);
  PlayCue(t, Cue::kCancel);
  t.cell.EndArmedCommands();
  t.cell.DropPendingPrefixes();
  if (s.CapitalState == CapitalState::kNextLetter) s.CapitalState = CapitalState::kNone;
  if (s.TemporaryLetterSet == 1) EndTemporaryLetterSet(t);
  ShowModeLine(t);
  if (t.memo.MemoRecording && t.memo.MemoText.empty()) {
    t.memo.MemoRecording = 0;
    BuzzMessage(t, msg::kMemoAbandoned);
  } else if (t.name.NameEntryActive && t.cell.keys.empty()) {
    AbandonNameEntry(t);
  } else {
    ShowMessage(t, msg::kCancel);
  }
  return kEndTurn;
}

Step AddKey(Teno& t, int key, int limit) {
  t.cell.EndArmedCommands();
  PlayCue(t, Cue::kKeyTick);
  t.cell.keys.Append(static_cast<char>(key));
  return static_cast<int>(t.cell.keys.size()) < limit ? kReadNext : kComplete;
}

Step RepeatLastChunk(Teno& t) {
  if (t.LastChunk.empty()) return Buzz(t);
  t.OutputChunk = t.LastChunk;
  PlayCue(t, Cue::kRepeat);
  RunOutputPipeline(t, PipelineStep::kCapitals);
  return kEndTurn;
}

// The one keeper of LastChunk, by the verdict of whoever handled the cell.
void KeepForRepeat(Teno& t, RepeatVerdict verdict) {
  switch (verdict) {
    case RepeatVerdict::kRemember:
      t.LastChunk = t.OutputChunk;
      return;
    case RepeatVerdict::kForget:
      t.LastChunk.Clear();
      return;
    case RepeatVerdict::kLeave:
      return;
  }
}

// A cell of the braille codes; in every code the blank cell is one.
RepeatVerdict DecodeBrailleCell(Teno& t) {
  t.cell.DotString = SortDotKeys(t.cell.keys);
  if (std::exchange(t.cell.EnglishCell, 0) == 1) return DecodeEnglishContraction(t);
  const std::optional<RepeatVerdict> kana = DecodeKanaCell(t);
  return kana ? *kana : DecodeEnglishCell(t, CellNumber(t.cell.DotString));
}

void DecodeAndOutput(Teno& t) {
  if (DecodeTypedCell(t)) RunOutputPipeline(t, PipelineStep::kCapitals);
}

void CompleteCell(Teno& t) {
  if (!t.cell.keys.empty()) t.cell.PreviousKeyEntry = t.cell.keys;
  // A recalled kanji code completed with the 0 key in English is an English
  // cell all the same.
  if (t.settings.DictOn && t.cell.EnglishCell == 0 &&
      t.cell.keys.view().find('0') != std::string_view::npos) {
    KeepForRepeat(t, LookUpKanji(t));
    RunOutputPipeline(t, PipelineStep::kLineLength);
    return;
  }
  DecodeAndOutput(t);
}

// ".*": the previous cell comes back and can be completed again or added to.
Step RecallPreviousCell(Teno& t) {
  if (t.cell.PreviousKeyEntry.empty()) return Buzz(t, msg::kNoString);
  PlayCue(t, Cue::kPreviousCell);
  ShowMessage(t, msg::kPreviousCellReady);
  t.cell.keys = t.cell.PreviousKeyEntry;
  return kReadNext;
}

// ".-": the last cell of a kanji code goes, up to its "0" separator. A
// pager number is one cell whose "0" keys are digits: it goes whole.
Step ClearLastCell(Teno& t) {
  if (t.cell.keys.empty()) return Buzz(t, msg::kNoString);
  const bool zero_separates = t.settings.CellCode == CellCode::kBraille;
  t.cell.RemovedCell.Clear();
  do {
    t.cell.RemovedCell.Append(static_cast<char>(t.cell.keys.back()));
    t.cell.keys.PopBack();
  } while (!t.cell.keys.empty() && !(zero_separates && t.cell.keys.back() == '0'));
  PlayCue(t, Cue::kLastCellDeleted);
  ShowMessage(t, msg::kLastCellDeleted);
  return kReadNext;
}

// "9" then "1": the last key of the cell in progress goes.
Step DeleteLastKey(Teno& t) {
  if (t.cell.keys.empty()) return Buzz(t, msg::kNoCharacter);
  PlayCue(t, Cue::kDotDeleted);
  ShowMessage(t, msg::kLastDotDeleted);
  t.cell.keys.PopBack();
  return kReadNext;
}

// "7": the backspace, or with the delete menu's first item the line join.
Step JoinOrBackspace(Teno& t) {
  int& count = t.cell.EditCommandCount;
  const int item = count;
  count = 0;
  if (item > delete_item::kPhrase) return Buzz(t);
  if (item == delete_item::kPhrase) return EndWith(JoinLine, t);
  return EndWith(Backspace, t);
}

struct MenuItem {
  Cue cue;
  int message;
};

// A menu key pressed again goes round its items: the count steps on, and
// item n is announced by its cue and its message.
template <size_t N>
void NextMenuItem(Teno& t, int& count, const std::array<MenuItem, N>& items) {
  count = count % static_cast<int>(N) + 1;
  PlayCue(t, items[count - 1].cue);
  ShowMessage(t, items[count - 1].message);
}

// The keys the delete menu answers depend on the layout of the keypad.
enum class MenuLayout { kDotNumbers, kSameShape, kOtherCode };

MenuLayout DeleteMenuLayout(const EntrySettings& s) {
  if (s.SameShapeLayout) return MenuLayout::kSameShape;
  return s.CellCode == CellCode::kBraille ? MenuLayout::kDotNumbers : MenuLayout::kOtherCode;
}

enum class MenuAction {
  kNextItem,  // the menu key again
  kCancel,    // the cancel key of the layout
  kUnmapped,  // dispatched as the physical key, without the key maps
  kJoin,      // the "7" of the codes: the line join or the backspace
  kLastKey,   // the "1" of the codes: item 1 deletes the last key
  kDispatch,  // the menu closes and the key is dispatched
};

struct DeleteMenuKey {
  MenuLayout layout;
  int key;
  MenuAction action;
};

// Every key the delete menu takes; any other is refused and the menu starts
// over at its first item.
constexpr DeleteMenuKey kDeleteMenuKeys[] = {
    {MenuLayout::kDotNumbers, '9', MenuAction::kDispatch},
    {MenuLayout::kDotNumbers, '8', MenuAction::kDispatch},
    {MenuLayout::kDotNumbers, '7', MenuAction::kDispatch},
    {MenuLayout::kDotNumbers, '1', MenuAction::kDispatch},
    {MenuLayout::kDotNumbers, key::kReturn, MenuAction::kDispatch},
    {MenuLayout::kDotNumbers, key::kBackspace, MenuAction::kDispatch},  // joins as "7" does
    {MenuLayout::kSameShape, '9', MenuAction::kNextItem},
    {MenuLayout::kSameShape, '8', MenuAction::kCancel},
    // The physical 1 and 7 act as in the dot-number layout, on either side.
    {MenuLayout::kSameShape, '7', MenuAction::kUnmapped},
    {MenuLayout::kSameShape, '1', MenuAction::kUnmapped},
    {MenuLayout::kSameShape, key::kReturn, MenuAction::kDispatch},
    {MenuLayout::kSameShape, key::kBackspace, MenuAction::kDispatch},
    {MenuLayout::kOtherCode, '9', MenuAction::kNextItem},
    {MenuLayout::kOtherCode, '8', MenuAction::kCancel},
    {MenuLayout::kOtherCode, '7', MenuAction::kJoin},
    {MenuLayout::kOtherCode, '1', MenuAction::kLastKey},
    {MenuLayout::kOtherCode, key::kReturn, MenuAction::kDispatch},
    {MenuLayout::kOtherCode, key::kBackspace, MenuAction::kJoin},
};

const MenuAction* FindDeleteMenuAction(MenuLayout layout, int key) {
  for (const DeleteMenuKey& entry : kDeleteMenuKeys) {
    if (entry.layout == layout && entry.key == key) return &entry.action;
  }
  return nullptr;
}

Step DeleteMenu(Teno& t) {
  if (t.name.NameEntryActive) return Buzz(t, msg::kNotDuringNameEntry);
  if (t.search.SearchOpen) {
    RefusedInSearchEntry(t);
    return kEndTurn;
  }
  constexpr std::array<MenuItem, 4> kItems = {{{Cue::kDeletePhraseItem, msg::kDeletePhrase},
                                               {Cue::kDeleteLineItem, msg::kDeleteLine},
                                               {Cue::kDeleteTwoLinesItem, msg::kDeleteTwoLines},
                                               {Cue::kClearTextItem, msg::kClearText}}};
  int& count = t.cell.EditCommandCount;
  const MenuLayout layout = DeleteMenuLayout(t.settings);
  NextMenuItem(t, count, kItems);
  for (;;) {
    const int key = ReadKey(t);
    const MenuAction* action = FindDeleteMenuAction(layout, key);
    if (action == nullptr) {
      ErrorBuzz(t);
      count = 0;
      continue;
    }
    switch (*action) {
      case MenuAction::kNextItem:
        NextMenuItem(t, count, kItems);
        continue;
      case MenuAction::kCancel:
        return Cancel(t);
      case MenuAction::kUnmapped:
        return Redispatch(key, false);
      case MenuAction::kJoin:
        return JoinOrBackspace(t);
      case MenuAction::kLastKey:
        if (count != delete_item::kPhrase) return Redispatch(key);
        count = 0;
        return DeleteLastKey(t);
      case MenuAction::kDispatch:
        if (key == key::kReturn) t.cell.keys.Clear();
        ClearStatusLine(t);
        return Redispatch(key);
    }
  }
}

Step DateTimeMenu(Teno& t) {
  if (t.name.NameEntryActive) return Buzz(t, msg::kNotDuringNameEntry);
  constexpr std::array<MenuItem, 3> kItems = {{{Cue::kDateItem, msg::kDate},
                                               {Cue::kTimeItem, msg::kTime},
                                               {Cue::kDateAndTimeItem, msg::kDateAndTime}}};
  int& count = t.cell.DateTimeCount;
  NextMenuItem(t, count, kItems);
  for (;;) {
    const int key = ReadKey(t);
    ClearStatusLine(t);
    if (t.settings.CellCode == CellCode::kPager || t.settings.SameShapeLayout == 1) {
      if (key == '7' || key == '9') {
        ErrorBuzz(t);
        continue;
      }
      if (key == '8') return Cancel(t);
    }
    if (key == key::kReturn || key == '8' || key == '-') {
      if (key == key::kReturn) t.cell.keys.Clear();
      return Redispatch(key);
    }
    ErrorBuzz(t);
  }
}

// "..," and HELP; not over the search entry, which would be lost.
Step ShowCommandListHere(Teno& t) {
  if (!RefusedInSearchEntry(t)) ShowCommandList(t);
  return kEndTurn;
}

// "...=": the line being written, on the status line.
Step ShowCurrentLine(Teno& t) {
  if (t.text.empty() || t.text.back() < 0x20) {
    PlayCue(t, Cue::kCurrentLine);
    return Buzz(t, msg::kNoString);
  }
  ShowMessage(t, msg::kCurrentLine);
  return kEndTurn;
}

struct PrefixCommand {
  int count;  // how many "." keys
  char first_key;
  char last_key;
  Step (*run)(Teno&, int key);
};

// Every command reached through the "." prefix keys.
constexpr PrefixCommand kPrefixCommands[] = {
    {1, '*', '*', [](Teno& t, int) { return RecallPreviousCell(t); }},
    {1, '-', '-', [](Teno& t, int) { return ClearLastCell(t); }},
    {1, ',', ',', [](Teno& t, int) { return EndWith(SwitchSide, t); }},
    {1, '+', '+', [](Teno& t, int) { return EndWith(OpenSearchEntry, t); }},
    {1, '/', '/', [](Teno& t, int) { return EndWith(ToggleStringMemo, t); }},
    {1, '=', '=', [](Teno& t, int) { return EndWith(WriteMemoText, t); }},
    {1, '1', '7',
     [](Teno& t, int key) {
       if (!RefusedInSearchEntry(t)) InsertPhrase(t, key - '0');
       return kEndTurn;
     }},
    {1, '0', '0', [](Teno& t, int) { return EndWith(ToggleWidth, t); }},
    {1, '9', '9', [](Teno& t, int) { return EndWith(ToggleDictionary, t); }},
    {1, '8', '8',
     [](Teno& t, int) {
       if (RefusedInSearchEntry(t)) return kEndTurn;
       // Once a dictionary is in, "...7" is the way to the other one.
       if (t.dict.DictLoaded) return Cancel(t);
       return EndWith(LoadEightDotDictionary, t);
     }},
    {2, '1', '7',
     [](Teno& t, int key) {
       LoadScriptName(t, key - '0');
       return kEndTurn;
     }},
    {2, '0', '0', [](Teno& t, int) { return EndWith(UseStandardName, t); }},
    {2, ',', ',', [](Teno& t, int) { return ShowCommandListHere(t); }},
    {2, '9', '9', [](Teno& t, int) { return EndWith(PlayModeStatus, t); }},
    {2, '=', '=', [](Teno& t, int) { return EndWith(UseDateTimeName, t); }},
    {2, '+', '+', [](Teno& t, int) { return EndWith(UseCommandLineName, t); }},
    {2, '*', '*', [](Teno& t, int) { return EndWith(UseEnvironmentName, t); }},
    {2, '-', '-', [](Teno& t, int) { return EndWith(StartNameEntry, t); }},
    {2, '/', '/', [](Teno& t, int) { return EndWith(UseEnteredName, t); }},
    {3, '1', '4',
     [](Teno& t, int key) {
       SwitchSpeech(t, key);
       return kEndTurn;
     }},
    {3, '5', '5',
     [](Teno& t, int) { return EndWith([](Teno& u) { SetCharacterMonitor(u, false); }, t); }},
    {3, '6', '6',
     [](Teno& t, int) { return EndWith([](Teno& u) { SetCharacterMonitor(u, true); }, t); }},
    {3, '7', '7', [](Teno& t, int) { return EndWith(SwapDictionary, t); }},
    {3, '=', '=', [](Teno& t, int) { return ShowCurrentLine(t); }},
    {3, '0', '0', [](Teno& t, int) { return EndWith(ReadTextAloud, t); }},
    {3, '9', '9', [](Teno& t, int) { return EndWith(PreviewAllCues, t); }},
};

const PrefixCommand* FindPrefixCommand(int count, int key) {
  for (const PrefixCommand& command : kPrefixCommands) {
    if (command.count == count && key >= command.first_key && key <= command.last_key) {
      return &command;
    }
  }
  return nullptr;
}

Step DotPrefix(Teno& t) {
  constexpr std::array<MenuItem, 4> kCounts = {{{Cue::kPrefixOnce, msg::kPrefixOnce},
                                                {Cue::kPrefixTwice, msg::kPrefixTwice},
                                                {Cue::kPrefixThrice, msg::kPrefixThrice},
                                                {Cue::kPrefixFourTimes, msg::kPrefixFourTimes}}};
  int& count = t.cell.DotPrefixCount;
  NextMenuItem(t, count, kCounts);
  for (;;) {
    const int key = ReadKey(t);
    ClearStatusLine(t);
    if (key == '8' && (t.settings.SameShapeLayout || t.settings.CellCode != CellCode::kBraille)) {
      count = 0;
      return Cancel(t);
    }
    if (key == '9' && count == 1 && t.settings.CellCode != CellCode::kBraille) {
      count = 0;
      return DeleteMenu(t);
    }
    if (const PrefixCommand* command = FindPrefixCommand(count, key)) {
      count = 0;
      return command->run(t, key);
    }
    if (key == key::kReturn) {
      t.cell.keys.Clear();
      return Redispatch(key);
    }
    if (key == '8' || key == '.') return Redispatch(key);
    ErrorBuzz(t);
    count = 0;
  }
}

// The "0" key of the braille codes.
Step ZeroKey(Teno& t, int limit) {
  EntrySettings& s = t.settings;
  if (RefusedInSearchEntry(t)) return kEndTurn;
  if (s.LetterSet == LetterSet::kForeignTwo && !t.cell.keys.empty()) {
    t.cell.EnglishCell = 1;
    return kComplete;
  }
  if (s.TemporaryLetterSet == 1 && s.LetterSet != LetterSet::kKana) {
    t.cell.PendingPrefix = 0;
    EndTemporaryLetterSet(t);
    ShowModeLine(t);
    ShowMessage(t, msg::kKanaSet);
  }
  if (s.DictOn && !t.cell.keys.empty()) return AddKey(t, '0', limit);
  WriteSpace(t);
  return kEndTurn;
}

Step DispatchNabccKey(Teno& t, int key, int limit) {
  switch (key) {
    case key::kReturn:
      // A completed NABCC cell is kept for ".*" as every other cell is.
      return t.cell.keys.empty() ? kDecode : kComplete;
    case '0':
      if (!RefusedInSearchEntry(t)) WriteSpace(t);
      return kEndTurn;
    case '+':
      Backspace(t);
      return kEndTurn;
    case '*':
      return Cancel(t);
    case '3':
    case '6':
    case '9':
    case '-':
      return Buzz(t);
    case key::kEscape:
      QuitByEscape(t);
    case key::kUnusable:  // refused as a non-digit is, the cell stays
      ErrorBuzz(t);
      return kReadNext;
    default:
      return AddKey(t, key, limit);
  }
}

Step Dispatch(Teno& t, int key, int limit, bool apply_key_maps) {
  EntrySettings& s = t.settings;
  if (EndsSearchEntry(t, key)) {
    if (CloseSearchEntry(t)) RunOutputPipeline(t, PipelineStep::kLineLength);
    return kEndTurn;
  }
  if (t.search.SearchOpen && (key == ',' || key == '-')) {
    RefusedInSearchEntry(t);
    return kEndTurn;
  }
  if (t.HintLinePending) {
    t.HintLinePending = 0;
    EraseHintLine(t);
  }
  const bool braille_keys = s.TenKeyMode == 0;
  if (braille_keys && apply_key_maps) {
    if (s.EmbossedSide && (s.CellCode == CellCode::kNabcc || s.SameShapeLayout)) {
      key = KeyMapEmbossed(key);
    }
    if (s.SameShapeLayout) key = KeyMapSameShape(key);
  }
  if (t.CursorRestorePending) {
    t.CursorRestorePending = 0;
    t.screen().Write(sequence::kShowCursor);
    ClearStatusLine(t);
  }
  if (key == '/' && braille_keys) {
    return RefusedInSearchEntry(t) ? kEndTurn : EndWith(SwitchInputMode, t);
  }
  if (s.NabccActive && braille_keys && key != '.' && key != ',' && key != '=') {
    return DispatchNabccKey(t, key, limit);
  }
  if (key == '=' && braille_keys) return RepeatLastChunk(t);
  if (key == key::kReturn) return kComplete;
  if (key == key::kHelp) return ShowCommandListHere(t);
  if (key == key::kHome) return EndWith(ReadTextAloud, t);
  if (key == key::kEscape) QuitByEscape(t);
  if (key == '-' && braille_keys) return DateTimeMenu(t);
  const bool dot_keys = braille_keys && s.CellCode == CellCode::kBraille;
  if (key == '0' && dot_keys) return ZeroKey(t, limit);
  if ((key == '7' || key == key::kBackspace) && dot_keys) return JoinOrBackspace(t);
  if (key == '8' && dot_keys) return Cancel(t);
  if (key == '1' && s.CellCode == CellCode::kBraille &&
      t.cell.EditCommandCount == delete_item::kPhrase) {
    t.cell.EditCommandCount = 0;
    return DeleteLastKey(t);
  }
  if (key == '*' && braille_keys) {
    if (s.CellCode != CellCode::kBraille) return Cancel(t);
    return EndWith(SwitchLetterSet, t);
  }
  if (key == '+' && braille_keys) {
    if (s.CellCode != CellCode::kBraille) return EndWith(Backspace, t);
    if (t.search.SearchOpen && t.cell.keys.empty()) return EndWith(StepSearchMode, t);
    if (s.LetterSet == LetterSet::kForeignOne) return Buzz(t);
    t.cell.ReserveFlag = 1;
    return kDecode;
  }
  if (key == ',') return EndWith(ToggleTenKeyMode, t);
  if (key == '.') {
    if (s.TenKeyMode) return EndWith(WriteTenKeySpace, t);
    if (t.name.NameEntryActive) return Buzz(t, msg::kNotDuringNameEntry);
    return DotPrefix(t);
  }
  if (key == '9' && dot_keys) return DeleteMenu(t);
  if (braille_keys) {
    if (!IsDigit(key)) {
      ErrorBuzz(t);
      return kReadNext;
    }
    return AddKey(t, key, limit);
  }
  if (key == key::kBackspace) return EndWith(TenKeyBackspace, t);
  // Control keys (the arrows, SHIFT+HOME, the f-keys) are no text.
  if (key < 0x20 || key == 0x7F) return Buzz(t);
  WriteTenKeyCharacter(t, key);
  return kEndTurn;
}

void ShowReadyNotice(Teno& t) {
  t.screen().Write("  \x1b[18mテノ 入力ＯＫ\x1b[m\r");
  PlayCue(t, Cue::kReady);
  t.screen().Write(sequence::kClearToLineEnd);
}

void RunTurn(Teno& t) {
  if (t.FirstTurn) {
    t.FirstTurn = false;
    ShowReadyNotice(t);
  }
  t.cell.keys.Clear();
  t.cell.EnglishCell = 0;
  if (t.screen().CursorRow() > kLastTextRow) ScrollTextArea(t);
  if (t.AutoSaveRequest) {
    t.cell.ReserveFlag = 0;
    t.cell.DotPrefixCount = dot_prefix::kSave;
    DecodeAndOutput(t);
    return;
  }
  const int limit = (t.settings.DictOn || t.search.SearchOpen) ? kLongCellKeyLimit : kCellKeyLimit;
  Step step = kReadNext;
  for (;;) {
    const int key = step.next == Next::kRedispatch ? step.key : ReadKey(t);
    const bool apply_key_maps = step.next == Next::kRedispatch ? step.apply_key_maps : true;
    if (t.MessageNumber != msg::kNone) ClearStatusLine(t);
    step = Dispatch(t, key, limit, apply_key_maps);
    switch (step.next) {
      case Next::kReadKey:
      case Next::kRedispatch:
        continue;
      case Next::kEndTurn:
        return;
      case Next::kCompleteCell:
        CompleteCell(t);
        return;
      case Next::kDecodeCell:
        DecodeAndOutput(t);
        return;
    }
  }
}

}  // namespace

bool DecodeTypedCell(Teno& t) {
  const CellCode code = t.settings.CellCode;
  RepeatVerdict verdict;
  if (code == CellCode::kPager && !t.cell.keys.empty()) {
    verdict = DecodePagerCode(t);
  } else if (code == CellCode::kNabcc && !t.cell.keys.empty()) {
    t.cell.NabccKeyString = SortNabccKeys(t.cell.keys);
    verdict = DecodeNabccCell(t);
  } else if (t.cell.EnglishCell == 0 && SortDotKeys(t.cell.keys).empty()) {
    t.cell.EndNumberMode();
    t.OutputChunk.Clear();
    if (const std::optional<RepeatVerdict> command = RunBlankCellCommand(t)) {
      KeepForRepeat(t, *command);
      return false;
    }
    verdict = DecodeBrailleCell(t);
    t.cell.EndDotPrefix();  // the period was the "." key's command
  } else {
    verdict = DecodeBrailleCell(t);
  }
  KeepForRepeat(t, verdict);
  return true;
}

void RunKeyLoop(Teno& t) {
  for (;;) RunTurn(t);
}

}  // namespace teno
