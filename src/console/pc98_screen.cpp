// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/pc98_screen.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

#include "console/shift_jis.h"

namespace teno {
namespace {

constexpr unsigned char kEscape = 0x1B;
constexpr int kTabWidth = 8;         // columns between the console's tab stops
constexpr int kMaxParameter = 9999;  // larger counts move as far as the screen allows

constexpr ScreenCell kBlank{};
constexpr std::array<ScreenCell, Pc98Screen::kColumns> kBlankRow{};
// Cells compare as bytes.
static_assert(std::has_unique_object_representations_v<ScreenCell>);

// Blanks `count` cells in one copy: filled cell by cell, a blank row cost
// more than the rest of a scroll.
void Blank(ScreenCell* cells, size_t count) {
  std::memcpy(cells, kBlankRow.data(), count * sizeof(ScreenCell));
}

// "\x1b[16m" to "\x1b[23m": the PC-98's own order.
constexpr Color kPc98Colors[] = {Color::kBlack, Color::kRed,    Color::kBlue, Color::kMagenta,
                                 Color::kGreen, Color::kYellow, Color::kCyan, Color::kWhite};
// "\x1b[30m" to "\x1b[37m" and "\x1b[40m" to "\x1b[47m": the ANSI order.
constexpr Color kAnsiColors[] = {Color::kBlack, Color::kRed,     Color::kGreen, Color::kYellow,
                                 Color::kBlue,  Color::kMagenta, Color::kCyan,  Color::kWhite};

struct ColorFamily {
  int first;  // parameter of the family's first colour
  const Color* colors;
  bool reverse;
};
// A colour code sets the colour and whether it is drawn in reverse, so
// "\x1b[43mリターン\x1b[21m" ends the reverse video where the yellow goes on.
constexpr ColorFamily kColorFamilies[] = {
    {16, kPc98Colors, false},
    {30, kAnsiColors, false},
    {40, kAnsiColors, true},
};
constexpr int kColorCount = 8;  // in each family, and of the direct write

struct CursorMove {
  unsigned char final_byte;
  int columns;  // per step
  int rows;
};
constexpr CursorMove kCursorMoves[] = {
    {'A', 0, -1},
    {'B', 0, 1},
    {'C', 1, 0},
    {'D', -1, 0},
};

}  // namespace

Pc98Screen::Pc98Screen() {
  for (int row = 0; row < kRows; ++row) order_[row] = static_cast<uint8_t>(row);
}

void Pc98Screen::Write(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (escape_.stage != EscapeSequence::Stage::kNone && ContinueEscape(byte)) continue;
    if (byte == kEscape) {
      EndPendingWrite();
      escape_ = {.stage = EscapeSequence::Stage::kEscape};
      continue;
    }
    // A pair whole in this write goes at once, its lead byte never kept.
    if (write_lead_ == 0 && IsShiftJisLeadByte(byte) && i + 1 < bytes.size() &&
        IsShiftJisTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
      PutPair(byte, static_cast<unsigned char>(bytes[++i]), write_pen_);
      continue;
    }
    Feed(byte, write_pen_, write_lead_, LineFeed::kNewLine);
  }
}

void Pc98Screen::SetTextColor(int color) {
  if (color >= 0 && color < kColorCount) text_color_ = static_cast<Color>(color);
}

void Pc98Screen::DirectWrite(std::string_view bytes) {
  const Pen pen{text_color_, false};
  for (const char signed_byte : bytes) {
    Feed(static_cast<unsigned char>(signed_byte), pen, direct_lead_, LineFeed::kDownOnly);
  }
}

void Pc98Screen::MoveCursor(int column, int row) { SetCursor(column, row); }

void Pc98Screen::ClearWindow() {
  for (auto& row : rows_) {
    for (ScreenCell& cell : row) SetCell(cell, kBlank);
  }
  scrolled_off_count_ = 0;
  SetCursor(1, 1);
}

void Pc98Screen::InsertLine() {
  // The last row's cells come back blank at the cursor row.
  std::rotate(order_.begin() + (row_ - 1), order_.end() - 1, order_.end());
  Blank(RowAt(row_).data(), kColumns);
  ++generation_;
}

