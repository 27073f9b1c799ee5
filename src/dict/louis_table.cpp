// SPDX-License-Identifier: LGPL-2.1-or-later
#include "dict/louis_table.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <span>

#include "console/shift_jis.h"
#include "core/nabcc_cells.h"

namespace teno {
namespace {

// Has to agree with kKanjiKeyCells in kanji_lookup.h: KanjiKeyOf gives no key for a longer entry,
// so a longer code in the dictionary could never be typed.
constexpr size_t kMaxCodeCells = 7;  // the longest code the lookup takes
constexpr std::string_view kBlankCell = "0";

// Kantenji in liblouis numbering: dots 1 and 4 are the top marks (0 in the
// map), and 2 3 7 5 6 8 are the ordinary dots 1 to 6.
constexpr std::array<int, 9> kKantenjiDots = {-1, 0, 1, 2, 0, 4, 5, 3, 6};
constexpr char kFirstCellMark = '1';
constexpr char kLastCellMark = '4';

// Indexed by the value of LeftOutReason, so the texts stand in the order of its enumerators.
constexpr std::array<std::string_view, 9> kReasonTexts = {
    "its \\x escape is malformed",
    "no double-byte character of Shift-JIS",
    "a dot that this braille system does not have",
    "a blank cell between cells, which a typed code cannot hold",
    "blank cells and nothing else",
    "more cells than the 7 of a typed code",
    "no kanji marks: ordinary braille, not a kan-tenji code",
    "a cell of top marks alone",
    "its code is taken",
};
// Compares the count alone, not the order, and counts up to kCodeTaken: a new reason goes before
// that one, with its text at the same place.
static_assert(kReasonTexts.size() == static_cast<size_t>(LeftOutReason::kCodeTaken) + 1);

// A kantenji code marks its first cell and its last one (a one-cell code has
// both marks); rules without them are kana or symbols in ordinary braille,
// whose dots would pass for a kanji code once the marks are dropped.
bool MarksKantenjiCells(std::span<const std::string_view> cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    const bool first = cells[i].find(kFirstCellMark) != std::string_view::npos;
    const bool last = cells[i].find(kLastCellMark) != std::string_view::npos;
    // Both marks are tested in each cell, so a mark in the wrong cell refuses the code as surely
    // as a missing one. "12-4" passes; "12-14" fails at its second cell, which carries a
    // first-cell mark.
    if (first != (i == 0) || last != (i + 1 == cells.size())) return false;
  }
  return true;
}

// The cells are views into `code`. There is at least one, and a doubled or trailing "-" gives an
// empty cell, which CodeOf refuses: "12-" is "12" and "".
std::vector<std::string_view> CellsOf(std::string_view code) {
  std::vector<std::string_view> cells;
  for (size_t start = 0;;) {
    const size_t end = std::min(code.find('-', start), code.size());
    cells.push_back(code.substr(start, end - start));
    if (end == code.size()) return cells;
    start = end + 1;
  }
}

// A carriage return counts as a blank, so the last field of a line with a CR LF end doesn't carry
// it along. The fields are views into `line`.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

// U+2014 takes the third branch: 0x2014 >> 12 is 2, giving E2, then 80 and 94 carry the lower
// twelve bits.
void AppendUtf8(std::string& out, uint32_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// Exactly one UTF-8 encoded code point.
bool IsOneCharacter(std::string_view utf8) {
  if (utf8.empty()) return false;
  const auto lead = static_cast<unsigned char>(utf8[0]);
  // The lead byte tells how long the character must be, and the whole text must have that length.
  // A continuation byte in front gives 0, which no text that gets here matches; two kanji are 6
  // bytes against a length of 3.
  const size_t length = lead < 0x80    ? 1
                        : lead >= 0xF0 ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC2 ? 2
                                       : 0;
  return length == utf8.size();
}

std::optional<int> LineNumber(std::string_view text) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The number must fill the whole field: "12a" stops early, a value too large for int sets the
  // error, and zero or a negative is no line.
  if (error != std::errc() || end != text.data() + text.size() || number < 1) return std::nullopt;
  return number;
}

bool HasEscape(std::string_view operand) {
  return operand.find("\\x") != std::string_view::npos ||
         operand.find("\\X") != std::string_view::npos;
}

// The code a rule's dots make, or why they make none.
struct CodeOfDots {
  // Means something only while `refused` is empty.
  std::string code;
  bool blank_edged = false;  // blank cells at its ends were dropped
  std::optional<LeftOutReason> refused;
};

// Braille puts blank cells around some symbols. The lookup cannot type them
// (a 0 key typed first is the space, a 0 key after a cell adds nothing), and
// a dictionary file cannot hold them (its spaces are dropped), so blank cells
// at the ends of a code go; the cells between them are what the user types.
CodeOfDots CodeOf(std::string_view dots, BrailleSystem system) {
  // Must outlive `cells`, which is a window on this vector that the trimming narrows without
  // copying.
  const std::vector<std::string_view> all_cells = CellsOf(dots);
  std::span<const std::string_view> cells(all_cells);
  while (!cells.empty() && cells.front() == kBlankCell) cells = cells.subspan(1);
  while (!cells.empty() && cells.back() == kBlankCell) cells = cells.first(cells.size() - 1);
  CodeOfDots result;
  result.blank_edged = cells.size() != all_cells.size();
  const bool kantenji = system == BrailleSystem::kKantenji;
  const auto refuse = [&](LeftOutReason reason) {
    result.refused = reason;
    return result;
  };
  if (cells.empty()) return refuse(LeftOutReason::kBlankOnly);
  // The masks are collected first and turned into characters only after the later checks, so that
  // an unmarked code is reported as such even with a cell of top marks: "1-2" is kUnmarked, not
  // kMarksOnly.
  std::vector<int> dots_of_cells;
  for (const std::string_view cell : cells) {
    if (cell == kBlankCell) return refuse(LeftOutReason::kBlankInside);
    int dots_of_cell = 0;
    for (const char dot : cell) {
      const int number = dot - '0';
      // Comes before the map is indexed, and also catches characters that are no digits.
      if (number < 1 || number > (kantenji ? 8 : 6)) return refuse(LeftOutReason::kNoSuchDot);
      const int six_dot = kantenji ? kKantenjiDots[number] : number;
      // Dot n is bit n - 1, as in KanjiKeyOf. The kantenji cell "1237" drops its 1, and 2, 3 and 7
      // become dots 1, 2 and 3: mask 7, the same as "123" in six-dot braille.
      if (six_dot > 0) dots_of_cell |= 1 << (six_dot - 1);
    }
    // The loop over the dots has nothing to refuse in an empty cell, so it is caught here.
    if (cell.empty()) return refuse(LeftOutReason::kNoSuchDot);
    dots_of_cells.push_back(dots_of_cell);
  }
  if (cells.size() > kMaxCodeCells) return refuse(LeftOutReason::kTooLong);
  if (kantenji && !MarksKantenjiCells(cells)) return refuse(LeftOutReason::kUnmarked);
  for (const int dots_of_cell : dots_of_cells) {
    // A cell of top marks alone is no cell once they are dropped.
    if (dots_of_cell == 0) return refuse(LeftOutReason::kMarksOnly);
    // The table KanjiKeyOf uses for typed cells, so the stored code and the typed key compare
    // equal byte for byte.
    result.code += kCharacterOfDots[dots_of_cell];
  }
  return result;
}

}  // namespace

