// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <string>

#include "core/state.h"

namespace teno {

// Writes the summary of every key command (the console wraps its lines).
void WriteCommandList(Teno& t);

// The same summary as plain lines, without the colour codes (Shift-JIS).
std::string PlainCommandList();

// The command list on the whole screen until a key is pressed, then the
// writing screen rebuilt from the TextBuffer.
void ShowCommandList(Teno& t);

// Rows 3-23 drawn again from the TextBuffer, scrolled so that its end shows,
// the cursor after its last character; the status line is cleared.
void RedrawTextArea(Teno& t);

}  // namespace teno
