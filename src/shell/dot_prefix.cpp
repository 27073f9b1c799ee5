// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/keyboard.h"
#include "dict/dictionary.h"
#include "dict/search_entry.h"
#include "feedback/mode_line.h"
#include "feedback/speech.h"
#include "feedback/status_line.h"
#include "feedback/tone_cues.h"
#include "files/name_entry.h"
#include "files/phrase_files.h"
#include "files/save_names.h"
#include "shell/command_list.h"
#include "shell/cue_preview.h"
#include "shell/editing_commands.h"
#include "shell/entry_settings.h"
#include "shell/key_steps.h"
#include "shell/output.h"
#include "shell/read_aloud.h"
#include "shell/read_key.h"

namespace teno {
namespace {

// ".*": the previous cell comes back and can be completed again or added to.
Step RecallPreviousCell(Teno& t) {
  if (t.cell.PreviousKeyEntry.empty()) return Buzz(t, msg::kNoString);
  PlayCue(t, Cue::kPreviousCell);
  ShowMessage(t, msg::kPreviousCellReady);
  // Replaces whatever has been typed of the current cell. The stored entry is left as it was, so
  // it can be recalled again.
  t.cell.keys = t.cell.PreviousKeyEntry;
  return kReadNext;
}

// ".-": the last cell of a kanji code goes, up to its "0" separator. A
// pager number is one cell whose "0" keys are digits: it goes whole.
Step ClearLastCell(Teno& t) {
  if (t.cell.keys.empty()) return Buzz(t, msg::kNoString);
  const bool zero_separates = t.settings.CellCode == CellCode::kBraille;
  // Emptied first, as the loop appends to it. The keys go in from last to first: a removed 245 is
  // stored as "542".
  t.cell.RemovedCell.Clear();
  // In braille "130245" loses 5, 4 and 2 and stops at the separator, leaving "130". The test comes
  // after the first removal, so a second ".-" takes that "0" and goes on through 3 and 1. In the
  // other codes the loop runs until no key is left.
  do {
    t.cell.RemovedCell.Append(static_cast<char>(t.cell.keys.back()));
    t.cell.keys.PopBack();
  } while (!t.cell.keys.empty() && !(zero_separates && t.cell.keys.back() == '0'));
  PlayCue(t, Cue::kLastCellDeleted);
  ShowMessage(t, msg::kLastCellDeleted);
  return kReadNext;
}

// "...=": the line being written, on the status line.
Step ShowCurrentLine(Teno& t) {
  // A control byte at the end, such as a line feed, means that nothing has been written on the
  // current line yet.
  if (t.text.empty() || t.text.back() < 0x20) {
    PlayCue(t, Cue::kCurrentLine);
    return Buzz(t, msg::kNoString);
  }
  ShowMessage(t, msg::kCurrentLine);
  return kEndTurn;
}

// A row matches when the number of "." keys is equal and the key lies in the inclusive range. The
// key is passed on so that one row can serve several numbers: '3' - '0' is phrase 3.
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
       // Reached in the braille code without the same-shape layout: in the others DotPrefix takes
       // "8" as cancel before it looks in the table.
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

// The first matching row wins, so ranges with the same count must not overlap. There is no row for
// a count of 0 or 4, and with those counts the result is null.
const PrefixCommand* FindPrefixCommand(int count, int key) {
  for (const PrefixCommand& command : kPrefixCommands) {
    if (command.count == count && key >= command.first_key && key <= command.last_key) {
      return &command;
    }
  }
  return nullptr;
}

}  // namespace

Step ShowCommandListHere(Teno& t) {
  if (!RefusedInSearchEntry(t)) ShowCommandList(t);
  return kEndTurn;
}

// Counts the "." keys and waits for the key that completes the command. The count lives in the
// cell state, not in a local, because it must survive a Redispatch: RETURN leads to the blank
// cell, where RunBlankCellCommand reads it to choose between saving and quitting.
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
    // Tested before the table, whose row for ".8" would otherwise load the dictionary where "8" is
    // the cancel key.
    if (key == '8' && (t.settings.SameShapeLayout || t.settings.CellCode != CellCode::kBraille)) {
      count = 0;
      return Cancel(t);
    }
    // In these codes a plain "9" is needed as a digit or dot key, so the delete menu sits on ".9"
    // and has to be caught before the table's dictionary switch.
    if (key == '9' && count == 1 && t.settings.CellCode != CellCode::kBraille) {
      count = 0;
      return DeleteMenu(t);
    }
    if (const PrefixCommand* command = FindPrefixCommand(count, key)) {
      // Cleared before the command runs, so that a blank cell afterwards does not find the prefix
      // still armed. The row is already chosen and no longer needs the count.
      count = 0;
      return command->run(t, key);
    }
    if (key == key::kReturn) {
      // Keys left over would make this a cell to decode instead of a blank one. The count is kept,
      // as it says which command the blank cell runs.
      t.cell.keys.Clear();
      return Redispatch(key);
    }
    // The count stays set here, so a further "." moves on from it. "8" gets this far with two or
    // more "." keys, since ".8" has a row of its own.
    if (key == '8' || key == '.') return Redispatch(key);
    ErrorBuzz(t);
    // The loop goes on with a count of 0, which matches no row: digits buzz until "." starts the
    // prefix again or RETURN or "8" leaves.
    count = 0;
  }
}

}  // namespace teno
