// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/shift_jis.h"

#include <iconv.h>

#include <cerrno>
#include <cstddef>

namespace teno {
namespace {

// One converter per thread: an iconv descriptor keeps state and may not be shared.
class Cp932Converter {
 public:
  Cp932Converter() : descriptor_(iconv_open("UTF-8", "CP932")) {}
  ~Cp932Converter() {
    if (descriptor_ != kInvalid) iconv_close(descriptor_);
  }
  Cp932Converter(const Cp932Converter&) = delete;
  Cp932Converter& operator=(const Cp932Converter&) = delete;

  // Appends the UTF-8 of one character (one or two bytes); false when the
  // bytes form no character the terminal can show.
  bool Append(std::string_view character, std::string& out) {
    if (descriptor_ == kInvalid) return false;
    char in_buffer[2];
    char out_buffer[8];
    const size_t in_length = character.copy(in_buffer, sizeof in_buffer);
    char* in = in_buffer;
    char* put = out_buffer;
    size_t in_left = in_length;
    size_t out_left = sizeof out_buffer;
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(descriptor_, &in, &in_left, &put, &out_left) == static_cast<size_t>(-1) ||
        in_left != 0) {
      return false;
    }
    const std::string_view utf8(out_buffer, put - out_buffer);
    if (IsPrivateUse(utf8)) return false;
    out.append(utf8);
    return true;
  }

 private:
  static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);

  // The user-defined characters (0xF040-0xF9FC) come out in U+E000-U+F8FF,
  // for which a terminal has no glyph of the PC-98's.
  static bool IsPrivateUse(std::string_view utf8) {
    if (utf8.size() != 3) return false;
    const auto first = static_cast<unsigned char>(utf8[0]);
    const auto second = static_cast<unsigned char>(utf8[1]);
    return first == 0xEE || (first == 0xEF && second < 0xA4);
  }

  iconv_t descriptor_;
};

}  // namespace

std::string ShiftJisToUtf8(std::string_view bytes) {
  thread_local Cp932Converter converter;
  std::string out;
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
    const bool pair = IsShiftJisLeadByte(byte) && at + 1 < bytes.size() &&
                      IsShiftJisTrailByte(static_cast<unsigned char>(bytes[at + 1]));
    const size_t length = pair ? 2 : 1;
    if (!converter.Append(bytes.substr(at, length), out)) out.append(length, '?');
    at += length;
  }
  return out;
}

}  // namespace teno
