// SPDX-License-Identifier: LGPL-2.1-or-later
// Writes the CP932 decoding table the screen uses (cp932_table.inc), made
// from the C library's own converter when the program is built: every byte
// alone and every lead and trail byte pair, as the Unicode character it
// stands for, or none. At run time no converter is loaded to draw a screen.
// Usage: teno_cp932_table OUTPUT

#include "console/cp932_table.h"

#include <iconv.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "console/shift_jis.h"

namespace {

using teno::cp932::kFirstTrail;
using teno::cp932::kNone;
using teno::cp932::kTrailSpan;

// The one character the bytes stand for, decoded from the converter's UTF-8.
std::optional<char32_t> Convert(iconv_t converter, std::string_view bytes) {
  char in_buffer[2];
  char out_buffer[8];
  const size_t length = bytes.copy(in_buffer, sizeof in_buffer);
  char* in = in_buffer;
  char* put = out_buffer;
  size_t in_left = length;
  size_t out_left = sizeof out_buffer;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &in, &in_left, &put, &out_left) == static_cast<size_t>(-1) || in_left != 0 ||
      put == out_buffer) {
    return std::nullopt;
  }
  const auto* utf8 = reinterpret_cast<const unsigned char*>(out_buffer);
  const size_t size = static_cast<size_t>(put - out_buffer);
  if (size == 1 && utf8[0] < 0x80) return utf8[0];
  if (size == 2 && (utf8[0] & 0xE0) == 0xC0) return (utf8[0] & 0x1Fu) << 6 | (utf8[1] & 0x3Fu);
  if (size == 3 && (utf8[0] & 0xF0) == 0xE0) {
    return (utf8[0] & 0x0Fu) << 12 | (utf8[1] & 0x3Fu) << 6 | (utf8[2] & 0x3Fu);
  }
  return std::nullopt;  // more than one character, or past the first plane
}

// What the table keeps for the bytes: the user-defined characters come out
// in U+E000-U+F8FF, for which a terminal has no glyph of the PC-98's.
char16_t Entry(iconv_t converter, std::string_view bytes) {
  const std::optional<char32_t> character = Convert(converter, bytes);
  if (!character || (*character >= 0xE000 && *character <= 0xF8FF) || *character == kNone) {
    return kNone;
  }
  return static_cast<char16_t>(*character);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: teno_cp932_table OUTPUT\n");
    return 2;
  }
  const iconv_t converter = iconv_open("UTF-8", "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    std::perror("teno_cp932_table: the C library has no CP932 converter");
    return 1;
  }
  std::string text =
      "// Made by teno_cp932_table from the C library's CP932 converter.\n"
      "inline constexpr char16_t kSingleBytes[256] = {";
  for (int byte = 0; byte < 256; ++byte) {
    text += std::to_string(Entry(converter, std::string(1, static_cast<char>(byte)))) + ",";
  }
  text += "};\ninline constexpr char16_t kPairs[kLeadCount][kTrailSpan] = {";
  for (int lead = 0; lead < 256; ++lead) {
    if (!teno::IsShiftJisLeadByte(static_cast<unsigned char>(lead))) continue;
    text += "{";
    for (int trail = kFirstTrail; trail < kFirstTrail + kTrailSpan; ++trail) {
      const bool closes = teno::IsShiftJisTrailByte(static_cast<unsigned char>(trail));
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      text += std::to_string(closes ? Entry(converter, pair) : kNone) + ",";
    }
    text += "},";
  }
  text += "};\n";
  iconv_close(converter);
  FILE* output = std::fopen(argv[1], "w");
  if (output == nullptr || std::fputs(text.c_str(), output) < 0 || std::fclose(output) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
