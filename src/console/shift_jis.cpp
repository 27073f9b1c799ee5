// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/shift_jis.h"

#include "console/cp932_table.h"

namespace teno {
namespace cp932 {
#include "cp932_table.inc"
}  // namespace cp932
namespace {

// Three bytes are enough for any char16_t: U+3042 takes the last branch and becomes E3 81 82.
void AppendUtf8(char16_t character, std::string& out) {
  if (character < 0x80) {
    out += static_cast<char>(character);
  } else if (character < 0x800) {
    out += static_cast<char>(0xC0 | character >> 6);
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | character >> 12);
    out += static_cast<char>(0x80 | (character >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  }
}

}  // namespace

std::string ShiftJisToUtf8(std::string_view bytes) {
  std::string out;
  // A pair's three bytes fit this estimate; half-width katakana, one byte in and three out, can
  // outgrow it, and the string then reallocates.
  out.reserve(bytes.size() * 3 / 2);
  size_t at = 0;
  while (at < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    // The PC-98 font draws these two ASCII codes as the yen sign and the overline.
    if (byte == 0x5C || byte == 0x7E) {
      out += byte == 0x5C ? "\xC2\xA5" : "\xE2\x80\xBE";
      ++at;
      continue;
    }
    // The length test comes before the trail byte is read, so a lead byte at the very end is
    // looked up as a single byte.
    const bool pair = IsShiftJisLeadByte(byte) && at + 1 < bytes.size() &&
                      IsShiftJisTrailByte(static_cast<unsigned char>(bytes[at + 1]));
    const size_t length = pair ? 2 : 1;
    const char16_t character =
        pair ? cp932::kPairs[cp932::LeadIndex(byte)]
                            [static_cast<unsigned char>(bytes[at + 1]) - cp932::kFirstTrail]
             : cp932::kSingleBytes[byte];
    if (character == cp932::kNone) {
      // A pair without a character gives two question marks, one for each column.
      out.append(length, '?');
    } else {
      AppendUtf8(character, out);
    }
    // Stepping over both bytes keeps a trail byte of 0x5C from being read as a yen sign.
    at += length;
  }
  return out;
}

}  // namespace teno