std::optional<std::string> DecodeLouisCharacters(std::string_view operand) {
  std::string text;
  for (size_t i = 0; i < operand.size(); ++i) {
    if (operand[i] != '\\') {
      text += operand[i];
      continue;
    }
    if (i + 1 < operand.size() && operand[i + 1] == '\\') {
      text += '\\';
      ++i;
      continue;
    }
    // An escape takes six characters, the backslash, the x and four digits, so the fifth after the
    // backslash must exist. Testing the length first keeps the reads inside the operand. Other
    // backslash escapes are refused here too.
    if (i + 5 >= operand.size() || (operand[i + 1] != 'x' && operand[i + 1] != 'X')) {
      return std::nullopt;
    }
    uint32_t code_point = 0;
    const char* first = operand.data() + i + 2;
    const auto [end, error] = std::from_chars(first, first + 4, code_point, 16);
    // Conversion stops at the first character that is no hex digit, so fewer than four digits show
    // as an early end.
    if (error != std::errc() || end != first + 4) return std::nullopt;
    AppendUtf8(text, code_point);
    // With the loop's own step this passes all six characters.
    i += 5;
  }
  return text;
}

std::optional<std::string> ShiftJisDoubleByte(std::string_view utf8) {
  iconv_t converter = iconv_open("CP932", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // iconv wants a pointer to writable input, hence the copy.
  std::string in(utf8);
  std::array<char, 8> out{};
  char* in_bytes = in.data();
  size_t in_left = in.size();
  char* out_bytes = out.data();
  size_t out_left = out.size();
  const size_t result = iconv(converter, &in_bytes, &in_left, &out_bytes, &out_left);
  iconv_close(converter);
  const size_t written = out.size() - out_left;
  // Two bytes alone could be two single-byte characters, such as "ab", so the first must be a lead
  // byte. FindKanji needs the same: it recognises the end of a code by the lead byte after it. Two
  // kanji come to 4 bytes and are refused.
  if (result == static_cast<size_t>(-1) || in_left != 0 || written != 2 ||
      !IsShiftJisLeadByte(static_cast<unsigned char>(out[0]))) {
    return std::nullopt;
  }
  return std::string(out.data(), 2);
}

std::string_view ReasonText(LeftOutReason reason) {
  return kReasonTexts[static_cast<size_t>(reason)];
}

CorrectionsFile ParseCorrections(std::string_view text) {
  CorrectionsFile file;
  int number = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::vector<std::string_view> fields = Fields(text.substr(start, end - start));
    start = end + 1;
    // Blank and comment lines count as well, so the number in an error is the line's place in the
    // file.
    ++number;
    if (fields.empty() || fields[0].starts_with('#')) continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    // Too few fields and a bad line number both end in the message below. Fields after the fifth
    // are the note and are not read.
    const std::optional<int> line = fields.size() >= 5 ? LineNumber(fields[1]) : std::nullopt;
    if (!line) {
      // The corrections read before the bad line stay in the result, so a caller has to look at
      // `error` before using them.
      file.error = where +
                   "a correction is the table, the line, the escape, the dots and the "
                   "character meant";
      return file;
    }
    if (!IsOneCharacter(fields[4])) {
      file.error = where + "\"" + std::string(fields[4]) + "\" is not one character";
      return file;
    }
    file.corrections.push_back({std::string(fields[0]), *line, std::string(fields[2]),
                                std::string(fields[3]), std::string(fields[4])});
  }
  return file;
}

