#include "dict/kanji_lookup.h"

#include <string>

#include "codes/nabcc_cells.h"
#include "console/shift_jis.h"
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
  // Text after the last space is a line without its end: no entry.
  for (size_t end = dict_text.find(kEntryEnd); end != std::string_view::npos;
       end = dict_text.find(kEntryEnd)) {
    const std::string_view entry = dict_text.substr(0, end);
    dict_text.remove_prefix(end + 1);
    if (entry.size() > key.size() && entry.starts_with(key) &&
        IsShiftJisLeadByte(static_cast<unsigned char>(entry[key.size()]))) {
      return entry.substr(key.size());
    }
  }
  return std::nullopt;
}

void LookUpKanji(Teno& t) {
  t.OutputChunk.Clear();
  const std::optional<KanjiKey> key = KanjiKeyOf(t.keys.view());
  const std::optional<std::string_view> kanji =
      key ? FindKanji(t.DictText.view(), key->view()) : std::nullopt;
  if (!kanji) {
    BuzzMessage(t, msg::kNoMatch);
    return;
  }
  // A dictionary is a file like any other: its control bytes never reach
  // the screen.
  std::string value(*kanji);
  value.resize(RemoveControlBytes(value.data(), value.size()));
  t.OutputChunk.AppendCut(value);
  t.LastChunk = t.OutputChunk;
}

}  // namespace teno
