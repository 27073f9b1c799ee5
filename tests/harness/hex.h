// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace teno::testing {

// Bytes as hex pairs ("B6 DE "), so a failed comparison of Shift-JIS text
// shows which byte differs.
inline std::string Hex(std::string_view bytes) {
  std::string text;
  char digits[4];
  for (unsigned char byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02X ", byte);
    text += digits;
  }
  return text;
}

}  // namespace teno::testing
