// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/output.h"

#include <algorithm>

#include "console/pc98_screen.h"
#include "console/shift_jis.h"
#include "core/width_conversion.h"
#include "feedback/mode_line.h"
#include "feedback/screen_layout.h"
#include "feedback/status_line.h"
#include "feedback/text_room.h"
#include "feedback/tone_cues.h"
#include "files/name_entry.h"
#include "files/save_names.h"

namespace teno {
namespace {

constexpr int kLineLimit = 75;  // bytes; the console itself never has to wrap

void WriteByte(Teno& t, char byte) { t.screen().Write(std::string_view(&byte, 1)); }

// A line end on the screen. Below the last text row only the text rows
// scroll: the title, the notice row, the status line and the mode line stay.
void NewTextLine(Teno& t) {
  Pc98Screen& screen = t.screen();
  if (screen.CursorRow() < kLastTextRow) {
    screen.Write("\n");
    return;
  }
  screen.ScrollRows(kFirstTextRow, kLastTextRow);
  screen.MoveCursor(1, kLastTextRow);
}

bool IsLowercase(unsigned char byte) { return byte >= 'a' && byte <= 'z'; }
bool IsUppercase(unsigned char byte) { return byte >= 'A' && byte <= 'Z'; }

void BreakLine(Teno& t) {
  NewTextLine(t);
  t.text.Append('\n');
  t.ColumnCount = 0;
  PlayCue(t, Cue::kLineBreak);
}

void ApplyCapitals(Teno& t) {
  Chunk& chunk = t.OutputChunk;
  if (chunk.empty()) return;
  if (t.settings.CapitalState == CapitalState::kNextLetter) {
    if (IsLowercase(chunk[0])) {
      Chunk upper;
      upper.Append(static_cast<char>(chunk[0] - 'a' + 'A'));
      upper.Append(chunk.view().substr(1));
      chunk = upper;
    }
    // A word that is a capital already (the 0 key's "I") uses the capital up
    // too; digits and punctuation leave it for the next letter.
    if (IsUppercase(chunk[0])) t.settings.CapitalState = CapitalState::kNone;
  } else if (t.settings.CapitalState == CapitalState::kAllLetters) {
    Chunk upper;
    for (unsigned char byte : chunk.view()) {
      upper.Append(static_cast<char>(IsLowercase(byte) ? byte - 'a' + 'A' : byte));
    }
    chunk = upper;
  }
}

// Every addition to the memo stops the recording when it would pass the
// memo's room; the memo keeps what it holds.
void AddToMemo(Teno& t, std::string_view bytes) {
  if (!t.memo.MemoRecording) return;
  if (t.memo.MemoText.size() + bytes.size() > kMemoLimit) {
    PlayCue(t, Cue::kMemoEnd);
    ShowMessage(t, msg::kMemoFull);
    t.memo.MemoRecording = 0;
  } else {
    t.memo.MemoText.Append(bytes);
  }
}

void WriteSinkColour(Teno& t) {
  if (t.name.NameEntryActive) t.screen().SetWriteAttribute(46);
  if (t.memo.MemoRecording) t.screen().SetWriteAttribute(22);
  if (t.search.SearchOpen) t.screen().SetWriteAttribute(47);
}

// A chunk can hold a line end (the memo written back, say): the line it
// goes on takes only the bytes before the first LF, and the new line the
// bytes after the last.
size_t BytesBeforeLineEnd(std::string_view chunk) {
  size_t count = 0;
  while (count < chunk.size() && chunk[count] != '\n') ++count;
  return count;
}

void CountColumns(Teno& t, std::string_view chunk) {
  const size_t line_end = chunk.rfind('\n');
  if (line_end == std::string_view::npos) {
    t.ColumnCount += static_cast<int>(chunk.size());
  } else {
    t.ColumnCount = static_cast<int>(chunk.size() - line_end - 1);
  }
}

// A space the pager code decoded has sounded its own cue, in either width.
bool IsCodedSpace(const Teno& t, std::string_view chunk) {
  return t.settings.CellCode != CellCode::kBraille && (chunk == " " || chunk == "　");
}

void EchoAndStore(Teno& t) {
  // Nothing here changes the chunk before it is cleared.
  const std::string_view chunk = t.OutputChunk.view();
  if (chunk.empty()) return;
  t.cell.EndArmedCommands();
  WriteSinkColour(t);
  if (chunk.size() > 1) {
    WriteText(t, chunk);
    if (t.search.SearchOpen) {
      t.search.SearchKey.AppendCut(chunk);
    } else {
      t.text.Append(chunk);
    }
    CountColumns(t, chunk);
    if (!IsCodedSpace(t, chunk)) PlayCue(t, Cue::kCharacter);
    t.OutputChunk.Clear();
    return;
  }
  const char byte = chunk[0];
  const bool below_notice_row = t.screen().CursorRow() > kNoticeRow;
  WriteText(t, chunk);
  if (t.search.SearchOpen) {
    t.search.SearchKey.Append(byte);
  } else if (below_notice_row) {
    t.text.Append(byte);
  }
  if (byte == '\n') {
    t.ColumnCount = 0;
  } else {
    if (!IsCodedSpace(t, chunk)) PlayCue(t, Cue::kCharacter);
    ++t.ColumnCount;
  }
}

bool TextEndsInDoubleByte(const Teno& t) {
  const std::string_view text = t.text.view();
  const size_t line_length = std::min<size_t>(t.ColumnCount, text.size());
  return LastCharacterWidth(text.substr(text.size() - line_length)) == 2;
}

}  // namespace

void WriteText(Teno& t, std::string_view text) {
  // Most texts are a character or a word: a search of a few bytes, not a
  // call to memchr.
  for (size_t line_end = BytesBeforeLineEnd(text); line_end < text.size();
       line_end = BytesBeforeLineEnd(text)) {
    t.screen().Write(text.substr(0, line_end));
    NewTextLine(t);
    text.remove_prefix(line_end + 1);
  }
  t.screen().Write(text);
}

bool MakeRoomOnLine(Teno& t, size_t line_bytes, size_t stored) {
  const bool breaks_line = static_cast<int>(line_bytes) + t.ColumnCount > kLineLimit;
  if (!RoomInText(t, stored + (breaks_line ? 1 : 0))) return false;
  if (breaks_line) BreakLine(t);
  return true;
}

void RunOutputPipeline(Teno& t, PipelineStep from) {
  if (from == PipelineStep::kCapitals) {
    ApplyCapitals(t);
    ConvertChunkWidth(t);  // only full-width output of decoded text is converted
  }
  if (t.OutputChunk.empty()) return;
  const size_t stored = t.search.SearchOpen ? 0 : t.OutputChunk.size();
  if (!MakeRoomOnLine(t, BytesBeforeLineEnd(t.OutputChunk), stored)) {
    t.OutputChunk.Clear();
    return;
  }
  if (from != PipelineStep::kMemoText) AddToMemo(t, t.OutputChunk.view());
  if (t.name.NameEntryActive) {
    t.settings.WidthKana = WidthKana::kHalfKatakana;
    ShowModeLine(t);
    t.name.NameEntryBuffer.AppendCut(t.OutputChunk.view());
    if (t.ColumnCount >= kNameEntryLimit) {
      EndNameEntryByLength(t);
      t.OutputChunk.Clear();
      return;
    }
  }
  if (t.settings.CharacterMonitor && !t.cell.keys.empty()) CharacterMonitorTones(t);
  EchoAndStore(t);
}

void WriteSpace(Teno& t) {
  const bool full_width = t.settings.WidthKana != WidthKana::kHalfKatakana;
  const std::string_view space = full_width ? "　" : " ";
  // A space may still end a full line: only a line already past the limit
  // is ended before it.
  if (!MakeRoomOnLine(t, 0, space.size())) return;
  PlayCue(t, Cue::kSpace);
  AddToMemo(t, space);
  t.screen().Write(space);
  t.text.Append(space);
  t.ColumnCount += static_cast<int>(space.size());
  t.cell.EndPendingPrefix();  // the space ends a reserved prefix too
}

void EraseLastByte(Teno& t) {
  t.screen().Write("\x1b[1D \x1b[1D");
  if (t.search.SearchOpen) {
    // Bytes typed past the key's room were counted but never stored.
    if (t.ColumnCount <= static_cast<int>(t.search.SearchKey.size())) t.search.SearchKey.PopBack();
  } else {
    t.text.PopBack();
  }
  t.cell.DropPendingPrefixes();
  --t.ColumnCount;
  if (t.memo.MemoRecording) t.memo.MemoText.PopBack();
  if (t.name.NameEntryActive) t.name.NameEntryBuffer.PopBack();
}

void Backspace(Teno& t) {
  if (t.ColumnCount == 0) {
    t.MessageNumber = t.text.empty() ? msg::kTextTop : msg::kLineTop;
    if (t.screen().CursorRow() == kNoticeRow || t.name.NameEntryActive) {
      t.MessageNumber = msg::kWindowTop;
    }
    ErrorBuzz(t);
    return;
  }
  PlayCue(t, Cue::kBackspace);
  t.screen().SetCursorVisible(false);
  if (!t.search.SearchOpen && TextEndsInDoubleByte(t)) {
    const std::string_view text = t.text.view();
    t.screen().Write("\x1b[2D");
    t.screen().Write(text.substr(text.size() - 2));
    EraseLastByte(t);
    PlayCue(t, Cue::kDoubleByteBackspace);
  }
  if (t.search.SearchOpen) {
    if (!t.search.SearchKey.empty()) {
      t.screen().Write("\x1b[1D");
      WriteByte(t, static_cast<char>(t.search.SearchKey.back()));
    }
  } else if (!t.text.empty() && !IsShiftJisLeadByte(t.text.back())) {
    t.screen().Write("\x1b[1D");
    WriteByte(t, static_cast<char>(t.text.back()));
  }
  EraseLastByte(t);
  t.screen().SetCursorVisible(true);
}

namespace {

void EndTenKeyLine(Teno& t) {
  if (t.ColumnCount > kLineLimit && RoomInText(t, 1)) BreakLine(t);
}

}  // namespace

void WriteTenKeyCharacter(Teno& t, int key) {
  if (!RoomInText(t, 1)) return;
  const char byte = static_cast<char>(key);
  WriteByte(t, byte);
  t.text.Append(byte);
  AddToMemo(t, std::string_view(&byte, 1));
  PlayCue(t, Cue::kCharacter);
  ++t.ColumnCount;
  EndTenKeyLine(t);
}

void WriteTenKeySpace(Teno& t) {
  if (!RoomInText(t, 1)) return;
  PlayCue(t, Cue::kSpace);
  t.screen().Write(" ");
  t.text.Append(' ');
  ++t.ColumnCount;
  if (t.cell.PendingPrefix == kNumberModePrefix) t.cell.PendingPrefix = 0;
  AddToMemo(t, " ");
  EndTenKeyLine(t);
}

// Half a double-byte character would spoil the text and the byte typed
// after it: a kanji-width character typed before the switch goes whole.
void TenKeyBackspace(Teno& t) {
  if (t.ColumnCount == 0) {
    ErrorBuzz(t);
    return;
  }
  PlayCue(t, Cue::kBackspace);
  const bool double_byte = TextEndsInDoubleByte(t);
  t.screen().Write(double_byte ? "\x1b[2D  \x1b[2D" : "\x1b[1D \x1b[1D");
  t.cell.DropPendingPrefixes();
  const int width = double_byte ? 2 : 1;
  t.ColumnCount -= width;
  t.text.Truncate(t.text.size() - std::min<size_t>(width, t.text.size()));
  if (double_byte) PlayCue(t, Cue::kDoubleByteBackspace);
}

void ToggleStringMemo(Teno& t) {
  if (RefusedInSearchEntry(t)) return;
  if (!t.memo.MemoRecording || t.memo.MemoText.empty()) {
    t.memo.MemoRecording = 1;
    t.memo.MemoText.Clear();
    PlayCue(t, Cue::kMemoStart);
    ShowMessage(t, msg::kMemoStart);
  } else {
    t.memo.MemoRecording = 0;
    PlayCue(t, Cue::kMemoEnd);
    ShowMessage(t, msg::kMemoEnd);
  }
}

namespace {

// The memo follows every backspace byte by byte, and one in the search entry
// takes only half a double-byte character: a lead byte left without its
// trail byte is not written back.
Chunk WholeCharacters(std::string_view text) {
  Chunk whole;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsShiftJisLeadByte(static_cast<unsigned char>(text[i]))) {
      whole.Append(text[i]);
    } else if (i + 1 < text.size() &&
               IsShiftJisTrailByte(static_cast<unsigned char>(text[i + 1]))) {
      whole.Append(text.substr(i++, 2));
    }
  }
  return whole;
}

}  // namespace

void WriteMemoText(Teno& t) {
  const Chunk memo = WholeCharacters(t.memo.MemoText.view());
  if (memo.empty()) {
    BuzzMessage(t, msg::kNoString);
    return;
  }
  t.OutputChunk = memo;
  PlayCue(t, Cue::kMemoWritten);
  RunOutputPipeline(t, PipelineStep::kMemoText);
}

}  // namespace teno
