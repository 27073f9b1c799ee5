// SPDX-License-Identifier: LGPL-2.1-or-later
#include "core/key_maps.h"

#include <array>
#include <cstdint>
#include <utility>

namespace teno {
namespace {

using KeyPair = std::pair<char, char>;

constexpr std::array<KeyPair, 6> kEmbossedMap{{
    {'1', '2'},
    {'2', '1'},
    {'4', '5'},
    {'5', '4'},
    {'7', '8'},
    {'8', '7'},
}};

// 7 8 / 4 5 / 1 2 pictures the cell as dots 4 1 / 5 2 / 6 3; 3 is the
// backspace key "7" and 6 the cancel key "8".
constexpr std::array<KeyPair, 8> kSameShapeMap{{
    {'1', '6'},
    {'2', '3'},
    {'3', '7'},
    {'4', '5'},
    {'5', '2'},
    {'6', '8'},
    {'7', '4'},
    {'8', '1'},
}};

template <size_t N>
int MapKey(const std::array<KeyPair, N>& map, int key) {
  for (const auto& [from, to] : map) {
    if (key == from) return to;
  }
  return key;
}

DotCells SortKeys(std::string_view keys, std::string_view order) {
  // Which key bytes occur among the first six: a set of 256 bits, so the
  // cell costs one pass over its keys, not one search per dot.
  std::array<uint64_t, 4> present{};
  for (const char key : keys.substr(0, 6)) {
    const auto byte = static_cast<unsigned char>(key);
    present[byte / 64] |= uint64_t{1} << (byte % 64);
  }
  DotCells sorted;
  for (const char dot : order) {
    const auto byte = static_cast<unsigned char>(dot);
    if (present[byte / 64] & (uint64_t{1} << (byte % 64))) sorted.Append(dot);
  }
  return sorted;
}

}  // namespace

int KeyMapEmbossed(int key) { return MapKey(kEmbossedMap, key); }
int KeyMapSameShape(int key) { return MapKey(kSameShapeMap, key); }

DotCells SortDotKeys(std::string_view keys) { return SortKeys(keys, "123456"); }
DotCells SortNabccKeys(std::string_view keys) { return SortKeys(keys, "124578"); }

}  // namespace teno
