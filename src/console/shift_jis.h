#pragma once

#include <string>
#include <string_view>

namespace teno {

// Shift-JIS (CP932) text as UTF-8, as the PC-98 font shows it: 0x5C is "¥"
// and 0x7E is "‾". Each byte that forms no character becomes "?", so the
// result has one glyph per column of the source (a pair of bytes, one glyph).
std::string ShiftJisToUtf8(std::string_view bytes);

}  // namespace teno
