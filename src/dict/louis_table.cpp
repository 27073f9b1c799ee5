// SPDX-License-Identifier: LGPL-2.1-or-later
#include "dict/louis_table.h"

#include <iconv.h>

#include <array>
#include <charconv>

#include "console/shift_jis.h"
#include "core/nabcc_cells.h"

namespace teno {
namespace {

constexpr size_t kMaxCodeCells = 7;  // the longest code the lookup takes

// Kantenji in liblouis numbering: dots 1 and 4 are the top marks (0 in the
// map), and 2 3 7 5 6 8 are the ordinary dots 1 to 6.
constexpr std::array<int, 9> kKantenjiDots = {-1, 0, 1, 2, 0, 4, 5, 3, 6};
constexpr char kFirstCellMark = '1';
constexpr char kLastCellMark = '4';

// A kantenji code marks its first cell and its last one (a one-cell code has
// both marks); rules without them are kana or symbols in ordinary braille,
// whose dots would pass for a kanji code once the marks are dropped.
bool MarksKantenjiCells(const std::vector<std::string_view>& cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    const bool first = cells[i].find(kFirstCellMark) != std::string_view::npos;
    const bool last = cells[i].find(kLastCellMark) != std::string_view::npos;
    if (first != (i == 0) || last != (i + 1 == cells.size())) return false;
  }
  return true;
}

std::vector<std::string_view> CellsOf(std::string_view code) {
  std::vector<std::string_view> cells;
  for (size_t start = 0;;) {
    const size_t end = std::min(code.find('-', start), code.size());
    cells.push_back(code.substr(start, end - start));
    if (end == code.size()) return cells;
    start = end + 1;
  }
}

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
    if (i + 5 >= operand.size() || (operand[i + 1] != 'x' && operand[i + 1] != 'X')) {
      return std::nullopt;
    }
    uint32_t code_point = 0;
    const char* first = operand.data() + i + 2;
    const auto [end, error] = std::from_chars(first, first + 4, code_point, 16);
    if (error != std::errc() || end != first + 4) return std::nullopt;
    AppendUtf8(text, code_point);
    i += 5;
  }
  return text;
}

std::optional<std::string> ShiftJisDoubleByte(std::string_view utf8) {
  iconv_t converter = iconv_open("CP932", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in(utf8);
  std::array<char, 8> out{};
  char* in_bytes = in.data();
  size_t in_left = in.size();
  char* out_bytes = out.data();
  size_t out_left = out.size();
  const size_t result = iconv(converter, &in_bytes, &in_left, &out_bytes, &out_left);
  iconv_close(converter);
  const size_t written = out.size() - out_left;
  if (result == static_cast<size_t>(-1) || in_left != 0 || written != 2 ||
      !IsShiftJisLeadByte(static_cast<unsigned char>(out[0]))) {
    return std::nullopt;
  }
  return std::string(out.data(), 2);
}

std::optional<std::string> LouisTableConverter::CodeOf(std::string_view dots) const {
  const std::vector<std::string_view> cells = CellsOf(dots);
  const bool kantenji = system_ == BrailleSystem::kKantenji;
  if (cells.size() > kMaxCodeCells || (kantenji && !MarksKantenjiCells(cells))) return std::nullopt;
  std::string code;
  for (const std::string_view cell : cells) {
    int dots_of_cell = 0;
    for (char dot : cell) {
      const int number = dot - '0';
      if (number < 1 || number > (kantenji ? 8 : 6)) {
        return std::nullopt;  // "0" is the blank cell, which cannot be typed in a code
      }
      const int six_dot = kantenji ? kKantenjiDots[number] : number;
      if (six_dot > 0) dots_of_cell |= 1 << (six_dot - 1);
    }
    // A cell of top marks alone is no cell once they are dropped.
    if (dots_of_cell == 0) return std::nullopt;
    code += kCharacterOfDots[dots_of_cell];
  }
  return code;
}

std::optional<std::string> LouisTableConverter::AddLine(std::string_view line) {
  const std::vector<std::string_view> fields = Fields(line);
  if (fields.size() >= 2 && fields[0] == "include") return std::string(fields[1]);
  if (fields.size() < 3 || fields[0] != "sign") return std::nullopt;
  const std::optional<std::string> character = DecodeLouisCharacters(fields[1]);
  const std::optional<std::string> kanji =
      character ? ShiftJisDoubleByte(*character) : std::nullopt;
  const std::optional<std::string> code = CodeOf(fields[2]);
  if (!kanji || !code) {
    ++skipped_;
    return std::nullopt;
  }
  if (!codes_.insert(*code).second) {
    notices_.push_back("code " + std::string(fields[2]) + " (" + *code + "): " + *character +
                       " left out, an earlier kanji has it");
    return std::nullopt;
  }
  lines_.push_back({*code, *kanji});
  return std::nullopt;
}

std::string LouisTableConverter::DictionaryFile() const {
  std::string file;
  for (const DictionaryLine& line : lines_) file += line.code + line.kanji + "\r\n";
  return file;
}

size_t LouisTableConverter::LoadedSize() const {
  size_t size = 0;
  for (const DictionaryLine& line : lines_) size += line.code.size() + line.kanji.size() + 1;
  return size;
}

}  // namespace teno
