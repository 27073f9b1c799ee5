// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/text_encoding.h"

#include <iconv.h>

#include <cerrno>

#include "console/shift_jis.h"

namespace teno {
namespace {

// One iconv conversion; a failed character is substituted, or ends the
// conversion when `substitute` is absent.
std::optional<std::string> Convert(std::string_view text, const char* from, const char* to,
                                   std::optional<std::string_view> substitute) {
  // iconv_open takes the target charset first. When it knows no such pair, the nullopt returned
  // here leaves nothing to close.
  const iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  char buffer[1024];
  char* in = const_cast<char*>(text.data());
  size_t in_left = text.size();
  bool failed = false;
  // The last round, with no input, flushes a stateful encoding's shift.
  for (bool flushing = false;;) {
    char* out_at = buffer;
    size_t out_left = sizeof buffer;
    const size_t result = flushing ? iconv(converter, nullptr, nullptr, &out_at, &out_left)
                                   : iconv(converter, &in, &in_left, &out_at, &out_left);
    // Taken before the result is looked at, because iconv may have written good characters before
    // it stopped on a full buffer or a bad one.
    out.append(buffer, static_cast<size_t>(out_at - buffer));
    if (result != static_cast<size_t>(-1)) {
      if (flushing) break;
      flushing = true;
      continue;
    }
    // The buffer is full: iconv has already moved `in` and `in_left` on, so the next round resumes
    // there with an empty buffer.
    if (errno == E2BIG) continue;
    // EILSEQ, or EINVAL for a character cut off at the end.
    if (!substitute) {
      failed = true;
      break;
    }
    out.append(*substitute);
    const std::string_view rest(in, in_left);
    const std::string_view source(from);
    // Steps over the whole character, so it gets one substitute: F0 9F 98 80, refused by the
    // target, skips 4 bytes, not 1 with three stray bytes to follow.
    const size_t skip = source == kUtf8Charset       ? Utf8CharacterWidth(rest, 0)
                        : source == kShiftJisCharset ? CharacterWidth(rest, 0)
                                                     : 1;
    in += skip;
    in_left -= skip;
  }
  iconv_close(converter);
  if (failed) return std::nullopt;
  return out;
}

}  // namespace

// `at` must be inside `text`. The width never reaches past the end, and a malformed or cut-off
// sequence counts as 1, so a caller stepping by it always advances.
size_t Utf8CharacterWidth(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t width = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (at + width > text.size()) return 1;
  for (size_t i = 1; i < width; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
  }
  return width;
}

bool IsUtf8(std::string_view bytes) {
  for (size_t at = 0; at < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const size_t width = Utf8CharacterWidth(bytes, at);
    // A high byte of width 1 is a stray continuation byte or a broken sequence.
    if (width == 1 && lead >= 0x80) return false;
    if (width > 1) {
      const auto second = static_cast<unsigned char>(bytes[at + 1]);
      // A longer form than needed: E0 9F BF would give U+07FF, which fits in two bytes.
      const bool overlong = lead == 0xC0 || lead == 0xC1 || (lead == 0xE0 && second < 0xA0) ||
                            (lead == 0xF0 && second < 0x90);
      // ED A0 80 would be U+D800, the first surrogate.
      const bool surrogate = lead == 0xED && second >= 0xA0;
      // F4 90 80 80 would be U+110000, one past the last code point.
      const bool too_large = lead > 0xF4 || (lead == 0xF4 && second >= 0x90);
      if (overlong || surrogate || too_large) return false;
    }
    at += width;
  }
  return true;
}

std::optional<std::string> ConvertWithSubstitutes(std::string_view text, const char* from,
                                                  const char* to, std::string_view substitute) {
  return Convert(text, from, to, substitute);
}

std::optional<std::string> ConvertExactly(std::string_view text, const char* from, const char* to) {
  return Convert(text, from, to, std::nullopt);
}

std::string Utf8ToShiftJis(std::string_view text) {
  // With a substitute given, Convert yields nullopt only when no converter opens; the text then
  // comes back unconverted.
  return ConvertWithSubstitutes(text, kUtf8Charset, kShiftJisCharset, kShiftJisSubstitute)
      .value_or(std::string(text));
}

}  // namespace teno
