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
#include "files/save.h"
#include "files/save_names.h"
#include "kana/kana_decoder.h"
#include "shell/blank_cell.h"
#include "shell/command_list.h"
#include "shell/editing_commands.h"
#include "shell/entry_settings.h"
#include "shell/key_steps.h"
#include "shell/output.h"
#include "shell/read_aloud.h"
#include "shell/read_key.h"
#include "shell/startup.h"

namespace teno {

// Turns keypad keys into cells and commands, one turn after another. RunTurn reads keys and passes
// each to Dispatch, whose Step says whether to read on, treat another key as typed, end the turn,
// or decode what has been collected. Decoding leaves its result in OutputChunk, KeepForRepeat
// decides whether it also goes into LastChunk, and RunOutputPipeline then writes it. Commands work
// on the shared Teno state and mostly end the turn; keys left over are cleared when the next turn
// starts.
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
  // Only a capital meant for the next letter ends here; any other CapitalState stays.
  if (s.CapitalState == CapitalState::kNextLetter) s.CapitalState = CapitalState::kNone;
  if (s.TemporaryLetterSet == 1) EndTemporaryLetterSet(t);
  ShowModeLine(t);
  // The first match decides. A name entry is given up only with no keys in the cell: cancelling
  // with keys typed drops just those, and a second cancel then abandons the name.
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

namespace {

bool IsDigit(int key) { return key >= '0' && key <= '9'; }

constexpr int kCellKeyLimit = 7;
constexpr int kLongCellKeyLimit = 30;  // kanji codes and search keys

// Most keys end here: inline, so that the step it returns is not packed and
// unpacked by a call on every key.
inline Step AddKey(Teno& t, int key, int limit) {
  t.cell.EndArmedCommands();
  PlayCue(t, Cue::kKeyTick);
  t.cell.keys.Append(static_cast<char>(key));
  // The key that reaches the limit completes the cell without RETURN: with a limit of 7 the sixth
  // key reads on and the seventh completes.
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
      // Taken before the output pipeline runs, so "=" sends the chunk as decoded through it again.
      t.LastChunk = t.OutputChunk;
      return;
    case RepeatVerdict::kForget:
      t.LastChunk.Clear();
      return;
    case RepeatVerdict::kLeave:
      return;
  }
}

// A cell of the braille codes, its DotString set; in every code the blank
// cell is one.
RepeatVerdict DecodeBrailleCell(Teno& t) {
  // The exchange clears the flag as it reads it, so it marks one cell only.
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
    // ZeroKey puts a "0" among the keys while the dictionary is on, and that digit is what sends
    // the cell to the kanji lookup.
    KeepForRepeat(t, LookUpKanji(t));
    RunOutputPipeline(t, PipelineStep::kLineLength);
    return;
  }
  DecodeAndOutput(t);
}

