// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "core/state.h"

namespace teno {

// The text only grows and shrinks at its end: these take text off it, or
// add a date stamp. Each keeps the screen, the TextBuffer and ColumnCount in
// step.

// Deletes back to the last delimiter of the line (a space, a comma, a full
// stop), whole characters at a time, never past the line's start.
void DeletePhrase(Teno& t);
// Deletes the line being written.
void DeleteLine(Teno& t);
// Deletes the line being written and the one above it.
void DeleteTwoLines(Teno& t);
void ClearText(Teno& t);
// Takes back the last line end: the cursor returns to the end of the line above.
void JoinLine(Teno& t);

// ".1"-".7": line `line` of the phrase table, at the cursor.
void InsertPhrase(Teno& t, int line);

enum class DateStampKind { kDate = 1, kTime = 2, kDateAndTime = 3 };
// Writes the local date, time or both on a line of their own.
void InsertDateStamp(Teno& t, DateStampKind kind);

// The blank cell with a delete or a date stamp armed (by "9" or "-"): runs it
// and disarms both.
void RunArmedEditingCommand(Teno& t);

}  // namespace teno