void Pc98Screen::DeleteLine() {
  std::rotate(order_.begin() + (row_ - 1), order_.begin() + row_, order_.end());
  Blank(RowAt(kRows).data(), kColumns);
  ++generation_;
}

void Pc98Screen::ScrollRows(int first, int last) {
  first = std::clamp(first, 1, kRows);
  last = std::clamp(last, first, kRows);
  std::rotate(order_.begin() + (first - 1), order_.begin() + first, order_.begin() + last);
  Blank(RowAt(last).data(), kColumns);
  ++generation_;
}

void Pc98Screen::SetCursorVisible(bool visible) {
  EndPendingWrite();
  SetFlag(cursor_visible_, visible);
}

bool Pc98Screen::PlainPen() const {
  return write_pen_.color == Pen{}.color && write_pen_.reverse == Pen{}.reverse;
}

void Pc98Screen::SetPlainPen() {
  EndPendingWrite();
  write_pen_ = {};
}

void Pc98Screen::SetWriteAttribute(int code) {
  EndPendingWrite();
  SetAttribute(code);
}

void Pc98Screen::EraseToLineEnd() {
  EndPendingWrite();
  EraseToEndOfRow();
}

void Pc98Screen::BlankRow(int row) {
  EndPendingWrite();
  Blank(RowAt(std::clamp(row, 1, kRows)).data(), kColumns);
  ++generation_;
}

bool Pc98Screen::RowIsBlank(int row) const {
  return std::memcmp(RowCells(row).data(), kBlankRow.data(), sizeof kBlankRow) == 0;
}

bool Pc98Screen::FunctionKeyRowVisible() const { return function_key_row_visible_; }

const ScreenCell& Pc98Screen::Cell(int column, int row) const {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return kBlank;
  return RowAt(row)[column - 1];
}

std::span<const ScreenCell, Pc98Screen::kColumns> Pc98Screen::RowCells(int row) const {
  return RowAt(std::clamp(row, 1, kRows));
}

std::string Pc98Screen::RowBytes(int row) const {
  if (row < 1 || row > kRows) return "";
  return BytesOf(RowAt(row));
}

std::string Pc98Screen::RowText(int row) const {
  if (row < 1 || row > kRows) return "";
  return TextOf(RowAt(row));
}

std::vector<std::string> Pc98Screen::ScrolledOffText() const {
  std::vector<std::string> rows;
  rows.reserve(scrolled_off_count_);
  for (int i = 0; i < scrolled_off_count_; ++i) {
    rows.push_back(TextOf(scrolled_off_[(scrolled_off_first_ + i) % kScrollbackRows]));
  }
  return rows;
}

std::string Pc98Screen::UsedText() const {
  int last_used = 0;
  for (int row = 1; row <= kRows; ++row) {
    if (!RowBytes(row).empty()) last_used = row;
  }
  std::string text;
  for (const std::string& row : ScrolledOffText()) text += row + "\n";
  for (int row = 1; row <= last_used; ++row) text += RowText(row) + "\n";
  return text;
}

std::string Pc98Screen::BytesOf(const Row& row) {
  std::string bytes;
  for (const ScreenCell& cell : row) bytes += static_cast<char>(cell.byte);
  bytes.erase(bytes.find_last_not_of(' ') + 1);
  return bytes;
}

std::string Pc98Screen::TextOf(const Row& row) {
  const std::string bytes = BytesOf(row);
  // By cell, not by byte stream: a lead byte drawn alone must not pair up
  // with the byte in the next cell.
  std::string text;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t length = row[at].kind == ScreenCell::Kind::kLead ? 2 : 1;
    text += ShiftJisToUtf8(std::string_view(bytes).substr(at, length));
    at += length;
  }
  return text;
}

ScreenCell& Pc98Screen::At(int column, int row) { return RowAt(row)[column - 1]; }

void Pc98Screen::EndPendingWrite() {
  if (write_lead_ != 0) PutSingle(std::exchange(write_lead_, 0), write_pen_);
  if (escape_.stage != EscapeSequence::Stage::kNone) escape_ = {};
}

