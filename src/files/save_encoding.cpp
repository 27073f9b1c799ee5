// SPDX-License-Identifier: LGPL-2.1-or-later
#include "files/save_encoding.h"

#include <algorithm>

#include "console/text_encoding.h"

namespace teno {
namespace {

// Turns the pad's text into the bytes a save appends, and tells whether the target file already
// holds the other encoding. Save asks OtherEncodingInFile first and appends the result of
// SaveFileBytes only when the answer is nullopt.
constexpr size_t kExaminedBytes = 1 << 20;                     // of a save file, from its start
constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";  // U+FFFD

// `bytes` without a UTF-8 character cut off at its end.
std::string_view WithoutCutCharacter(std::string_view bytes) {
  // A cut character leaves three bytes at most. For an end of E3 81, 81 is passed over and E3
  // expects 3 bytes but has 2, so both go; E3 81 82 stays whole.
  for (size_t back = 1; back <= std::min<size_t>(3, bytes.size()); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    const size_t expected = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return expected > back ? bytes.substr(0, bytes.size() - back) : bytes;
  }
  return bytes;
}

}  // namespace

std::string SaveFileBytes(std::string_view text, const UserSettings& settings) {
  const std::string encoded =
      settings.Encoding == TextEncoding::kUtf8
          ? ConvertWithSubstitutes(text, kShiftJisCharset, kUtf8Charset, kUtf8Replacement)
                .value_or(std::string(text))
          : std::string(text);
  return settings.SaveLineEnds == LineEnds::kCrLf ? WithCrLf(encoded) : encoded;
}

std::optional<TextEncoding> OtherEncodingInFile(const std::string& path, TextEncoding chosen) {
  TextReader reader;
  // A file that cannot be opened also gives nullopt, so Save goes on and the append reports any
  // failure.
  if (!reader.Open(path)) return std::nullopt;
  std::string head;
  for (int byte = reader.ReadByte(); byte >= 0 && head.size() < kExaminedBytes;
       byte = reader.ReadByte()) {
    head += static_cast<char>(byte);
  }
  const bool ascii = std::all_of(head.begin(), head.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return std::nullopt;
  // Only a head that reached the limit may end inside a character. A shorter one is the whole
  // file, so a broken last character there counts against UTF-8.
  const bool utf8 = head.starts_with(kUtf8ByteOrderMark) ||
                    IsUtf8(head.size() < kExaminedBytes ? head : WithoutCutCharacter(head));
  const TextEncoding found = utf8 ? TextEncoding::kUtf8 : TextEncoding::kShiftJis;
  if (found == chosen) return std::nullopt;
  return found;
}

}  // namespace teno
