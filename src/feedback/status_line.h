// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "core/state.h"
#include "feedback/messages.h"

namespace teno {

// Writes the catalogue entry of MessageNumber on row 24 (and runs the
// entry's own cues and waits); the cursor goes back where it was.
void ShowStatusLine(Teno& t);
// Cue::kErrorBuzz, then the error rule picks the message to show.
void ErrorBuzz(Teno& t);
void ClearStatusLine(Teno& t);
void ClearNoticeRow(Teno& t);
// Rows 4-24 move up one row; the cursor stays on the same text.
void ScrollTextArea(Teno& t);
// Blanks the rows from the cursor row up to row 3.
void ClearTextRowsUp(Teno& t);
// The hint line above the cursor row: how to see the commands and how to end.
void ShowHintLine(Teno& t);  // also sets HintLinePending
void EraseHintLine(Teno& t);

// Sets the MessageNumber and shows it.
void ShowMessage(Teno& t, int message);
// Sets the MessageNumber for the error buzz, whose error rule shows it.
void BuzzMessage(Teno& t, int message);
// While the search entry is open most commands are refused ("ここでは使用
// できません。"); true when this one was.
bool RefusedInSearchEntry(Teno& t);

}  // namespace teno