LouisTableConverter::RuleCharacter LouisTableConverter::CharacterOf(
    const std::vector<std::string_view>& fields, const RuleSource& source) {
  const std::string_view operand = fields[1];
  const std::optional<std::string> decoded = DecodeLouisCharacters(operand);
  // An operand without an escape is the character itself: neither corrections nor the comment
  // check apply to it.
  if (!HasEscape(operand)) return {decoded};
  // The first match wins. A duplicate further on is never marked as used, so UnusedCorrections
  // lists it.
  const auto correction = std::find_if(corrections_.begin(), corrections_.end(), [&](auto& c) {
    return c.table == source.table && c.line == source.line && c.escape == operand &&
           c.dots == fields[2];
  });
  const bool corrected = correction != corrections_.end();
  // The comment after the dots names the character when it is one.
  const std::string_view named = fields.size() > 3 ? fields[3] : "";
  // IsOneCharacter also rules out an empty comment, so it has to come before named[0] is read. A
  // single ASCII character is not taken as the kanji's name.
  if (decoded && IsOneCharacter(named) && static_cast<unsigned char>(named[0]) >= 0x80 &&
      named != *decoded) {
    disagreements_.push_back({source, std::string(operand), std::string(fields[2]), *decoded,
                              std::string(named), corrected});
  }
  if (!corrected) return {decoded};
  correction_used_[correction - corrections_.begin()] = true;
  // The pointer stays good because corrections_ is never resized and the converter can't be
  // copied. A malformed escape can be corrected too; `written` is then the operand as it stands.
  applied_.push_back({source, &*correction, decoded.value_or(std::string(operand))});
  return {correction->meant, true};
}

