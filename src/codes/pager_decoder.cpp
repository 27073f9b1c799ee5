// SPDX-License-Identifier: LGPL-2.1-or-later
#include "codes/pager_decoder.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "codes/pager_codes.h"
#include "feedback/status_line.h"
#include "feedback/tone_cues.h"

namespace teno {
namespace {

constexpr int kSpaceCode = 88;
constexpr size_t kMostDigits = 3;

// The code the digits spell, compared as a digit string: leading zeros go,
// and anything but one to three digits is no code (no overflow, whatever
// was typed).
std::optional<int> CodeOf(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  for (char digit : digits) {
    if (digit < '0' || digit > '9') return std::nullopt;
  }
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.size() > kMostDigits) return std::nullopt;
  int code = 0;
  for (char digit : digits) code = code * 10 + (digit - '0');
  return code;
}

std::string_view CharacterOf(int code) {
  if (code < 100) {
    const int second_digit = code % 10;
    for (const PagerRow& row : kPagerGrid) {
      if (row.first_digit == code / 10) {
        return row.characters.substr(second_digit == 0 ? 9 : second_digit - 1, 1);
      }
    }
  }
  for (const PagerCode& entry : kThreeDigitCodes) {
    if (entry.code == code) return entry.character;
  }
  return {};
}

}  // namespace

RepeatVerdict DecodePagerCode(Teno& t) {
  t.OutputChunk.Clear();
  const std::optional<int> code = CodeOf(t.cell.keys.view());
  const std::string_view character = code ? CharacterOf(*code) : std::string_view();
  if (character.empty()) {
    ErrorBuzz(t);
  } else {
    t.OutputChunk.Assign(character);
    if (*code == kSpaceCode) PlayCue(t, Cue::kSpace);
  }
  return RepeatVerdict::kRemember;
}

}  // namespace teno
