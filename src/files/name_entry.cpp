// SPDX-License-Identifier: LGPL-2.1-or-later
#include "files/name_entry.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "console/name_encoding.h"
#include "console/pc98_screen.h"
#include "feedback/mode_line.h"
#include "feedback/status_line.h"
#include "feedback/tone_cues.h"
#include "files/save_name_cut.h"
#include "files/save_names.h"

namespace teno {
namespace {

// Runs the typing of a save name on a line at the end of the pad's text. StartNameEntry marks
// where the name begins, keeps the letter settings and raises NameEntryActive; one of the other
// three entry points then ends the entry. Each ending goes through CloseEntry, which puts the
// settings back. An accepted name lands in SaveFileName with the state kChosen, which
// ResolveSaveTimeName reads at the next save.
constexpr Color kArrowColor = Color::kYellow;  // direct write
constexpr Color kAfterArrowColor = Color::kBlack;
// The reverse-cyan entry field, 32 columns.
constexpr std::string_view kEntryField = "\x1b[46m                                \r";
static_assert(kEntryField.size() == 5 + 32 + 1);

void DrawEntryRow(Teno& t) {
  Pc98Screen& screen = t.screen();
  screen.Write("\r\x1b[0K\x1b[35C");
  screen.SetTextColor(kArrowColor);
  screen.DirectWrite("←");
  screen.SetTextColor(kAfterArrowColor);
  screen.Write("\x1b[21m セーブファイル名を入力してください\r\x1b[m");
  screen.Write(kEntryField);
}

void RestoreLetterSetAndWidth(Teno& t) {
  t.settings.LetterSet = t.settings.SavedLetterSet;
  t.settings.WidthKana = t.settings.SavedWidthKana;
}

// The typed name was echoed into the text as a line of its own; the plain
// keypad may have added more lines after it. All of it goes, from the pad
// and from the screen, and the cursor is back where the entry began.
void RemoveTypedName(Teno& t) {
  // Clamped because substr throws when the start lies beyond the end; a pad shorter than the mark
  // then loses nothing.
  const size_t start = std::min<size_t>(t.name.NameEntryStart, t.text.size());
  const std::string_view added = t.text.view().substr(start);
  Pc98Screen& screen = t.screen();
  // Each LF added is one row to clear and climb: "ABC\n\n" clears two rows here, and the write
  // after the loop clears the row where the name began. The climb stops at kFirstTextRow.
  for (auto rows = std::count(added.begin(), added.end(), '\n');
       rows > 0 && screen.CursorRow() > kFirstTextRow; --rows) {
    screen.Write("\r\x1b[0K");
    screen.MoveCursor(1, screen.CursorRow() - 1);
  }
  screen.Write("\r\x1b[0K");
  t.text.Truncate(start);
}

void CloseEntry(Teno& t) {
  t.name.NameEntryActive = 0;
  t.ColumnCount = 0;
  RestoreLetterSetAndWidth(t);
  ShowModeLine(t);
}

void AnnounceRegisteredName(Teno& t) {
  PlayCue(t, Cue::kSaveNameTaken);
  PlayCue(t, Cue::kEnteredNameRegistered);
  ShowMessage(t, msg::kEnteredNameRegistered);
}

}  // namespace

void StartNameEntry(Teno& t) {
  if (t.search.SearchOpen || t.memo.MemoRecording) {
    PlayCue(t, Cue::kNotUsableHere);
    return BuzzMessage(t, msg::kNotHere);
  }
  // An empty pad is refused too. The name must start right after an LF, or RemoveTypedName would
  // clear the row of an unfinished text line from the screen.
  if (t.text.empty() || t.text.back() != '\n') {
    return BuzzMessage(t, msg::kNameEntryNeedsLineEnd);
  }
  PlayCue(t, Cue::kSaveNameTaken);
  PlayCue(t, Cue::kNameEntryRow);
  t.name.NameEntryBuffer.Clear();
  t.name.NameEntryStart = static_cast<int>(t.text.size());
  DrawEntryRow(t);
  t.name.NameEntryActive = 1;
  // Both settings are copied before they are overwritten below; CloseEntry restores from these
  // copies.
  t.settings.SavedLetterSet = t.settings.LetterSet;
  t.settings.SavedWidthKana = t.settings.WidthKana;
  t.settings.WidthKana = WidthKana::kHalfKatakana;
  t.settings.LetterSet = LetterSet::kForeignOne;
  if (t.settings.CellCode == CellCode::kBraille) ShowMessage(t, msg::kNameEntryStart);
  ShowModeLine(t);
}

void FinishNameEntry(Teno& t) {
  if (t.ColumnCount == 0) {
    t.screen().Write("\r\x1b[0K\x1b[m");
    PlayCue(t, Cue::kCancel);
    ShowMessage(t, msg::kNameEntryCancelled);
    CloseEntry(t);
    return;
  }
  // Typed in Shift-JIS, opened in the locale's encoding.
  if (ProbeSaveName(t, OutsideName(t.dos(), t.name.NameEntryBuffer.view()))) {
    t.save.EnteredNameRefused = 0;
    // The cut comes before OutsideName because its default width rule counts Shift-JIS characters.
    // "MEMO.TXTX" is kept as "MEMO.TXT".
    t.name.NameEntryBuffer.Truncate(SaveNameCutLength(t.name.NameEntryBuffer.view()));
    t.save.EnteredName.Assign(OutsideName(t.dos(), t.name.NameEntryBuffer.view()));
    t.save.SaveFileName.Assign(t.save.EnteredName.view());
    t.save.SaveNameState = save_name_state::kChosen;
    AnnounceRegisteredName(t);
  } else {
    PlayCue(t, Cue::kFileProblem);
    ShowMessage(t, msg::kEnteredNameInvalid);
    // UseEnteredName refuses while this is set; the next name that passes the probe clears it.
    t.save.EnteredNameRefused = 1;
    t.save.SaveNameState = save_name_state::kStandard;
  }
  t.screen().Write("\r\x1b[0K");
  RemoveTypedName(t);
  CloseEntry(t);
  t.LastChunk.Clear();
}

void EndNameEntryByLength(Teno& t) {
  t.screen().Write("\r\x1b[0K");
  // The name is not cut here; ResolveSaveTimeName shortens SaveFileName at the save.
  t.save.SaveFileName.Assign(OutsideName(t.dos(), t.name.NameEntryBuffer.view()));
  t.save.SaveNameState = save_name_state::kChosen;
  RemoveTypedName(t);
  AnnounceRegisteredName(t);
  CloseEntry(t);
}

// SaveFileName and SaveNameState stay as they were, so a save that calls this first still goes to
// the earlier choice.
void AbandonNameEntry(Teno& t) {
  ShowMessage(t, msg::kNameEntryCancelled);
  CloseEntry(t);
  RemoveTypedName(t);
  t.screen().Write("\r\x1b[0K");
}

}  // namespace teno
