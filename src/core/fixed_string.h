// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "console/shift_jis.h"

namespace teno {

// Length of the longest prefix of `text` that holds whole characters only and
// is at most `limit` bytes long.
constexpr size_t WholeCharacterPrefix(std::string_view text, size_t limit) {
  // Text that fits and whose last byte can begin no pair ends in a whole
  // character, however its bytes pair up: most texts, found without a walk.
  if (text.size() <= limit &&
      (text.empty() || !IsShiftJisLeadByte(static_cast<unsigned char>(text.back())))) {
    return text.size();
  }
  size_t end = 0;
  while (end < text.size()) {
    const size_t width = IsShiftJisLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
    if (end + width > limit || end + width > text.size()) break;
    end += width;
  }
  return end;
}

// A NUL-terminated byte buffer of fixed size: `Size` bytes hold at most
// Size - 1 bytes of text. Nothing is ever written past the end: an append that
// does not fit is refused whole (Append) or cut at a whole character (AppendCut).
// Only the text and the NUL after it are ever read, so the bytes past them are
// left as they are: making or emptying a buffer (the pad's 5,000 bytes, the
// kanji dictionary's 45,000) costs a byte, not the whole array.
template <size_t Size>
class FixedString {
 public:
  static_assert(Size >= 2);
  static constexpr size_t kCapacity = Size - 1;

  constexpr FixedString() {
    // A constant is fully initialised, or it is no constant.
    if (std::is_constant_evaluated()) bytes_.fill(0);
    bytes_[0] = 0;
  }
  explicit constexpr FixedString(std::string_view text) { AppendCut(text); }

  constexpr size_t size() const { return length_; }
  constexpr bool empty() const { return length_ == 0; }
  constexpr size_t room() const { return kCapacity - length_; }
  constexpr const char* c_str() const { return bytes_.data(); }
  constexpr std::string_view view() const { return {bytes_.data(), length_}; }
  constexpr operator std::string_view() const { return view(); }
  // `i` at most size(): the NUL after the text is the last byte kept.
  constexpr unsigned char operator[](size_t i) const { return bytes_[i]; }
  constexpr unsigned char back() const { return bytes_[length_ - 1]; }

  constexpr void Clear() { Truncate(0); }

  // Appends all of `text`, or nothing when it does not fit.
  constexpr bool Append(std::string_view text) {
    if (text.size() > room()) return false;
    // Counted in a local: a store of a char may alias length_, which would
    // be reloaded and stored again for every byte.
    size_t length = length_;
    for (char c : text) bytes_[length++] = c;
    bytes_[length] = 0;
    length_ = length;
    return true;
  }
  constexpr bool Append(char c) { return Append(std::string_view(&c, 1)); }

  // Appends as much of `text` as fits, ending at a whole character.
  constexpr void AppendCut(std::string_view text) {
    Append(text.substr(0, WholeCharacterPrefix(text, room())));
  }

  constexpr void Assign(std::string_view text) {
    Clear();
    AppendCut(text);
  }

  // Keeps the first `length` bytes.
  constexpr void Truncate(size_t length) {
    if (length >= length_) return;
    length_ = length;
    bytes_[length_] = 0;
  }

  constexpr void PopBack() {
    if (length_ > 0) Truncate(length_ - 1);
  }

  friend constexpr bool operator==(const FixedString& a, std::string_view b) {
    return a.view() == b;
  }

 private:
  std::array<char, Size> bytes_;
  size_t length_ = 0;
};

}  // namespace teno
