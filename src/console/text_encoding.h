// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace teno {

// The two encodings a user may choose for text files.
enum class TextEncoding { kShiftJis, kUtf8 };

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// iconv's names.
inline constexpr const char* kShiftJisCharset = "CP932";
inline constexpr const char* kUtf8Charset = "UTF-8";
// Shown for a character that Shift-JIS has no form for: "〓".
inline constexpr std::string_view kShiftJisSubstitute = "\x81\xAC";

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view bytes);
// The bytes of the UTF-8 character at `at`; 1 for a byte that starts none.
size_t Utf8CharacterWidth(std::string_view text, size_t at);

// `text` from the character set `from` to `to` (iconv names). A character
// that `to` has no form for, and a byte that starts no character of `from`,
// become `substitute`. nullopt when iconv knows neither set.
std::optional<std::string> ConvertWithSubstitutes(std::string_view text, const char* from,
                                                  const char* to, std::string_view substitute);
// The same, but nullopt when any character could not be converted.
std::optional<std::string> ConvertExactly(std::string_view text, const char* from, const char* to);

// UTF-8 text as Shift-JIS, "〓" for what Shift-JIS cannot show.
std::string Utf8ToShiftJis(std::string_view text);

}  // namespace teno
