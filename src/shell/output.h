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

// True when `bytes` more bytes fit in the TextBuffer. Otherwise the error
// buzz sounds and the next turn of the key loop saves the text.
bool RoomInText(Teno& t, size_t bytes);

// Makes room for `stored` more bytes of text of which `line_bytes` go on the
// current line: false (through RoomInText) when the TextBuffer cannot take
// them and the line end they may need; otherwise the line is ended first when
// they would pass the line limit.
bool MakeRoomOnLine(Teno& t, size_t line_bytes, size_t stored);

// The one reset of what the next cell would act on: the pending prefix cell
// and its reservation, the "." prefix count and the armed delete-menu
// command (a character rubbed out, a cancel, a switch of code, a line end, a
// reserved blank cell, a save).
void DropPendingPrefixes(Teno& t);
// A spent prefix: the pending prefix cell and its reservation end (the
// prefix combined, was refused, or a space came).
void EndPendingPrefix(Teno& t);

// Ends the armed delete and date commands: a written character or a key
// that starts a cell leaves no blank cell for them, and kept armed they would
// run on the RETURN that ends the line.
void EndArmedCommands(Teno& t);

void WriteSpace(Teno& t);  // the "0" key
void Backspace(Teno& t);
void EraseLastByte(Teno& t);
void WriteTenKeyCharacter(Teno& t, int key);
void WriteTenKeySpace(Teno& t);
void TenKeyBackspace(Teno& t);
void ToggleStringMemo(Teno& t);  // "./"
void WriteMemoText(Teno& t);     // ".="

}  // namespace teno
