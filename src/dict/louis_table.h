// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace teno {

// The kanji braille systems a liblouis table can hold.
enum class BrailleSystem {
  kSixDotKanji,  // six dots a cell, liblouis numbering
  kKantenji,     // eight dots a cell; the two top dots mark the first and last cell
};

// One line of a kanji dictionary: the code, one NABCC character a cell, and
// the kanji as one Shift-JIS double-byte character.
struct DictionaryLine {
  std::string code;
  std::string kanji;
};

// Turns the "sign" rules of a liblouis kanji table into the lines of a
// kanji dictionary, one table line at a time. Rules this dictionary cannot
// hold are counted, and a code met again is reported and left out.
class LouisTableConverter {
 public:
  explicit LouisTableConverter(BrailleSystem system) : system_(system) {}

  // Takes one line of the table. For an "include" rule the name of the
  // table to read next is returned; its lines go in before the rest.
  std::optional<std::string> AddLine(std::string_view line);

  const std::vector<DictionaryLine>& Lines() const { return lines_; }
  // One text (UTF-8) for every code that was met again.
  const std::vector<std::string>& Notices() const { return notices_; }
  // "sign" rules that are no kanji of Shift-JIS or have no code that can be typed.
  int Skipped() const { return skipped_; }

  // The dictionary file: "code kanji" lines with CR LF ends, in table order.
  std::string DictionaryFile() const;
  // How many characters the dictionary takes once loaded (its line ends
  // counted as one each).
  size_t LoadedSize() const;

 private:
  std::optional<std::string> CodeOf(std::string_view dots) const;

  BrailleSystem system_;
  std::vector<DictionaryLine> lines_;
  std::vector<std::string> notices_;
  std::set<std::string> codes_;
  int skipped_ = 0;
};

// The text of a liblouis character operand: "\xHHHH" escapes and "\\" decoded,
// as UTF-8; nullopt when an escape is malformed.
std::optional<std::string> DecodeLouisCharacters(std::string_view operand);

// One UTF-8 character as Shift-JIS (CP932) when it is a double-byte
// character there; nullopt otherwise.
std::optional<std::string> ShiftJisDoubleByte(std::string_view utf8);

}  // namespace teno
