// SPDX-License-Identifier: LGPL-2.1-or-later
#include "files/save_name_cut.h"

#include <algorithm>

namespace teno {
namespace {

constexpr int kExtensionCharacters = 3;

}  // namespace

size_t SaveNameCutLength(std::string_view name, CharacterWidthRule width) {
  // Neither "/" nor "." can be a later byte of a Shift-JIS or UTF-8
  // character, so both are found byte by byte.
  const size_t slash = name.rfind('/');
  const size_t component = slash == std::string_view::npos ? 0 : slash + 1;
  for (size_t at = component; at < name.size(); at += width(name, at)) {
    if (name[at] != '.') continue;
    size_t end = at + 1;
    int characters = 0;
    while (characters < kExtensionCharacters && end < name.size()) {
      end += width(name, end);
      ++characters;
    }
    if (characters == kExtensionCharacters) return std::min(end, name.size());
  }
  return name.size();
}

}  // namespace teno
