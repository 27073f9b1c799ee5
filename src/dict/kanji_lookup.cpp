// SPDX-License-Identifier: LGPL-2.1-or-later
#include "dict/kanji_lookup.h"

#include <string>

#include "console/shift_jis.h"
#include "core/nabcc_cells.h"
#include "feedback/status_line.h"

namespace teno {
namespace {

constexpr size_t kCellKeys = 6;
constexpr char kSeparator = '0';
constexpr char kEntryEnd = ' ';

}  // namespace

std::optional<KanjiKey> KanjiKeyOf(std::string_view keys) {
  KanjiKey key;
  int cell = 0;  // its dots, as DotMask
  size_t cell_keys = 0;
  for (size_t i = 0; i <= keys.size(); ++i) {
    if (i == keys.size() || keys[i] == kSeparator) {
      if (cell_keys > 0 && !key.Append(kCharacterOfDots[cell])) return std::nullopt;
      cell = 0;
      cell_keys = 0;
      continue;
    }
    const int dot = keys[i] - '0';
    if (dot < 1 || dot > 6 || ++cell_keys > kCellKeys) return std::nullopt;
    cell |= 1 << (dot - 1);
  }
  if (key.empty()) return std::nullopt;
  return key;
}

std::optional<std::string_view> FindKanji(std::string_view dict_text, std::string_view key) {
  if (key.empty()) return std::nullopt;
  // Every place the key stands, in order; codes and kanji hold no space, so
  // a space before it (or the start) means the key starts an entry.
  for (size_t at = dict_text.find(key); at != std::string_view::npos;
       at = dict_text.find(key, at + 1)) {
    const size_t after = at + key.size();
    if ((at > 0 && dict_text[at - 1] != kEntryEnd) || after >= dict_text.size() ||
        !IsShiftJisLeadByte(static_cast<unsigned char>(dict_text[after]))) {
      continue;
    }
    // Text after the last space is a line without its end: no entry.
    const size_t end = dict_text.find(kEntryEnd, after);
    if (end == std::string_view::npos) break;
    return dict_text.substr(after, end - after);
  }
  return std::nullopt;
}

std::optional<KanjiCode> FindKanjiCode(std::string_view dict_text, std::string_view text) {
  std::optional<KanjiCode> best;
  size_t start = 0;
  for (size_t end = dict_text.find(kEntryEnd); end != std::string_view::npos;
       start = end + 1, end = dict_text.find(kEntryEnd, start)) {
    const std::string_view entry = dict_text.substr(start, end - start);
    size_t split = 0;
    while (split < entry.size() && !IsShiftJisLeadByte(static_cast<unsigned char>(entry[split]))) {
      ++split;
    }
    const std::string_view kanji = entry.substr(split);
    if (split == 0 || kanji.empty() || !text.starts_with(kanji)) continue;
    if (!best || kanji.size() > best->length)
      best = KanjiCode{entry.substr(0, split), kanji.size()};
  }
  return best;
}

RepeatVerdict LookUpKanji(Teno& t) {
  t.OutputChunk.Clear();
  const std::optional<KanjiKey> key = KanjiKeyOf(t.cell.keys.view());
  const std::optional<std::string_view> kanji =
      key ? FindKanji(t.dict.DictText.view(), key->view()) : std::nullopt;
  if (kanji) {
    // A dictionary is a file like any other: its control bytes never reach
    // the screen.
    t.OutputChunk.AppendCut(WithoutControlBytes(*kanji));
  }
  // An entry left with no whole character writes nothing and would end the
  // turn without a sound: it is no entry.
  if (t.OutputChunk.empty()) {
    BuzzMessage(t, msg::kNoMatch);
    return RepeatVerdict::kLeave;
  }
  return RepeatVerdict::kRemember;
}

}  // namespace teno
