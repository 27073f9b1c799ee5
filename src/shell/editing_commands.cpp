// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/editing_commands.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "console/shift_jis.h"
#include "feedback/screen_layout.h"
#include "feedback/status_line.h"
#include "feedback/text_room.h"
#include "feedback/tone_cues.h"
#include "files/phrase_files.h"
#include "shell/command_list.h"
#include "shell/output.h"

namespace teno {
namespace {

// Changes the end of the text by whole phrases, lines or inserted pieces. A command typically
// tests that it may act, alters the text buffer, brings the screen to match and sets ColumnCount,
// which counts bytes, so a two-byte character takes two columns. When the line above has scrolled
// off, the text area is redrawn from the shortened text instead of moving the cursor up.
// RunArmedEditingCommand is the way in for a command armed by earlier keys.
constexpr int kLongJoinedLine = 74;  // bytes; a longer line is near its end

// The line being written: the bytes after the last LF.
std::string_view CurrentLine(const Teno& t) {
  const std::string_view text = t.text.view();
  // The view points into the buffer, so it is taken anew after each change: "ab\ncd" gives "cd",
  // and a text ending in LF gives an empty line.
  const size_t line_end = text.rfind('\n');
  return line_end == std::string_view::npos ? text : text.substr(line_end + 1);
}

// "　", "、", "。", "，", "．", "・" and their half-width kin end a phrase.
bool IsPhraseDelimiter(std::string_view character) {
  if (character.size() == 2) {
    const auto trail = static_cast<unsigned char>(character[1]);
    // Shift-JIS 0x81 0x40 to 0x81 0x45 are the six full-width marks in a row. The casts matter
    // because a signed char would hold 0x81 as a negative number and match nothing.
    return static_cast<unsigned char>(character[0]) == 0x81 && trail >= 0x40 && trail <= 0x45;
  }
  constexpr std::string_view kDelimiters = " \xA1\xA4\xA5";
  return kDelimiters.find(character[0]) != std::string_view::npos;
}

// Empty text: the refusal (msg::kNoText) and true.
bool RefusedWithoutText(Teno& t) {
  if (!t.text.empty()) return false;
  BuzzMessage(t, msg::kNoText);
  return true;
}

// Nothing on the line being written: the refusal (msg::kNoCharacter) and true.
bool RefusedAtLineStart(Teno& t) {
  // back() needs a character to look at, so callers test RefusedWithoutText first.
  if (t.text.back() != '\n') return false;
  BuzzMessage(t, msg::kNoCharacter);
  return true;
}

// The line above the cursor is not on the screen when the cursor is on the
// first text row.
bool LineAboveScrolledOff(Teno& t) { return t.screen().CursorRow() <= kFirstTextRow; }

}  // namespace

void DeletePhrase(Teno& t) {
  if (RefusedWithoutText(t) || RefusedAtLineStart(t)) return;
  const int columns_before = t.ColumnCount;
  for (;;) {
    const std::string_view line = CurrentLine(t);
    // Stops before the LF, which therefore stays, and keeps LastCharacterWidth from an empty line.
    if (line.empty()) break;
    const size_t width = LastCharacterWidth(line);
    // The delimiter itself stays: "ab cd" becomes "ab " with ColumnCount going from 5 to 3, and a
    // second call then deletes nothing.
    if (IsPhraseDelimiter(line.substr(line.size() - width))) break;
    for (size_t i = 0; i < width; ++i) {
      t.text.PopBack();
      --t.ColumnCount;
      t.screen().Write("\x1b[1D \x1b[1D");
    }
  }
  PlayCue(t, Cue::kPhraseDeleted);
  if (t.ColumnCount == columns_before) ErrorBuzz(t);
}

void DeleteLine(Teno& t) {
  if (RefusedWithoutText(t) || RefusedAtLineStart(t)) return;
  t.text.Truncate(t.text.size() - CurrentLine(t).size());
  t.screen().Write("\r\x1b[0K");
  PlayCue(t, Cue::kLineDeleted);
  t.ColumnCount = 0;
}

void DeleteTwoLines(Teno& t) {
  if (RefusedWithoutText(t)) return;
  const std::string_view text = t.text.view();
  // Everything up to and with the second LF from the end stays.
  const size_t last_line_end = text.rfind('\n');
  size_t kept = 0;
  // With an LF at index 0 the search below would start at 0 - 1, which wraps to npos and finds the
  // same LF again. For "a\nb\nc" the LFs are at 3 and 1, so kept is 2 and "a\n" stays; "a\nb" has
  // one LF and nothing stays.
  if (last_line_end != std::string_view::npos && last_line_end > 0) {
    const size_t line_end_before = text.rfind('\n', last_line_end - 1);
    if (line_end_before != std::string_view::npos) kept = line_end_before + 1;
  }
  const bool redraw = LineAboveScrolledOff(t);
  t.text.Truncate(kept);
  if (redraw) {
    RedrawTextArea(t);
  } else {
    t.screen().Write("\r\x1b[0K\x1b[1A\x1b[0K");
  }
  PlayCue(t, Cue::kTwoLinesDeleted);
  t.ColumnCount = 0;
}

void ClearText(Teno& t) {
  if (RefusedWithoutText(t)) return;
  t.text.Clear();
  t.ColumnCount = 0;
  ClearTextRowsUp(t);
  PlayCue(t, Cue::kTextCleared);
}

void JoinLine(Teno& t) {
  if (t.text.empty()) {
    ShowMessage(t, msg::kTextTop);
    PlayCue(t, Cue::kTextTop);
    return;
  }
  if (t.text.back() != '\n') {
    BuzzMessage(t, msg::kNotLineStart);
    return;
  }
  t.text.PopBack();
  // With the LF gone the line above is the current one, and its byte length is the column the
  // cursor returns to.
  const int joined = static_cast<int>(CurrentLine(t).size());
  if (LineAboveScrolledOff(t)) {
    RedrawTextArea(t);
  } else {
    char move[32];
    std::snprintf(move, sizeof move, "\r\x1b[0K\x1b[1A\x1b[%dC", joined);
    t.screen().Write(move);
    // A terminal takes a count of 0 as 1, so joining onto an empty line has moved one column too
    // far right; this steps back.
    if (joined == 0) t.screen().Write("\x1b[1D");
  }
  t.ColumnCount = joined;
  PlayCue(t, Cue::kLinesJoined);
  ShowMessage(t, joined > kLongJoinedLine ? msg::kLinesJoinedLong : msg::kLinesJoined);
}

void InsertDateStamp(Teno& t, DateStampKind kind) {
  const LocalDateTime now = t.dos().Now();
  char date[32];
  char time[32];
  std::snprintf(date, sizeof date, "%02d/%02d/%02d", now.year, now.month, now.day);
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", now.hour, now.minute, now.second);
  std::string stamp = "\n  ";
  Cue cue = Cue::kDateWritten;
  switch (kind) {
    case DateStampKind::kDate:
      stamp += date;
      break;
    case DateStampKind::kTime:
      stamp += time;
      cue = Cue::kTimeWritten;
      break;
    case DateStampKind::kDateAndTime:
      stamp.append(date).append(" ").append(time);
      cue = Cue::kDateAndTimeWritten;
      break;
  }
  stamp += '\n';
  // Checked before the stamp goes to the screen or the buffer, so a full text gets no part of it.
  if (!RoomInText(t, stamp.size())) return;
  WriteText(t, stamp);
  t.text.Append(stamp);
  t.ColumnCount = 0;
  PlayCue(t, cue);
}

void InsertPhrase(Teno& t, int line) {
  const std::optional<Phrase> phrase = ReadPhrase(t, line);
  if (!phrase || !MakeRoomOnLine(t, phrase->size(), phrase->size())) return;
  t.screen().Write(phrase->view());
  t.text.Append(phrase->view());
  t.ColumnCount += static_cast<int>(phrase->size());
  t.cell.EndArmedCommands();
  PlayCue(t, Cue::kPhraseInserted);
}

void RunArmedEditingCommand(Teno& t) {
  // Copied first, since disarming clears the counts the choice rests on.
  const int date_time = t.cell.DateTimeCount;
  const int edit = t.cell.EditCommandCount;
  // The blank cell is spent on the command, with whatever else was armed.
  t.cell.EndArmedCommands();
  t.cell.DropPendingPrefixes();
  // The count is the enum value: 1 date, 2 time, 3 both. An armed stamp wins over an armed
  // deletion.
  if (date_time > 0) return InsertDateStamp(t, static_cast<DateStampKind>(date_time));
  switch (edit) {
    case delete_item::kClearText:
      return ClearText(t);
    case delete_item::kTwoLines:
      return DeleteTwoLines(t);
    case delete_item::kLine:
      return DeleteLine(t);
    case delete_item::kPhrase:
      return DeletePhrase(t);
  }
}

}  // namespace teno
