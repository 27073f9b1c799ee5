// SPDX-License-Identifier: LGPL-2.1-or-later
#include "codes/nabcc_decoder.h"

#include <array>
#include <cstdint>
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

// The dot bit of every key, 0 for a key that is no dot: a look-up per key.
constexpr std::array<uint8_t, 256> kDotBitOfKey = [] {
  std::array<uint8_t, 256> bits{};
  for (const KeyDot& key_dot : kWritingSideDots) {
    bits[static_cast<unsigned char>(key_dot.key)] = static_cast<uint8_t>(1 << (key_dot.dot - 1));
  }
  return bits;
}();

}  // namespace

int NabccDotsOfKeys(std::string_view keys) {
  int mask = 0;
  for (const char key : keys) mask |= kDotBitOfKey[static_cast<unsigned char>(key)];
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