inline void Pc98Screen::Feed(unsigned char byte, Pen pen, PendingLead& lead, LineFeed line_feed) {
  if (lead != 0) {
    const unsigned char first = std::exchange(lead, 0);
    if (IsShiftJisTrailByte(byte)) {
      PutPair(first, byte, pen);
      return;
    }
    // A lead byte without its trail byte is drawn alone (shown as "?").
    PutSingle(first, pen);
  }
  if (IsShiftJisLeadByte(byte)) {
    lead = byte;
  } else if (IsControlByte(byte)) {
    Control(byte, pen, line_feed);
  } else {
    PutSingle(byte, pen);
  }
}

void Pc98Screen::Control(unsigned char byte, Pen pen, LineFeed line_feed) {
  switch (byte) {
    case '\r':
      SetCursor(1, row_);
      break;
    case '\n':
      if (line_feed == LineFeed::kNewLine) SetCursor(1, row_);
      NextRow();
      break;
    case '\b':
      SetCursor(column_ - 1, row_);
      break;
    case '\t':
      // Expanded to blanks, as DOS writes a tab to the console.
      do {
        PutSingle(' ', pen);
      } while ((column_ - 1) % kTabWidth != 0);
      break;
    default:
      break;  // no glyph for the other control codes
  }
}

bool Pc98Screen::ContinueEscape(unsigned char byte) {
  EscapeSequence& escape = escape_;
  if (escape.stage == EscapeSequence::Stage::kEscape) {
    if (byte == '[') {
      escape.stage = EscapeSequence::Stage::kControl;
      return true;
    }
    // An escape of two bytes: none is used, so it is swallowed.
    escape.stage = EscapeSequence::Stage::kNone;
    return !IsControlByte(byte) && byte < 0x80;
  }
  if (byte >= '0' && byte <= '9') {
    if (escape.count == 0) escape.count = 1;
    int& parameter = escape.parameters[escape.count - 1];
    parameter = std::min(parameter * 10 + (byte - '0'), kMaxParameter);
  } else if (byte == ';') {
    if (escape.count == 0) escape.count = 1;
    if (escape.count == EscapeSequence::kMaxParameters) {
      escape.malformed = true;
    } else {
      ++escape.count;
    }
  } else if (byte >= '<' && byte <= '?') {
    // A private marker is only allowed first, as in "\x1b[>5h".
    if (escape.count != 0 || escape.marker != 0) escape.malformed = true;
    escape.marker = static_cast<char>(byte);
  } else if (byte >= 0x20 && byte <= 0x2F) {
    escape.malformed = true;  // intermediate bytes: no sequence of ours has them
  } else if (byte >= 0x40 && byte <= 0x7E) {
    escape.stage = EscapeSequence::Stage::kNone;
    if (!escape.malformed) RunEscape(byte);
  } else {
    escape.stage = EscapeSequence::Stage::kNone;
    return false;
  }
  return true;
}

void Pc98Screen::RunEscape(unsigned char final_byte) {
  const EscapeSequence& escape = escape_;
  const int first = escape.parameters[0];
  if (escape.marker == '>') {
    // "\x1b[>1h" hides the function-key row, "\x1b[>5h" the cursor; "l" shows them.
    if (escape.count != 1 || (final_byte != 'h' && final_byte != 'l')) return;
    const bool shown = final_byte == 'l';
    if (first == 1) SetFlag(function_key_row_visible_, shown);
    if (first == 5) SetFlag(cursor_visible_, shown);
    return;
  }
  if (escape.marker != 0) return;
  if (final_byte == 'm') {
    // No parameter at all is "\x1b[0m".
    for (int i = 0; i < std::max(escape.count, 1); ++i) SetAttribute(escape.parameters[i]);
    return;
  }
  if (escape.count > 1) return;
  if (final_byte == 'K') {
    if (first == 0) EraseToEndOfRow();
    return;
  }
  const auto* move = std::find_if(std::begin(kCursorMoves), std::end(kCursorMoves),
                                  [&](const CursorMove& m) { return m.final_byte == final_byte; });
  if (move == std::end(kCursorMoves)) return;
  // A count of 0 moves one step, as no count does.
  const int steps = std::max(first, 1);
  SetCursor(column_ + steps * move->columns, row_ + steps * move->rows);
}

