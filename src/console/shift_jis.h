// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace teno {

// The bytes that open a double-byte character, and those that may close one.
constexpr bool IsShiftJisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
constexpr bool IsShiftJisTrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// The bytes of the character at `at`: a Shift-JIS pair, or a single byte (a
// lead byte without its trail too).
constexpr size_t CharacterWidth(std::string_view text, size_t at) {
  return IsShiftJisLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}
// The bytes of the last character, its bytes paired from the start: a trail
// byte that looks like a lead byte is still a trail byte. 0 for no text.
constexpr size_t LastCharacterWidth(std::string_view text) {
  size_t width = 0;
  for (size_t at = 0; at < text.size(); at += width) width = CharacterWidth(text, at);
  return width;
}

// A byte that would move the cursor or start an escape sequence rather than
// show a character; never a part of a double-byte character.
constexpr bool IsControlByte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// Drops in place what text from outside must not bring: control bytes, each
// with a lead byte it interrupts (the bytes on either side never make up a
// character), and a lead byte without its trail byte. What is left is whole
// characters, which never move the cursor or change the colours; the new length.
constexpr size_t RemoveControlBytes(char* bytes, size_t length) {
  size_t kept = 0;
  for (size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (IsControlByte(byte)) continue;
    if (IsShiftJisLeadByte(byte)) {
      if (i + 1 == length || !IsShiftJisTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
        continue;  // the byte after it is judged on its own
      }
      bytes[kept++] = bytes[i++];
    }
    bytes[kept++] = bytes[i];
  }
  return kept;
}
// The same for a copy: a name or a text from outside as the screen shows it.
inline std::string WithoutControlBytes(std::string_view bytes) {
  std::string kept(bytes);
  kept.resize(RemoveControlBytes(kept.data(), kept.size()));
  return kept;
}

// Shift-JIS (CP932) text as UTF-8, as the PC-98 font shows it: 0x5C is "¥"
// and 0x7E is "‾". Each byte that forms no character becomes "?", so the
// result has one glyph per column of the source (a pair of bytes, one glyph).
std::string ShiftJisToUtf8(std::string_view bytes);

}  // namespace teno
