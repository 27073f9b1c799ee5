// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <optional>
#include <string_view>

#include "core/fixed_string.h"
#include "core/state.h"

namespace teno {

constexpr size_t kKanjiKeyCells = 7;
using KanjiKey = FixedString<kKanjiKeyCells + 1>;

// The code of a kanji entry: the dot keys between the "0" separators, one
// NABCC character a cell; empty cells add nothing. nullopt when a cell has
// more than six keys, the code more than seven cells, or no cell at all.
std::optional<KanjiKey> KanjiKeyOf(std::string_view keys);

// The text of the first entry of a loaded dictionary whose code is `key`:
// the entry starts with the key and a double-byte character follows it.
std::optional<std::string_view> FindKanji(std::string_view dict_text, std::string_view key);

// A dictionary entry read from kanji to code: the code that writes the
// kanji at the start of a text, and how many bytes of the text they are.
struct KanjiCode {
  std::string_view code;  // one NABCC character a cell
  size_t length = 0;
};

// The entry of a loaded dictionary whose kanji the text starts with, the
// longest of them; nullopt when none.
std::optional<KanjiCode> FindKanjiCode(std::string_view dict_text, std::string_view text);

// The cell entry in the KeyEntry, looked up in DictText: the kanji go to the
// OutputChunk, remembered for "=", or msg::kNoMatch and the error buzz.
RepeatVerdict LookUpKanji(Teno& t);

}  // namespace teno
