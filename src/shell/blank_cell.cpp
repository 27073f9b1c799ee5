// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/blank_cell.h"

#include "console/keyboard.h"
#include "feedback/status_line.h"
#include "feedback/tone_cues.h"
#include "files/name_entry.h"
#include "files/save.h"
#include "shell/editing_commands.h"
#include "shell/read_key.h"
#include "shell/startup.h"

namespace teno {
namespace {

// "....(CR)": with text on the pad, RETURN confirms and any other key keeps
// the program running.
void ConfirmQuit(Teno& t) {
  if (t.text.empty()) Shutdown(t);
  PlayCue(t, Cue::kQuitQuestion);
  ShowMessage(t, msg::kQuitPrompt);
  // A termination request is no answer: it saves the text and ends the run.
  if (ReadKey(t) == key::kReturn) Shutdown(t);
  t.cell.EndDotPrefix();
  PlayCue(t, Cue::kDotDeleted);
  ShowMessage(t, msg::kCancel);
}

}  // namespace

std::optional<RepeatVerdict> RunBlankCellCommand(Teno& t) {
  // The save-name entry, the saves and the quit keep or clear the repeat
  // chunk themselves.
  if (t.name.NameEntryActive != 0) {
    FinishNameEntry(t);
    return RepeatVerdict::kLeave;
  }
  if (t.cell.DateTimeCount > 0 || t.cell.EditCommandCount > 0) {
    RunArmedEditingCommand(t);
    return RepeatVerdict::kForget;
  }
  switch (t.cell.DotPrefixCount) {
    case dot_prefix::kQuit:
      ConfirmQuit(t);
      return RepeatVerdict::kLeave;
    case dot_prefix::kSaveAndQuit:
    case dot_prefix::kSave:
      if (SaveText(t)) Shutdown(t);
      // Saved or not, the "." keys' command is done.
      t.cell.EndDotPrefix();
      return RepeatVerdict::kLeave;
  }
  return std::nullopt;
}

}  // namespace teno
