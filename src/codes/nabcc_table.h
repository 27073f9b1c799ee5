#pragma once

#include <array>
#include <cstdint>

namespace teno {

// A braille cell as a set of dots: bit 0 is dot 1 ... bit 5 is dot 6.
using DotPattern = uint8_t;

constexpr DotPattern DotOf(int dot) { return static_cast<DotPattern>(1u << (dot - 1)); }

// The North American Braille Computer Code: each of the 64 six-dot cells is
// one ASCII character from 0x20 to 0x5F (letters as capitals), indexed here
// by its character.
constexpr std::array<std::array<char, 7>, 64> kNabccCells = {{
    {""},      {"2346"},  {"5"},    {"3456"}, {"1246"}, {"146"},    {"12346"}, {"3"},
    {"12356"}, {"23456"}, {"16"},   {"346"},  {"6"},    {"36"},     {"46"},    {"34"},
    {"356"},   {"2"},     {"23"},   {"25"},   {"256"},  {"26"},     {"235"},   {"2356"},
    {"236"},   {"35"},    {"156"},  {"56"},   {"126"},  {"123456"}, {"345"},   {"1456"},
    {"4"},     {"1"},     {"12"},   {"14"},   {"145"},  {"15"},     {"124"},   {"1245"},
    {"125"},   {"24"},    {"245"},  {"13"},   {"123"},  {"134"},    {"1345"},  {"135"},
    {"1234"},  {"12345"}, {"1235"}, {"234"},  {"2345"}, {"136"},    {"1236"},  {"2456"},
    {"1346"},  {"13456"}, {"1356"}, {"246"},  {"1256"}, {"12456"},  {"45"},    {"456"},
}};

constexpr DotPattern PatternOf(const char* dots) {
  DotPattern pattern = 0;
  for (; *dots != 0; ++dots) pattern |= DotOf(*dots - '0');
  return pattern;
}

// The NABCC character of every dot pattern.
constexpr std::array<char, 64> kNabccByPattern = [] {
  std::array<char, 64> by_pattern{};
  for (size_t i = 0; i < kNabccCells.size(); ++i) {
    by_pattern[PatternOf(kNabccCells[i].data())] = static_cast<char>(0x20 + i);
  }
  return by_pattern;
}();

static_assert(
    [] {
      for (char c : kNabccByPattern) {
        if (c == 0) return false;
      }
      return true;
    }(),
    "every dot pattern has exactly one NABCC character");

constexpr char NabccCharacter(DotPattern pattern) { return kNabccByPattern[pattern & 0x3F]; }

}  // namespace teno
