// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

namespace teno {

// The rows of the 25-row screen, 1-based.
constexpr int kTitleRow = 1;
constexpr int kNoticeRow = 2;  // the hint line, the ready notice, the search entry
constexpr int kFirstTextRow = 3;
constexpr int kLastTextRow = 23;
constexpr int kStatusRow = 24;
constexpr int kModeRow = 25;

constexpr int kMessageColumn = 45;  // where every message on the status row starts

}  // namespace teno
