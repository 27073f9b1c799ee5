// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace teno {

// The screen's escape sequences that more than one place writes.
namespace sequence {
constexpr std::string_view kHideCursor = "\x1b[>5h";
constexpr std::string_view kShowCursor = "\x1b[>5l";
constexpr std::string_view kClearToLineEnd = "\x1b[0K";
constexpr std::string_view kPlainColours = "\x1b[m";
}  // namespace sequence

// Colours numbered as the coloured direct write numbers them.
enum class Color : uint8_t {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kYellow = 6,
  kWhite = 7,
};

struct ScreenCell {
  enum class Kind : uint8_t { kSingle, kLead, kTrail };
  unsigned char byte = ' ';
  Kind kind = Kind::kSingle;
  Color color = Color::kWhite;
  bool reverse = false;
  bool operator==(const ScreenCell&) const = default;
};

// The PC-98 text console as a pure model: 80 x 25 cells of Shift-JIS bytes,
// a cursor and two flags. It is the one truth about the screen; the terminal
// only draws it. Rows and columns are 1-based, as the console numbers them.
class Pc98Screen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  // Rows kept of what scrolled off the top: a screenful.
  static constexpr int kScrollbackRows = kRows;

  Pc98Screen();

  // The console write: interprets escape sequences, draws in the attribute
  // they set, and takes "\n" as CR LF (text mode). A sequence or a double-byte
  // character cut at the end of one write is finished by the next; sequences
  // it does not know are swallowed.
  void Write(std::string_view bytes);

  // The coloured direct write: no escape sequences, draws in the colour of
  // SetTextColor (0-7), and takes "\n" as a bare line feed.
  void SetTextColor(int color);
  void SetTextColor(Color color) { SetTextColor(static_cast<int>(color)); }
  void DirectWrite(std::string_view bytes);

  void MoveCursor(int column, int row);
  int CursorColumn() const { return column_; }
  int CursorRow() const { return row_; }

  // Blanks every row and puts the cursor at column 1, row 1.
  void ClearWindow();
  // At the cursor row: rows below move down, a blank row is inserted.
  void InsertLine();
  // At the cursor row: the row is removed, rows below move up.
  void DeleteLine();
  // Rows `first` to `last` (1-25) move up one: the first goes, the last comes
  // back blank, the rows outside and the cursor stay. What DeleteLine at
  // `first` and InsertLine at `last` do together, in one move.
  void ScrollRows(int first, int last);

  bool CursorVisible() const { return cursor_visible_; }
  // Shows or hides the cursor as "\x1b[>5l" and "\x1b[>5h" do, without the
  // parsing.
  void SetCursorVisible(bool visible);
  // True when the console write draws plain white, as after "\x1b[m".
  bool PlainPen() const;
  // What "\x1b[m" and "\x1b[0K" do, without the parsing: the status row
  // is cleared on most keys.
  void SetPlainPen();
  // What "\x1b[<code>m" does (one attribute code: a colour, 7 for reverse,
  // 0 for plain), without the parsing.
  void SetWriteAttribute(int code);
  void EraseToLineEnd();
  // What "\x1b[0K" does from column 1 of the row (1-25), without moving the
  // cursor there and back: the status row is cleared on most line ends.
  void BlankRow(int row);
  // True when every cell of the row (1-25) is a plain blank.
  bool RowIsBlank(int row) const;
  bool FunctionKeyRowVisible() const;

  const ScreenCell& Cell(int column, int row) const;
  // The cells of a row (1-25), for a drawer comparing rows.
  std::span<const ScreenCell, kColumns> RowCells(int row) const;
  // The row's bytes, trailing blanks removed.
  std::string RowBytes(int row) const;
  // The row as UTF-8 (0x5C as "¥", 0x7E as "‾"), trailing blanks removed.
  std::string RowText(int row) const;
  // The rows that scrolled off the top since the last ClearWindow, oldest
  // first, as RowText gives them; the last kScrollbackRows of them. The
  // screen has no such memory; a terminal that leaves the text behind does.
  std::vector<std::string> ScrolledOffText() const;
  // What scrolled off, then the rows down to the last one used, as UTF-8
  // lines each ended by "\n": the text a terminal leaves behind at the end.
  std::string UsedText() const;

  // Moves on with every change (once for a character and the cursor move
  // after it), so a drawer can tell whether to draw again.
  uint64_t Generation() const { return generation_; }

 private:
  // The attribute text is drawn in.
  struct Pen {
    Color color = Color::kWhite;
    bool reverse = false;
  };

  using Row = std::array<ScreenCell, kColumns>;

  enum class LineFeed : uint8_t { kNewLine, kDownOnly };

  // Where the console write stands in an escape sequence. It is kept between
  // writes, so a sequence cut at the end of one write is finished by the next.
  struct EscapeSequence {
    static constexpr int kMaxParameters = 8;
    enum class Stage : uint8_t { kNone, kEscape, kControl };
    Stage stage = Stage::kNone;
    char marker = 0;  // the '>' of "\x1b[>5h"
    bool malformed = false;
    int count = 0;  // parameters begun
    std::array<int, kMaxParameters> parameters{};
  };

  // A lead byte waiting for its trail byte; 0 when none. Each write keeps its
  // own, since the program writes double-byte text one byte at a time.
  using PendingLead = unsigned char;

  static std::string BytesOf(const Row& row);
  static std::string TextOf(const Row& row);
  ScreenCell& At(int column, int row);
  // What an escape sequence ends in the console write: a lead byte without
  // its trail byte (drawn alone), a sequence cut short.
  void EndPendingWrite();
  void Feed(unsigned char byte, Pen pen, PendingLead& lead, LineFeed line_feed);
  void Control(unsigned char byte, Pen pen, LineFeed line_feed);
  // False when the byte cannot continue the sequence: it ends it unrun.
  bool ContinueEscape(unsigned char byte);
  void RunEscape(unsigned char final_byte);
  void SetAttribute(int parameter);
  void PutSingle(unsigned char byte, Pen pen);
  void PutPair(unsigned char lead, unsigned char trail, Pen pen);
  void ReleaseHalves(Row& row, int column, int width);
  void SetCell(ScreenCell& cell, const ScreenCell& value);
  void Advance(int columns);
  void NextRow();
  void EraseToEndOfRow();
  void SetCursor(int column, int row);
  void SetFlag(bool& flag, bool value);

  // The row shown at 1-25 is rows_[order_[row - 1]]: a scroll or an inserted
  // or deleted line moves 25 numbers, not the rows' cells.
  Row& RowAt(int row) { return rows_[order_[row - 1]]; }
  const Row& RowAt(int row) const { return rows_[order_[row - 1]]; }

  std::array<Row, kRows> rows_;
  std::array<uint8_t, kRows> order_;
  // A ring: the oldest row kept is at scrolled_off_first_.
  std::array<Row, kScrollbackRows> scrolled_off_;
  int scrolled_off_first_ = 0;
  int scrolled_off_count_ = 0;
  int column_ = 1;
  int row_ = 1;
  bool cursor_visible_ = true;
  bool function_key_row_visible_ = true;
  Color text_color_ = Color::kWhite;  // of the direct write
  Pen write_pen_;                     // of the console write, set by escape sequences
  EscapeSequence escape_;
  PendingLead write_lead_ = 0;
  PendingLead direct_lead_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace teno
