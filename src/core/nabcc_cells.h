// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// The North American Braille Computer Code: each of the 64 six-dot cells is
// one ASCII character from 0x20 to 0x5F (the cells of six-dot ASCII braille
// files). Keyed by cell number (dots 1-3-4-5 are cell 1345); 0 is the blank.

#include <array>
#include <span>

#include "core/cell_number.h"

namespace teno {

struct NabccCell {
  int number;
  char character;
};

inline constexpr std::array<NabccCell, 64> kNabccCells = {{
    {0, ' '},     {1, 'A'},     {2, '1'},     {3, '\''},     {4, '@'},     {5, '"'},
    {6, ','},     {12, 'B'},    {13, 'K'},    {14, 'C'},     {15, 'E'},    {16, '*'},
    {23, '2'},    {24, 'I'},    {25, '3'},    {26, '5'},     {34, '/'},    {35, '9'},
    {36, '-'},    {45, '^'},    {46, '.'},    {56, ';'},     {123, 'L'},   {124, 'F'},
    {125, 'H'},   {126, '<'},   {134, 'M'},   {135, 'O'},    {136, 'U'},   {145, 'D'},
    {146, '%'},   {156, ':'},   {234, 'S'},   {235, '6'},    {236, '8'},   {245, 'J'},
    {246, '['},   {256, '4'},   {345, '>'},   {346, '+'},    {356, '0'},   {456, '_'},
    {1234, 'P'},  {1235, 'R'},  {1236, 'V'},  {1245, 'G'},   {1246, '$'},  {1256, '\\'},
    {1345, 'N'},  {1346, 'X'},  {1356, 'Z'},  {1456, '?'},   {2345, 'T'},  {2346, '!'},
    {2356, '7'},  {2456, 'W'},  {3456, '#'},  {12345, 'Q'},  {12346, '&'}, {12356, '('},
    {12456, ']'}, {13456, 'Y'}, {23456, ')'}, {123456, '='},
}};

// The blank, then every other cell once; every character
// of 0x20 to 0x5F once.
constexpr bool IsWholeCode() {
  if (kNabccCells[0].number != 0 || kNabccCells[0].character != ' ') return false;
  std::array<bool, 64> seen{};
  for (const NabccCell& cell : kNabccCells) {
    const int index = cell.character - ' ';
    if (index < 0 || index >= 64 || seen[index]) return false;
    seen[index] = true;
  }
  return AreDistinctCells(std::span(kNabccCells).subspan(1));
}
static_assert(IsWholeCode());

// A cell as a set of dots, bit 0 for dot 1.
constexpr int DotMask(int number) {
  int mask = 0;
  for (; number > 0; number /= 10) mask |= 1 << (number % 10 - 1);
  return mask;
}

constexpr std::array<char, 64> CharactersByDots() {
  std::array<char, 64> characters{};
  for (const NabccCell& cell : kNabccCells) characters[DotMask(cell.number)] = cell.character;
  return characters;
}
// The NABCC character of each set of dots (DotMask).
inline constexpr std::array<char, 64> kCharacterOfDots = CharactersByDots();

}  // namespace teno
