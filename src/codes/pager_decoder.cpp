// SPDX-License-Identifier: LGPL-2.1-or-later
#include "codes/pager_decoder.h"

#include <algorithm>
#include <array>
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

// The character of every code by its number, 0 where there is none (each
// character is a single byte): the grid and the three-digit codes read once,
// at compile time, instead of searched on every cell.
constexpr std::array<char, 1000> kCharacterOfCode = [] {
  std::array<char, 1000> characters{};
  for (const PagerRow& row : kPagerGrid) {
    for (int second_digit = 0; second_digit <= 9; ++second_digit) {
      characters[row.first_digit * 10 + second_digit] =
          row.characters[second_digit == 0 ? 9 : second_digit - 1];
    }
  }
  for (const PagerCode& entry : kThreeDigitCodes) characters[entry.code] = entry.character[0];
  return characters;
}();
static_assert(std::ranges::count(kCharacterOfCode, '\0') == 1000 - 135, "one byte a code");

// `code` is one to three digits (CodeOf).
std::string_view CharacterOf(int code) {
  const char& character = kCharacterOfCode[code];
  return character == '\0' ? std::string_view() : std::string_view(&character, 1);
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