void Pc98Screen::SetAttribute(int parameter) {
  if (parameter == 0) {
    write_pen_ = {};
  } else if (parameter == 7) {
    write_pen_.reverse = true;
  }
  for (const ColorFamily& family : kColorFamilies) {
    if (parameter >= family.first && parameter < family.first + kColorCount) {
      write_pen_ = {family.colors[parameter - family.first], family.reverse};
    }
  }
}

// The cursor moves on after every character, which counts as the change:
// the cells themselves are written without counting.
inline void Pc98Screen::PutSingle(unsigned char byte, Pen pen) {
  Row& row = RowAt(row_);
  const int column = column_;
  ReleaseHalves(row, column, 1);
  row[column - 1] = {byte, ScreenCell::Kind::kSingle, pen.color, pen.reverse};
  Advance(1);
}

void Pc98Screen::PutPair(unsigned char lead, unsigned char trail, Pen pen) {
  // A pair is never split over two rows: from column 80 it starts the next.
  if (column_ == kColumns) {
    SetCursor(1, row_);
    NextRow();
  }
  Row& row = RowAt(row_);
  const int column = column_;
  ReleaseHalves(row, column, 2);
  row[column - 1] = {lead, ScreenCell::Kind::kLead, pen.color, pen.reverse};
  row[column] = {trail, ScreenCell::Kind::kTrail, pen.color, pen.reverse};
  Advance(2);
}

// Columns [column, column + width) of `row` are about to be overwritten: a
// double-byte character cut by them loses its other half too, so no half is
// left alone on the screen. A pair never starts at column 80 nor ends at 1.
inline void Pc98Screen::ReleaseHalves(Row& row, int column, int width) {
  const auto blank = [](ScreenCell& cell) {
    cell = {' ', ScreenCell::Kind::kSingle, cell.color, cell.reverse};
  };
  if (row[column - 1].kind == ScreenCell::Kind::kTrail) blank(row[column - 2]);
  const int last = column + width - 1;
  if (last < kColumns && row[last - 1].kind == ScreenCell::Kind::kLead) blank(row[last]);
}

inline void Pc98Screen::SetCell(ScreenCell& cell, const ScreenCell& value) {
  if (cell == value) return;
  cell = value;
  ++generation_;
}

// The cursor wraps at once, as the DOS console does: drawing column 80 puts
// it on column 1 of the next row (scrolling at row 25), so the position
// queries never report column 81.
inline void Pc98Screen::Advance(int columns) {
  if (column_ + columns <= kColumns) {
    column_ += columns;  // a move on the same row, which needs no clamping
    ++generation_;
    return;
  }
  SetCursor(1, row_);
  NextRow();
}

void Pc98Screen::NextRow() {
  if (row_ < kRows) {
    SetCursor(column_, row_ + 1);
    return;
  }
  const int slot = (scrolled_off_first_ + scrolled_off_count_) % kScrollbackRows;
  scrolled_off_[slot] = RowAt(1);
  if (scrolled_off_count_ < kScrollbackRows) {
    ++scrolled_off_count_;
  } else {
    scrolled_off_first_ = (scrolled_off_first_ + 1) % kScrollbackRows;
  }
  std::rotate(order_.begin(), order_.begin() + 1, order_.end());
  Blank(RowAt(kRows).data(), kColumns);
  ++generation_;
}

void Pc98Screen::EraseToEndOfRow() {
  // Most erases find the rest of the row blank already (the status row
  // between messages): one comparison instead of a cell at a time.
  const int count = kColumns - column_ + 1;
  ScreenCell* const from = &At(column_, row_);
  if (std::memcmp(from, kBlankRow.data(), count * sizeof(ScreenCell)) == 0) return;
  ReleaseHalves(RowAt(row_), column_, 1);
  Blank(from, count);
  ++generation_;
}

void Pc98Screen::SetCursor(int column, int row) {
  column = std::clamp(column, 1, kColumns);
  row = std::clamp(row, 1, kRows);
  if (column == column_ && row == row_) return;
  column_ = column;
  row_ = row;
  ++generation_;
}

void Pc98Screen::SetFlag(bool& flag, bool value) {
  if (flag == value) return;
  flag = value;
  ++generation_;
}

}  // namespace teno
