// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "console/keyboard.h"
#include "core/state.h"

namespace teno {

// Waits for one key, without echo. A termination request (the terminal
// closed, SIGTERM, SIGINT) never comes back: the text is saved by
// SaveBeforeTermination and the program ends.
int ReadKey(Teno& t);

// The pending key (consumed), or key::kNone at once. A termination request
// saves the text and ends the program, as in ReadKey.
int PollKey(Teno& t);

}  // namespace teno
