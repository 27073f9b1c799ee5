// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/braille_text.h"

#include <string>

#include "codes/pager_codes.h"
#include "console/shift_jis.h"
#include "core/nabcc_cells.h"
#include "core/width_conversion.h"
#include "dict/kanji_lookup.h"
#include "kana/kana_braille.h"

namespace teno {
namespace {

// A character with no cells: all six dots and dot 7, which no cell has.
constexpr uint8_t kUnknownDots = 0x7F;
// Cell number of the sign Ascii writes before a capital in the second foreign set. The first set
// marks no capitals: there "Ab" is the letter sign and two letter cells.
constexpr int kEnglishCapitalSign = 6;

// Runs that one sign starts: the sign is written again after a break.
enum class Run { kNone, kDigits, kLetters };

// Small letters are folded to capitals first, so 'a' and 'A' give the same cell. 0 means that the
// table has no cell for the character, and Ascii tests for it.
int NabccCellOf(char character) {
  if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
  for (const NabccCell& cell : kNabccCells) {
    if (cell.character == character) return cell.number;
  }
  return 0;
}

// The pager code of a character: the grid's row and column, or a
// three-digit code; empty when it has none.
std::string PagerCodeOf(char character) {
  for (const PagerRow& row : kPagerGrid) {
    const size_t column = row.characters.find(character);
    if (column != std::string_view::npos) {
      // Columns count from 1 and the tenth is written 0: a character at index 0 of the row with
      // first digit 2 gives "21", one at index 9 gives "20".
      return std::to_string(row.first_digit) + std::to_string((column + 1) % 10);
    }
  }
  for (const PagerCode& code : kThreeDigitCodes) {
    if (code.character[0] == character) return std::to_string(code.code);
  }
  return {};
}

// Turns one line into cells from left to right. The run in progress is its only state besides the
// cells, and it decides whether a sign is due. It keeps a reference to the settings and a view of
// the dictionary, so both must outlive it.
class Writer {
 public:
  Writer(const EntrySettings& settings, std::string_view dict_text)
      : settings_(settings), dict_text_(dict_text) {}

  void Text(std::string_view line) {
    // Piece returns the bytes it used up, which must be at least one or the loop would not end.
    for (size_t i = 0; i < line.size();) i += Piece(line.substr(i));
  }

  BrailleCells Cells() && { return std::move(cells_); }

 private:
  void Cell(int number) { cells_.push_back(DotsOfCell(number)); }

  void InRun(Run run, int sign) {
    // "12" becomes number sign, 1, 2; in "1 2" the space ends the run, so the sign is written
    // again before the 2.
    if (run_ != run) Cell(sign);
    run_ = run;
  }

  // Writes the character at the start of `text`; returns its bytes.
  size_t Piece(std::string_view text) {
    const auto byte = static_cast<unsigned char>(text[0]);
    if (IsShiftJisLeadByte(byte)) {
      // A lead byte that ends the line has no second byte to read, so it counts as one unknown
      // character.
      if (text.size() < 2) return Unknown(1);
      const std::string_view half = HalfWidthForm(text.substr(0, 2));
      if (!half.empty()) {
        // Full-width forms share the half-width path, so a full-width digit continues a run of
        // half-width ones. The half form may be several bytes, but the caller must advance by the
        // two bytes of the original.
        for (size_t i = 0; i < half.size();) i += SingleByte(half.substr(i));
        return 2;
      }
      if (const auto kanji = FindKanjiCode(dict_text_, text)) {
        run_ = Run::kNone;
        for (const char cell : kanji->code) Cell(NabccCellOf(cell));
        return kanji->length;
      }
      return Unknown(2);
    }
    return SingleByte(text);
  }

  size_t SingleByte(std::string_view text) {
    const char character = text[0];
    if (character == ' ') {
      run_ = Run::kNone;
      Cell(0);
      return 1;
    }
    if (static_cast<unsigned char>(character) < 0x80) {
      Ascii(character);
      return 1;
    }
    if (settings_.CellCode == CellCode::kPager) return Pager(character);
    if (const auto kana = KanaCellsAt(text)) {
      run_ = Run::kNone;
      if (kana->prefix != 0) Cell(kana->prefix);
      Cell(kana->cell);
      return kana->length;
    }
    return Unknown(1);
  }

  void Ascii(char character) {
    const EntrySettings& settings = settings_;
    if (settings.CellCode == CellCode::kNabcc) {
      const int cell = NabccCellOf(character);  // no cell: the grave accent, braces, tilde...
      if (cell == 0) {
        Unknown(1);
        return;
      }
      return Cell(cell);
    }
    if (settings.CellCode == CellCode::kPager) {
      Pager(character);
      return;
    }
    const bool digit = character >= '0' && character <= '9';
    if (digit) {
      InRun(Run::kDigits, kNumberSignCell);
      return Cell(DigitCell(character));
    }
    const int letter = ForeignLetterCell(character);
    if (letter == 0) {
      Unknown(1);
      return;
    }
    if (settings.LetterSet == LetterSet::kForeignTwo) {
      // No letter sign in this set, but a letter still ends a run of digits: "1b2" needs the
      // number sign twice.
      run_ = Run::kNone;
      if (character >= 'A' && character <= 'Z') Cell(kEnglishCapitalSign);
    } else {
      InRun(Run::kLetters, kForeignLetterSignCell);
    }
    Cell(letter);
  }

  size_t Pager(char character) {
    const std::string code = PagerCodeOf(character);
    if (code.empty()) return Unknown(1);
    // Cleared before and after, so that each character carries its own number sign and its digits
    // cannot merge with those of its neighbour.
    run_ = Run::kNone;
    InRun(Run::kDigits, kNumberSignCell);
    for (const char digit : code) Cell(DigitCell(digit));
    run_ = Run::kNone;
    return 1;
  }

  size_t Unknown(size_t length) {
    run_ = Run::kNone;
    cells_.push_back(kUnknownDots);
    return length;
  }

  const EntrySettings& settings_;
  std::string_view dict_text_;
  BrailleCells cells_;
  Run run_ = Run::kNone;
};

}  // namespace

uint8_t DotsOfCell(int number) { return static_cast<uint8_t>(DotMask(number)); }

BrailleCells BrailleOfText(const Teno& t, std::string_view line) {
  Writer writer(t.settings, t.dict.DictText.view());
  writer.Text(line);
  return std::move(writer).Cells();
}

BrailleCells BrailleOfReading(std::string_view reading) {
  // Default settings give the kana set whatever code the user has chosen. The object is named
  // because the Writer holds a reference to it.
  const EntrySettings kana_set;
  Writer writer(kana_set, {});
  writer.Text(reading);
  return std::move(writer).Cells();
}

}  // namespace teno
