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

// Every cell is sorted on the way to its decoder: the keys give a set of
// places in the order, and a table holds the sorted keys of each set.
class KeyOrder {
 public:
  explicit constexpr KeyOrder(std::string_view order) {
    for (size_t place = 0; place < order.size(); ++place) {
      bits_[static_cast<unsigned char>(order[place])] = static_cast<uint8_t>(1u << place);
    }
    for (size_t set = 0; set < sorted_.size(); ++set) {
      for (size_t place = 0; place < order.size(); ++place) {
        if (set & (size_t{1} << place)) sorted_[set].Append(order[place]);
      }
    }
  }

  // The keys among the first six that are in the order, each once, in order.
  DotCells Sort(std::string_view keys) const {
    unsigned set = 0;
    for (const char key : keys.substr(0, 6)) set |= bits_[static_cast<unsigned char>(key)];
    return sorted_[set];
  }

 private:
  static constexpr size_t kPlaces = 6;
  std::array<uint8_t, 256> bits_{};  // the bit of the key's place; 0 when not in the order
  std::array<DotCells, size_t{1} << kPlaces> sorted_{};
};

constexpr KeyOrder kDotKeys("123456");
constexpr KeyOrder kNabccKeys("124578");

}  // namespace

int KeyMapEmbossed(int key) { return MapKey(kEmbossedMap, key); }
int KeyMapSameShape(int key) { return MapKey(kSameShapeMap, key); }

DotCells SortDotKeys(std::string_view keys) { return kDotKeys.Sort(keys); }
DotCells SortNabccKeys(std::string_view keys) { return kNabccKeys.Sort(keys); }

}  // namespace teno
