// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

namespace teno::cp932 {

// The shape of the decoding table (made when the program is built, from
// the C library's converter): one entry for each byte alone, and one for
// each lead byte and byte after it, a trail byte or not.
inline constexpr char16_t kNone = 0xFFFF;  // the bytes stand for no character shown
inline constexpr int kFirstTrail = 0x40;
inline constexpr int kTrailSpan = 0xFC - kFirstTrail + 1;
inline constexpr int kLowLeads = 0x9F - 0x81 + 1;  // 0x81-0x9F, then 0xE0-0xFC
inline constexpr int kLeadCount = kLowLeads + (0xFC - 0xE0 + 1);

constexpr int LeadIndex(unsigned char lead) {
  return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + kLowLeads;
}

}  // namespace teno::cp932
