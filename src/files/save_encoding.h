// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/system.h"
#include "core/user_settings.h"

namespace teno {

// The bytes a save appends for `text` (the pad's Shift-JIS text with LF line
// ends): Shift-JIS with CR LF unless the settings chose UTF-8 or LF. A byte
// that is no Shift-JIS character becomes U+FFFD in UTF-8.
std::string SaveFileBytes(std::string_view text, const UserSettings& settings);

// The encoding of the text already in the file at `path` when it is not
// `chosen`, so a save would mix the two; nullopt when it is the same, the
// file holds only ASCII, or there is no file. The file begins with the
// UTF-8 byte-order mark, or is well-formed UTF-8 with a character beyond
// ASCII: UTF-8; any other byte beyond ASCII: Shift-JIS.
std::optional<TextEncoding> OtherEncodingInFile(const std::string& path, TextEncoding chosen);

}  // namespace teno
