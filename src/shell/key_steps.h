// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <array>
#include <cstddef>

#include "core/state.h"
#include "feedback/tone_cues.h"

// The steps of the key loop's dispatch, shared by the files of its commands:
// the key loop, the "." prefix and the delete and date menus.

namespace teno {

// What the dispatch of one key leads to.
enum class Next {
  kReadKey,       // the next key of the same cell
  kRedispatch,    // dispatch `key` as if it had just been read
  kEndTurn,       // the cell in progress is done with
  kCompleteCell,  // the cell is complete (RETURN, the key limit)
  kDecodeCell,    // straight to the decoder (the + key, the automatic save)
};

struct Step {
  Next next;
  int key = 0;
  bool apply_key_maps = true;
};

constexpr Step kReadNext{Next::kReadKey};
constexpr Step kEndTurn{Next::kEndTurn};
constexpr Step kComplete{Next::kCompleteCell};
constexpr Step kDecode{Next::kDecodeCell};

constexpr Step Redispatch(int key, bool apply_key_maps = true) {
  return {Next::kRedispatch, key, apply_key_maps};
}

Step EndWith(void (*command)(Teno&), Teno& t);
// A refused key: the buzz, and the cell in progress is dropped.
Step Buzz(Teno& t);
// The same with the message that says why.
Step Buzz(Teno& t, int message);
// The cancel key: the cell, the prefixes and the armed commands go.
Step Cancel(Teno& t);

struct MenuItem {
  Cue cue;
  int message;
};

// A menu key pressed again goes round its items: the count steps on, and
// item n is announced by its cue and its message.
template <size_t N>
void NextMenuItem(Teno& t, int& count, const std::array<MenuItem, N>& items) {
  count = count % static_cast<int>(N) + 1;
  PlayCue(t, items[count - 1].cue);
  ShowMessage(t, items[count - 1].message);
}

// "9" then "1": the last key of the cell in progress goes.
Step DeleteLastKey(Teno& t);
// "7": the backspace, or with the delete menu's first item the line join.
Step JoinOrBackspace(Teno& t);
// "9" (".9" in the other codes): the delete menu.
Step DeleteMenu(Teno& t);
// "-": the date menu.
Step DateTimeMenu(Teno& t);
// "..," and HELP; not over the search entry, which would be lost.
Step ShowCommandListHere(Teno& t);
// ".": the prefix count and the command it reaches.
Step DotPrefix(Teno& t);

}  // namespace teno
