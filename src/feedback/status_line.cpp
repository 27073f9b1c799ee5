// SPDX-License-Identifier: LGPL-2.1-or-later
#include "feedback/status_line.h"

#include <algorithm>

#include "console/pc98_screen.h"
#include "feedback/cursor_keeper.h"
#include "feedback/messages.h"
#include "feedback/screen_layout.h"
#include "feedback/tone_cues.h"

namespace teno {
namespace {

constexpr int kLastSilentMessage = 40;   // up to here the buzz shows msg::kError
constexpr int kLastMissingMessage = 50;  // up to here a second cue follows the buzz

// Erases the row, and with `plain_pen` resets the attributes: on a blank
// row, with the cursor shown and the attributes plain, that would change
// nothing, which is the status row between messages on most keys. A row
// `shown` (a message stands on it) is erased without that look.
void EraseRow(Teno& t, int row, bool plain_pen, bool shown) {
  Pc98Screen& screen = t.screen();
  if (shown || !screen.RowIsBlank(row) || !screen.CursorVisible() || !screen.PlainPen()) {
    CursorKeeper keeper(screen);
    screen.BlankRow(row);
    if (plain_pen) screen.SetPlainPen();
  }
  t.MessageNumber = msg::kNone;
}

}  // namespace

void ShowStatusLine(Teno& t) {
  t.NoticeReading = {};
  CursorKeeper keeper(t.screen());
  t.screen().BlankRow(kStatusRow);
  // Every message starts at the same column, in light blue.
  t.screen().MoveCursor(kMessageColumn, kStatusRow);
  t.screen().SetWriteAttribute(22);
  WriteCatalogueEntry(t, t.MessageNumber);
  t.screen().SetPlainPen();
}

void ErrorBuzz(Teno& t) {
  // Felt while the buzz sounds; the next key's wait shows the cells again.
  t.braille().Flash();
  PlayCue(t, Cue::kErrorBuzz);
  if (t.MessageNumber == msg::kPreviewHeader) return;
  if (t.MessageNumber <= kLastSilentMessage) {
    t.MessageNumber = msg::kError;
  } else if (t.MessageNumber <= kLastMissingMessage) {
    PlayCue(t, Cue::kNothingThere);
  }
  ShowStatusLine(t);
}

void ClearStatusLine(Teno& t) {
  t.NoticeReading = {};
  EraseRow(t, kStatusRow, /*plain_pen=*/true, /*shown=*/t.MessageNumber != msg::kNone);
}

void ClearNoticeRow(Teno& t) { EraseRow(t, kNoticeRow, /*plain_pen=*/false, /*shown=*/false); }

void ScrollTextArea(Teno& t) {
  Pc98Screen& screen = t.screen();
  const int column = screen.CursorColumn();
  const int row = screen.CursorRow();
  screen.SetCursorVisible(false);
  // The row taken out at the top comes back blank above the mode line.
  screen.ScrollRows(kFirstTextRow, kStatusRow);
  screen.MoveCursor(column, std::max(row - 1, 1));
  screen.SetCursorVisible(true);
}

void ShowHintLine(Teno& t) {
  t.screen().Write("\x1b[1A");
  t.screen().SetTextColor(Color::kCyan);
  t.screen().DirectWrite(
      "    コマンド解説を見るには ..,    テノを終了するには ....(CR) か ESCキー\r\n");
  t.screen().SetTextColor(Color::kWhite);
  t.HintLinePending = 1;
}

void EraseHintLine(Teno& t) { t.screen().Write("\x1b[1A\x1b[0K\x1b[1B"); }

void ClearTextRowsUp(Teno& t) {
  for (int row = t.screen().CursorRow(); row >= kFirstTextRow; --row) {
    t.screen().MoveCursor(1, row);
    t.screen().Write(sequence::kClearToLineEnd);
  }
}

void ShowMessage(Teno& t, int message) {
  t.MessageNumber = message;
  ShowStatusLine(t);
}

void BuzzMessage(Teno& t, int message) {
  t.MessageNumber = message;
  ErrorBuzz(t);
}

bool RefusedInSearchEntry(Teno& t) {
  if (!t.search.SearchOpen) return false;
  PlayCue(t, Cue::kNotUsableHere);
  BuzzMessage(t, msg::kNotHere);
  return true;
}

}  // namespace teno
