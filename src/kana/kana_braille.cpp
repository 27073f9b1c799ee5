// SPDX-License-Identifier: LGPL-2.1-or-later
#include "kana/kana_braille.h"

#include "kana/kana_cells.h"

namespace teno {

// Searches kKanaCells from text back to cells by scanning its rows. KanaCellsAt keeps the longest
// spelling that starts the text; on a tie the earlier row stays, so "?" gives cell 26, not 236.
// DigitCell and ForeignLetterCell take the first matching row.
std::optional<KanaCellsOfText> KanaCellsAt(std::string_view text) {
  std::optional<KanaCellsOfText> best;
  const auto consider = [&](int prefix, int cell, std::string_view written) {
    if (written.empty() || !text.starts_with(written)) return;
    if (!best || written.size() > best->length)
      best = KanaCellsOfText{prefix, cell, written.size()};
  };
  for (const KanaCell& cell : kKanaCells) {
    consider(0, cell.number, cell.kana);
    for (const PrefixedCharacter& entry : cell.after_prefix) {
      // Skips unused slots and kAnyPrefix, which names no cell.
      if (entry.prefix > 0) consider(entry.prefix, cell.number, entry.text);
    }
  }
  return best;
}

int DigitCell(char digit) {
  for (const KanaCell& cell : kKanaCells) {
    // The digit column also holds "." for cell 2, so the range test is needed to refuse it.
    if (cell.digit.size() == 1 && cell.digit[0] == digit && digit >= '0' && digit <= '9') {
      return cell.number;
    }
  }
  return 0;
}

int ForeignLetterCell(char character) {
  if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
  for (const KanaCell& cell : kKanaCells) {
    if (cell.foreign.size() == 1 && cell.foreign[0] == character) return cell.number;
  }
  return 0;
}

}  // namespace teno
