// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "console/keyboard.h"
#include "core/state.h"
#include "shell/braille_view.h"

namespace teno {

// A termination request (the terminal closed, SIGTERM, SIGINT) was read:
// the text is saved by SaveBeforeTermination and the program ends.
[[noreturn]] void EndOnTermination(Teno& t);

// Waits for one key, without echo. A termination request never comes back.
// Inline, as it runs for every key typed.
inline int ReadKey(Teno& t) {
  ShowOnBraille(t);
  const int key = t.platform.Keys().ReadKey();
  if (key == key::kTerminate) EndOnTermination(t);
  return key;
}

// The pending key (consumed), or key::kNone at once. A termination request
// saves the text and ends the program, as in ReadKey.
int PollKey(Teno& t);

}  // namespace teno
