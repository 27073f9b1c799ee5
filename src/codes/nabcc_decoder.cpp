// SPDX-License-Identifier: LGPL-2.1-or-later
#include "codes/nabcc_decoder.h"

#include <array>
#include <string_view>

#include "core/nabcc_cells.h"
#include "feedback/status_line.h"

namespace teno {
namespace {

// The keypad block 7 8 / 4 5 / 1 2 on the writing side: the dot columns are
// mirrored, dots 1 to 3 on the right-hand keys 8 5 2.
struct KeyDot {
  char key;
  int dot;
};
constexpr std::array<KeyDot, 6> kWritingSideDots = {{
    {'7', 4},
    {'8', 1},
    {'4', 5},
    {'5', 2},
    {'1', 6},
    {'2', 3},
}};

}  // namespace

int NabccDotsOfKeys(std::string_view keys) {
  int mask = 0;
  for (char key : keys) {
    for (const KeyDot& key_dot : kWritingSideDots) {
      if (key_dot.key == key) mask |= 1 << (key_dot.dot - 1);
    }
  }
  return mask;
}

RepeatVerdict DecodeNabccCell(Teno& t) {
  t.OutputChunk.Clear();
  if (t.cell.NabccKeyString.empty()) {
    // No cell key among the keys (HELP or HOME alone): not the blank cell.
    ErrorBuzz(t);
  } else {
    t.OutputChunk.Append(kCharacterOfDots[NabccDotsOfKeys(t.cell.NabccKeyString)]);
  }
  return RepeatVerdict::kRemember;
}

}  // namespace teno