// The "0" key of the braille codes.
Step ZeroKey(Teno& t, int limit) {
  EntrySettings& s = t.settings;
  if (RefusedInSearchEntry(t)) return kEndTurn;
  // Here 0 completes the cell as an English contraction: EnglishCell set to 1 bypasses the kanji
  // lookup in CompleteCell and sends DecodeBrailleCell to DecodeEnglishContraction.
  if (s.LetterSet == LetterSet::kForeignTwo && !t.cell.keys.empty()) {
    t.cell.EnglishCell = 1;
    return kComplete;
  }
  // Ending the temporary set does not use up the key: it goes on below as part of a kanji code or
  // as a space.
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
      // Relies on QuitByEscape not returning: with no break, control would otherwise run into the
      // refusal below.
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
  // The search entry sees the key first, before the maps and the mode branches below can change or
  // claim it.
  if (t.search.SearchOpen) {
    if (EndsSearchEntry(t, key)) {
      if (CloseSearchEntry(t)) RunOutputPipeline(t, PipelineStep::kLineLength);
      return kEndTurn;
    }
    if (key == ',' || key == '-') {
      RefusedInSearchEntry(t);
      return kEndTurn;
    }
  }
  if (t.HintLinePending) {
    t.HintLinePending = 0;
    EraseHintLine(t);
  }
  const bool braille_keys = s.TenKeyMode == 0;
  // A redispatched key can carry a request not to be mapped again. With both maps in force the
  // embossed one goes first and the same-shape one gets its result.
  if (braille_keys && apply_key_maps) {
    if (s.EmbossedSide && (s.CellCode == CellCode::kNabcc || s.SameShapeLayout)) {
      key = KeyMapEmbossed(key);
    }
    if (s.SameShapeLayout) key = KeyMapSameShape(key);
  }
  if (t.CursorRestorePending) {
    t.CursorRestorePending = 0;
    t.screen().SetCursorVisible(true);
    ClearStatusLine(t);
  }
  // Ahead of the NABCC branch, so the mode can be left again from there; with the ten-key mode on,
  // "/" is text.
  if (key == '/' && braille_keys) {
    return RefusedInSearchEntry(t) ? kEndTurn : EndWith(SwitchInputMode, t);
  }
  if (s.NabccActive && braille_keys && key != '.' && key != ',' && key != '=') {
    return DispatchNabccKey(t, key, limit);
  }
  const bool dot_keys = braille_keys && s.CellCode == CellCode::kBraille;
  // One branch for each key, not a test of every key in turn: this runs for
  // every key typed.
  switch (key) {
    case '=':
      if (braille_keys) return RepeatLastChunk(t);
      break;
    case key::kReturn:
      return kComplete;
    case key::kHelp:
      return ShowCommandListHere(t);
    case key::kHome:
      return EndWith(ReadTextAloud, t);
    case key::kEscape:
      // No break here either: if QuitByEscape returned, the date menu would follow.
      QuitByEscape(t);
    case '-':
      if (braille_keys) return DateTimeMenu(t);
      break;
    case '0':
      if (dot_keys) return ZeroKey(t, limit);
      break;
    case '7':
    case key::kBackspace:
      if (dot_keys) return JoinOrBackspace(t);
      break;
    case '8':
      if (dot_keys) return Cancel(t);
      break;
    case '1':
      if (s.CellCode == CellCode::kBraille && t.cell.EditCommandCount == delete_item::kPhrase) {
        // Disarmed before the key is taken off; left at kPhrase, the count would make a later
        // blank cell delete a phrase.
        t.cell.EditCommandCount = 0;
        return DeleteLastKey(t);
      }
      break;
    case '*':
      if (!braille_keys) break;
      if (s.CellCode != CellCode::kBraille) return Cancel(t);
      return EndWith(SwitchLetterSet, t);
    case '+':
      if (!braille_keys) break;
      if (s.CellCode != CellCode::kBraille) return EndWith(Backspace, t);
      if (t.search.SearchOpen && t.cell.keys.empty()) return EndWith(StepSearchMode, t);
      if (s.LetterSet == LetterSet::kForeignOne) return Buzz(t);
      t.cell.ReserveFlag = 1;
      // kDecode skips CompleteCell, so this cell neither replaces PreviousKeyEntry nor is looked
      // up as a kanji code.
      return kDecode;
    case ',':
      return EndWith(ToggleTenKeyMode, t);
    case '.':
      if (s.TenKeyMode) return EndWith(WriteTenKeySpace, t);
      if (t.name.NameEntryActive) return Buzz(t, msg::kNotDuringNameEntry);
      return DotPrefix(t);
    case '9':
      if (dot_keys) return DeleteMenu(t);
      break;
    default:
      break;
  }
  // Keys that broke out of the switch arrive here: "7" in the pager code, for one, is an ordinary
  // digit of the cell.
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
  // The automatic save passes for a typed command: with the keys empty and the prefix count at
  // kSave, DecodeTypedCell finds a blank cell and hands it to RunBlankCellCommand.
  if (t.AutoSaveRequest) {
    t.cell.ReserveFlag = 0;
    t.cell.DotPrefixCount = dot_prefix::kSave;
    DecodeAndOutput(t);
    return;
  }
  const int limit = (t.settings.DictOn || t.search.SearchOpen) ? kLongCellKeyLimit : kCellKeyLimit;
  Step step = kReadNext;
  for (;;) {
    // A redispatched key is used in place of a read, with the map choice its Step carries; the
    // first pass has kReadNext and so reads.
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
  // With no keys the pager and NABCC codes go to the last branch, so blank cell commands work in
  // every code.
  if (code == CellCode::kPager && !t.cell.keys.empty()) {
    verdict = DecodePagerCode(t);
  } else if (code == CellCode::kNabcc && !t.cell.keys.empty()) {
    t.cell.NabccKeyString = SortNabccKeys(t.cell.keys);
    verdict = DecodeNabccCell(t);
  } else {
    t.cell.DotString = SortDotKeys(t.cell.keys);
    if (t.cell.EnglishCell == 0 && t.cell.DotString.empty()) {
      t.cell.EndNumberMode();
      // Emptied before the command runs, so a kRemember verdict cannot keep the chunk of an
      // earlier cell.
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
  }
  KeepForRepeat(t, verdict);
  return true;
}

void RunKeyLoop(Teno& t) {
  for (;;) RunTurn(t);
}

}  // namespace teno
