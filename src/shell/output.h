// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <string_view>

#include "core/state.h"

namespace teno {

// Where a chunk enters the pipeline: decoded cells at the capitals step, the
// kanji lookup at the line-length step, and the memo's own text at the
// line-length step without being recorded in the memo again.
enum class PipelineStep { kCapitals, kLineLength, kMemoText };

// Takes the OutputChunk through the pipeline from `from` to the screen and
// the TextBuffer (or the active entry sink), with the character cue.
void RunOutputPipeline(Teno& t, PipelineStep from);

// Text on the screen, as it goes in the text rows: a line end on the last
// text row scrolls only those rows, so the cursor stays on row 23 and the new
// line starts blank.
void WriteText(Teno& t, std::string_view text);

// Makes room for `stored` more bytes of text of which `line_bytes` go on the
// current line: false (through RoomInText) when the TextBuffer cannot take
// them and the line end they may need; otherwise the line is ended first when
// they would pass the line limit.
bool MakeRoomOnLine(Teno& t, size_t line_bytes, size_t stored);

void WriteSpace(Teno& t);  // the "0" key
void Backspace(Teno& t);
void EraseLastByte(Teno& t);
void WriteTenKeyCharacter(Teno& t, int key);
void WriteTenKeySpace(Teno& t);
void TenKeyBackspace(Teno& t);
void ToggleStringMemo(Teno& t);  // "./"
void WriteMemoText(Teno& t);     // ".="

}  // namespace teno
