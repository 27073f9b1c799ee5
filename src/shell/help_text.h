// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/pc98_screen.h"

namespace teno {

// The title row of the screen (Shift-JIS). It fills row 1 exactly, so the
// console's wrap and the CR LF leave the cursor on row 3; the usage and hint
// lines go one row up from there.
inline constexpr std::string_view kTitleBanner =
    " テンキーのみによる片手ライター(テノ)                               Linux 版 1.0\r\n";
static_assert(kTitleBanner.size() == Pc98Screen::kColumns + 2);

// The usage line of the screen (Shift-JIS).
inline constexpr std::string_view kUsageLine =
    " USAGE: TENO [(セーブファイル名) (/{m2～m4}{g1･g2}{z1･Z2}{d6･d8})]\n";

// "--help" or "--version" as the first word: the text to print, in UTF-8
// and without screen codes, so that it reads right in a pipe or a file;
// nothing for any other command line.
std::optional<std::string> InformationAskedFor(const std::vector<std::string>& words);

}  // namespace teno