std::optional<std::string> LouisTableConverter::AddLine(std::string_view line,
                                                        const RuleSource& source) {
  // Noted for every line, whatever its rule, as UnusedCorrections speaks only of tables that were
  // read.
  tables_read_.insert(source.table);
  const std::vector<std::string_view> fields = Fields(line);
  if (fields.size() >= 2 && fields[0] == "include") return std::string(fields[1]);
  // Other rules are passed over without a note; left_out_ holds "sign" rules alone.
  if (fields.size() < 3 || fields[0] != "sign") return std::nullopt;
  const std::string dots(fields[2]);
  const RuleCharacter character = CharacterOf(fields, source);
  const auto leave_out = [&](LeftOutReason reason) {
    left_out_.push_back({source, character.text.value_or(std::string(fields[1])), dots, reason});
    return std::nullopt;
  };
  if (!character.text) return leave_out(LeftOutReason::kBadEscape);
  const std::optional<std::string> kanji = ShiftJisDoubleByte(*character.text);
  // The character is judged before the dots, so a rule with both at fault is listed under the
  // character's reason.
  if (!kanji) return leave_out(LeftOutReason::kNotShiftJis);
  const CodeOfDots code = CodeOf(dots, system_);
  if (code.refused) return leave_out(*code.refused);
  const Candidate candidate{source, *character.text, *kanji, code.code, dots};
  // What the table says as written keeps its code: a mended rule never
  // takes one away from it (a corrected ⊆ from 聞, ＋ from a code of its own).
  if (character.corrected || code.blank_edged) {
    mended_.push_back(candidate);
  } else {
    Place(candidate);
  }
  return std::nullopt;
}

void LouisTableConverter::Place(const Candidate& candidate) {
  // emplace leaves an existing code alone, so the first kanji keeps it. The size of lines_ is the
  // index the new line gets below; on a clash at->second is the index of the line that holds the
  // code, and stays right since lines are only added.
  const auto [at, added] = line_of_code_.emplace(candidate.code, lines_.size());
  if (!added) {
    left_out_.push_back({candidate.source, candidate.character, candidate.dots,
                         LeftOutReason::kCodeTaken, at->second});
    return;
  }
  lines_.push_back({candidate.code, candidate.kanji, candidate.character, candidate.source});
}

void LouisTableConverter::Finish() {
  // In the order they were read, so between two mended rules with one code the earlier gets it.
  for (const Candidate& candidate : mended_) Place(candidate);
  mended_.clear();
}

std::vector<const Correction*> LouisTableConverter::UnusedCorrections() const {
  std::vector<const Correction*> unused;
  for (size_t i = 0; i < corrections_.size(); ++i) {
    if (!correction_used_[i] && tables_read_.contains(corrections_[i].table)) {
      unused.push_back(&corrections_[i]);
    }
  }
  return unused;
}

std::string LouisTableConverter::DictionaryFile() const {
  std::string file;
  // No space between code and kanji, as FindKanji expects the lead byte right behind the key. The
  // last line needs its end too: the lookups ignore text with no space after it.
  for (const DictionaryLine& line : lines_) file += line.code + line.kanji + "\r\n";
  return file;
}

size_t LouisTableConverter::LoadedSize() const {
  size_t size = 0;
  // The 1 is the space LoadDictionary stores for a line end: a two-cell code with its kanji takes
  // 5 characters loaded, against 6 bytes in the file. The sum can be held against kDictTextLimit.
  for (const DictionaryLine& line : lines_) size += line.code.size() + line.kanji.size() + 1;
  return size;
}

}  // namespace teno
