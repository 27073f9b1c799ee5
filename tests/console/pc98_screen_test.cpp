// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/pc98_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace teno {
namespace {

// Narrow literals are Shift-JIS here, so rows are compared as the bytes the
// console holds; RowText has its own test for the UTF-8.
struct WriteCase {
  const char* name;
  // Each string goes to the same screen by its own Write call, so a case can cut a pair or a
  // sequence between two calls and check that the first half is remembered.
  std::vector<std::string> writes;  // console writes, in order
  // Trailing blanks don't appear here: RowBytes ends at the last non-blank cell, so a wholly blank
  // row compares equal to "".
  std::map<int, std::string> rows;  // every row not listed stays blank
  // Between 1 and 80. Filling column 80 wraps at once, so the cases expect column 1 of the next
  // row and never 81.
  int column;                       // cursor afterwards
  int row;
};

// Goes through all the rows and not just the listed ones, so a byte drawn in the wrong row fails
// even when the expected rows are right.
void ExpectScreen(const Pc98Screen& screen, const std::map<int, std::string>& rows, int column,
                  int row) {
  for (int r = 1; r <= Pc98Screen::kRows; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    const auto expected = rows.find(r);
    // The iterator is dereferenced only when the row was found; the end iterator stands for a
    // blank row.
    EXPECT_EQ(screen.RowBytes(r), expected == rows.end() ? "" : expected->second);
  }
  EXPECT_EQ(screen.CursorColumn(), column);
  EXPECT_EQ(screen.CursorRow(), row);
}

// Leaves one free column on the row, which is too narrow for the two-column character written
// after it.
const std::string k79 = std::string(79, 'a');
// Fills a row exactly, so the cursor has already wrapped before the next byte comes.
const std::string k80 = std::string(80, 'b');

// Some results need tracing. In "ab\tc" the tab starts at column 3 and fills up to column 8, so c
// lands in column 9 and the cursor ends at 10. In "pair over two halves" the cursor goes from
// column 5 back to 2; the new pair covers columns 2 and 3, which cuts both old pairs, and their
// other halves in columns 1 and 4 turn blank.
TEST(Pc98ScreenWrite, DrawsTheByteStream) {
  // The status line cases move from row 1 down 23 to row 24 and from column 1 right 44 to column
  // 45. Going back 32 gives column 13, hence the 12 blanks in front; the 64 bytes of text then
  // leave the cursor at 77.
  const WriteCase cases[] = {
      {"plain text", {"abc"}, {{1, "abc"}}, 4, 1},
      {"LF is CR LF", {"ab\ncd"}, {{1, "ab"}, {2, "cd"}}, 3, 2},
      {"CR returns to column 1", {"abc\rX"}, {{1, "Xbc"}}, 2, 1},
      {"BS moves back without erasing", {"abc\b\bX"}, {{1, "aXc"}}, 3, 1},
      {"BS stops at column 1", {"\b\bX"}, {{1, "X"}}, 2, 1},
      {"tab fills to the next stop of 8", {"ab\tc"}, {{1, "ab      c"}}, 10, 1},
      {"tabs before a heading", {"\t\t\t\tテノ"}, {{1, std::string(32, ' ') + "テノ"}}, 37, 1},
      {"other control codes are not drawn",
       {"a\x07\x01\x7F"
        "b"},
       {{1, "ab"}},
       3,
       1},
      {"double-byte text", {"漢字かな"}, {{1, "漢字かな"}}, 9, 1},
      {"half-width katakana are single bytes", {"\xB6\xC5"}, {{1, "\xB6\xC5"}}, 3, 1},
      {"pair split over two writes", {"a\x8A", "\xBF"}, {{1, "a漢"}}, 4, 1},
      {"lead byte waits for its trail", {"a\x8A"}, {{1, "a"}}, 2, 1},
      {"lead byte without trail is drawn alone", {"a\x8A\r"}, {{1, "a\x8A"}}, 1, 1},
      {"pair that would start in column 80 goes to the next row",
       {k79 + "字"},
       {{1, k79}, {2, "字"}},
       3,
       2},
      {"pair ending in column 80 wraps the cursor at once",
       {std::string(78, 'a') + "字"},
       {{1, std::string(78, 'a') + "字"}},
       1,
       2},
      {"a line that wraps", {k80 + "cdefg"}, {{1, k80}, {2, "cdefg"}}, 6, 2},
      {"column 80 filled: cursor already on the next row", {k80}, {{1, k80}}, 1, 2},
      {"LF on row 25 scrolls the whole screen",
       {"top\nsecond\x1b[23B\rbottom\nx"},
       {{1, "second"}, {24, "bottom"}, {25, "x"}},
       2,
       25},
      {"wrap on row 25 scrolls", {"top\x1b[24B\r" + k80 + "c"}, {{24, k80}, {25, "c"}}, 2, 25},
      {"cursor moves by n",
       {"\x1b[3B\x1b[10CX\x1b[2A\x1b[4DY"},
       {{2, "       Y"}, {4, "          X"}},
       9,
       2},
      {"cursor moves clamp to the screen",
       {"\x1b[99A\x1b[99DX\x1b[200C\x1b[99B"},
       {{1, "X"}},
       80,
       25},
      {"count 0 or none moves one step",
       {"abc\x1b[0D\x1b[DX\x1b[0CY\x1b[CZ"},
       {{1, "aXcY Z"}},
       7,
       1},
      {"erase to the end of the row", {"abcdef\x1b[4D\x1b[0K"}, {{1, "ab"}}, 3, 1},
      {"erase with no count", {"abcdef\x1b[4D\x1b[K"}, {{1, "ab"}}, 3, 1},
      {"erase from the second half of a double-byte character",
       {"a漢字\x1b[3D\x1b[0K"},
       {{1, "a"}},
       3,
       1},
      {"backspace blank over a single byte", {"ab\x1b[1D \x1b[1D"}, {{1, "a"}}, 2, 1},
      {"backspace blank over the second half of a pair", {"x漢\x1b[1D \x1b[1D"}, {{1, "x"}}, 3, 1},
      {"both halves blanked one column at a time",
       {"x漢\x1b[1D \x1b[1D", "\x1b[1D \x1b[1D"},
       {{1, "x"}},
       2,
       1},
      {"single byte over the first half of a pair", {"漢字\x1b[4DA"}, {{1, "A 字"}}, 2, 1},
      {"pair over two halves", {"漢字\x1b[3D仮"}, {{1, " 仮"}}, 4, 1},
      {"pair redrawn in place", {"漢\x1b[2D漢"}, {{1, "漢"}}, 3, 1},
      {"status line: erase, column 45, then a leftward move",
       {"\x1b[23B\x1b[0K\x1b[44C\x1b[22m",
        "\x1b[32D\x1b[21m注意  コマンドオプションからの指定セーブファイル名は、不正です。",
        "\x1b[m"},
       {{24, std::string(12, ' ') +
                 "注意  コマンドオプションからの指定セーブファイル名は、不正です。"}},
       77,
       24},
      {"status line with moves inside the message",
       {"\x1b[23B\x1b[0K\x1b[44C\x1b[22m",
        "\x1b[36D\x1b[21mＢＭＭ\x1b[1CＡＬＬ\x1b[1CＴＯＮＥＳ   "
        "\x1b[22mどれかキーを押すと中断できます。"},
       {{24, std::string(8, ' ') + "ＢＭＭ ＡＬＬ ＴＯＮＥＳ   どれかキーを押すと中断できます。"}},
       68,
       24},
      {"sequence cut after ESC is finished by the next write",
       {"abc\x1b", "[2DX"},
       {{1, "aXc"}},
       3,
       1},
      {"sequence cut inside its count", {"abc\x1b[1", "0DX"}, {{1, "Xbc"}}, 2, 1},
      {"cut sequence not continued is swallowed", {"ab\x1b[", "\rX"}, {{1, "Xb"}}, 2, 1},
      {"cut ESC before a line feed", {"ab\x1b", "\nc"}, {{1, "ab"}, {2, "c"}}, 2, 2},
      {"two-byte escape swallowed", {"a\x1bXb"}, {{1, "ab"}}, 3, 1},
      {"unknown sequences swallowed",
       {"a\x1b[5nb\x1b[?25lc\x1b[>3hd\x1b[2Ke\x1b[1;2Af\x1b[ qg"},
       {{1, "abcdefg"}},
       8,
       1},
      {"too many parameters swallowed", {"a\x1b[1;2;3;4;5;6;7;8;9mb"}, {{1, "ab"}}, 3, 1},
      {"a second marker is malformed", {"a\x1b[>>5hb"}, {{1, "ab"}}, 3, 1},
      {"huge count clamps",
       {"\x1b[99999999999999999999CX"},
       {{1, std::string(79, ' ') + "X"}},
       1,
       2},
      {"double-byte character ends a broken sequence", {"a\x1b[3あb"}, {{1, "aあb"}}, 5, 1},
      {"ESC inside a sequence starts a new one", {"abc\x1b[5\x1b[2DX"}, {{1, "aXc"}}, 3, 1},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new screen for each case, because a pending lead byte or a cut sequence would otherwise
    // swallow the first bytes of the next one.
    Pc98Screen screen;
    for (const std::string& bytes : c.writes) screen.Write(bytes);
    ExpectScreen(screen, c.rows, c.column, c.row);
  }
}

struct AttributeCase {
  const char* name;
  std::string bytes;  // written from column 1; column 1 on is checked
  // Compared from column 1 of row 1. Cells after the end of the list are not checked, so a case
  // has to list a blank it cares about.
  std::vector<ScreenCell> cells;
};

// Builds the expected cell for a character one column wide. The halves of a double-byte character
// have kinds of their own and are spelled out in the case that needs them.
ScreenCell Single(char byte, Color color, bool reverse = false) {
  return {static_cast<unsigned char>(byte), ScreenCell::Kind::kSingle, color, reverse};
}

// The two colour ranges number their colours differently: 18 is blue but 32 is green, and 20 is
// green but 34 is blue, so one can't be had from the other by an offset. In the freed half case
// the red pair fills columns 1 and 2, and a white blank then goes over column 2. Column 1 loses
// its byte but stays red.
TEST(Pc98ScreenWrite, DrawsInTheAttributeTheSequencesSet) {
  using enum Color;
  const AttributeCase cases[] = {
      {"white at start", "a", {Single('a', kWhite)}},
      {"PC-98 colours 16 to 23",
       "\x1b[16m0\x1b[17m1\x1b[18m2\x1b[19m3\x1b[20m4\x1b[21m5\x1b[22m6\x1b[23m7",
       {Single('0', kBlack), Single('1', kRed), Single('2', kBlue), Single('3', kMagenta),
        Single('4', kGreen), Single('5', kYellow), Single('6', kCyan), Single('7', kWhite)}},
      {"ANSI colours 30 to 37",
       "\x1b[30m0\x1b[31m1\x1b[32m2\x1b[33m3\x1b[34m4\x1b[35m5\x1b[36m6\x1b[37m7",
       {Single('0', kBlack), Single('1', kRed), Single('2', kGreen), Single('3', kYellow),
        Single('4', kBlue), Single('5', kMagenta), Single('6', kCyan), Single('7', kWhite)}},
      {"reverse ANSI colours 40 to 47",
       "\x1b[40m0\x1b[41m1\x1b[42m2\x1b[43m3\x1b[44m4\x1b[45m5\x1b[46m6\x1b[47m7",
       {Single('0', kBlack, true), Single('1', kRed, true), Single('2', kGreen, true),
        Single('3', kYellow, true), Single('4', kBlue, true), Single('5', kMagenta, true),
        Single('6', kCyan, true), Single('7', kWhite, true)}},
      {"reverse keeps the colour", "\x1b[21m\x1b[7ma", {Single('a', kYellow, true)}},
      {"reset by \\x1b[m and \\x1b[0m",
       "\x1b[43ma\x1b[mb\x1b[17mc\x1b[0md",
       {Single('a', kYellow, true), Single('b', kWhite), Single('c', kRed), Single('d', kWhite)}},
      {"a colour after reverse video ends it",
       "\x1b[43mA\x1b[21mB",
       {Single('A', kYellow, true), Single('B', kYellow)}},
      {"several parameters in order", "\x1b[0;17;7ma", {Single('a', kRed, true)}},
      {"unknown attribute keeps the pen", "\x1b[18m\x1b[1ma", {Single('a', kBlue)}},
      {"written blanks take the pen",
       "\x1b[47m  ",
       {Single(' ', kWhite, true), Single(' ', kWhite, true)}},
      {"erased cells are plain blanks",
       "\x1b[46mab\x1b[1D\x1b[0K",
       {Single('a', kCyan, true), Single(' ', kWhite)}},
      {"the freed half keeps its attribute",
       "\x1b[17m漢\x1b[m\x1b[1D \x1b[1D",
       {Single(' ', kRed), Single(' ', kWhite)}},
      {"double-byte halves",
       "\x1b[22m字",
       {{0x8E, ScreenCell::Kind::kLead, kCyan, false},
        {0x9A, ScreenCell::Kind::kTrail, kCyan, false}}},
  };
  for (const AttributeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Pc98Screen screen;
    screen.Write(c.bytes);
    // The list counts from 0 and the screen from 1, hence the i + 1 for the column.
    for (size_t i = 0; i < c.cells.size(); ++i) {
      SCOPED_TRACE("column " + std::to_string(i + 1));
      EXPECT_EQ(screen.Cell(static_cast<int>(i) + 1, 1), c.cells[i]);
    }
  }
}

// The ">" marker is part of the sequence's meaning: with it, 5 selects the cursor and 1 the
// function-key row, h hides and l shows. Without it the same numbers must leave both flags alone.
TEST(Pc98ScreenWrite, EscapeSequencesSetTheFlags) {
  struct Case {
    const char* name;
    // An empty list makes no Write call at all, which is how the starting state is checked.
    std::vector<std::string> writes;
    bool cursor_visible;
    bool function_key_row_visible;
  };
  const Case cases[] = {
      {"both shown at start", {}, true, true},
      {"hide the cursor", {"\x1b[>5h"}, false, true},
      {"hide and show the cursor", {"\x1b[>5h", "\x1b[>5l"}, true, true},
      {"hide the function-key row", {"\x1b[>1h"}, true, false},
      {"hide and show the function-key row", {"\x1b[>1h\x1b[>1l"}, true, true},
      {"split over two writes", {"\x1b[>", "5h"}, false, true},
      {"without the marker nothing changes", {"\x1b[5h\x1b[1h"}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pc98Screen screen;
    for (const std::string& bytes : c.writes) screen.Write(bytes);
    EXPECT_EQ(screen.CursorVisible(), c.cursor_visible);
    EXPECT_EQ(screen.FunctionKeyRowVisible(), c.function_key_row_visible);
    // The sequences must also draw nothing and leave the cursor at home, including the one split
    // after its marker.
    ExpectScreen(screen, {}, 1, 1);
  }
}

// Unlike Write, a line feed here keeps the column: after "ab" the cursor is at column 3, so "cd"
// starts there on row 2 and ends at column 5. In the scroll case 24 line feeds reach row 25, "bot"
// leaves column 4, and the next line feed scrolls, so x is drawn in column 4 of the new last row.
TEST(Pc98ScreenDirectWrite, DrawsInItsOwnColourWithoutEscapes) {
  struct Case {
    const char* name;
    // A number in the order SetTextColor takes, which differs from the escape sequence numbers: 3
    // is cyan and 6 is yellow.
    int color;
    std::vector<std::string> writes;
    std::map<int, std::string> rows;
    int column;
    int row;
    Color drawn;  // of every cell drawn
  };
  using enum Color;
  const Case cases[] = {
      {"title in colour 6 ended by CR LF", 6, {" テノ\r\n"}, {{1, " テノ"}}, 1, 2, kYellow},
      {"LF alone goes down, same column", 3, {"ab\ncd"}, {{1, "ab"}, {2, "  cd"}}, 5, 2, kCyan},
      {"escape sequences are text, ESC is not drawn", 7, {"\x1b[1Dx"}, {{1, "[1Dx"}}, 5, 1, kWhite},
      {"colour 0", 0, {"x"}, {{1, "x"}}, 2, 1, kBlack},
      {"pair written a byte at a time", 7, {"\x8A", "\xBF"}, {{1, "漢"}}, 3, 1, kWhite},
      {"pair at column 80 goes to the next row",
       7,
       {k79, "字"},
       {{1, k79}, {2, "字"}},
       3,
       2,
       kWhite},
      {"LF on row 25 scrolls",
       7,
       {std::string(24, '\n'), "bot", "\n", "x"},
       {{24, "bot"}, {25, "   x"}},
       5,
       25,
       kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pc98Screen screen;
    // Has to come before the writes, as the cells are drawn in the colour set at that time.
    screen.SetTextColor(c.color);
    for (const std::string& bytes : c.writes) screen.DirectWrite(bytes);
    ExpectScreen(screen, c.rows, c.column, c.row);
    for (const auto& [row, bytes] : c.rows) {
      for (int column = 1; column <= static_cast<int>(bytes.size()); ++column) {
        // A blank in the expected row may be a cell that was never drawn, like the two before
        // "cd", so its colour says nothing. The skip can't hit half a character, because 0x20 is
        // not a Shift-JIS trail byte.
        if (bytes[column - 1] == ' ') continue;
        SCOPED_TRACE("column " + std::to_string(column) + ", row " + std::to_string(row));
        EXPECT_EQ(screen.Cell(column, row).color, c.drawn);
        EXPECT_FALSE(screen.Cell(column, row).reverse);
      }
    }
  }
}

// Two colours are kept side by side: the pen set by escape sequences for Write, and the text
// colour for DirectWrite. The calls alternate on one row, so a mix-up of the two shows in the next
// cell, while the shared cursor puts the four letters next to each other.
TEST(Pc98ScreenDirectWrite, SharesTheCursorButNotThePen) {
  Pc98Screen screen;
  screen.Write("\x1b[43ma");
  screen.SetTextColor(3);
  screen.DirectWrite("b");
  screen.SetTextColor(42);  // no such colour: the last one stays
  screen.DirectWrite("c");
  screen.Write("d");
  EXPECT_EQ(screen.RowBytes(1), "abcd");
  EXPECT_EQ(screen.Cell(2, 1), Single('b', Color::kCyan));
  EXPECT_EQ(screen.Cell(3, 1), Single('c', Color::kCyan));
  // Still reverse yellow from the first write: neither SetTextColor nor the direct writes between
  // touched the pen.
  EXPECT_EQ(screen.Cell(4, 1), Single('d', Color::kYellow, true));
  EXPECT_EQ(screen.CursorColumn(), 5);
}

// Gives every row a text of its own, so that after a line operation each row tells where it came
// from. GoogleTest makes a new fixture for each test, so no test sees rows moved by another.
class Pc98ScreenRows : public ::testing::Test {
 protected:
  // Row n reads "row n".
  void SetUp() override {
    // Each row is reached by MoveCursor and not by a line feed, since a line feed after row 25
    // would scroll row 1 away. The cursor is left after "row 25", at column 7 of the last row.
    for (int row = 1; row <= Pc98Screen::kRows; ++row) {
      screen.MoveCursor(1, row);
      screen.Write("row " + std::to_string(row));
    }
  }
  // Must stay the same text as SetUp writes, as the tests compare against it.
  static std::string Row(int n) { return "row " + std::to_string(n); }

  Pc98Screen screen;
};

TEST_F(Pc98ScreenRows, DeleteLineMovesTheRowsBelowUp) {
  // Column 5 is inside the text: the whole row has to go, not just the part from the cursor on,
  // and the column has to survive.
  screen.MoveCursor(5, 3);
  screen.DeleteLine();
  EXPECT_EQ(screen.RowBytes(2), Row(2));
  EXPECT_EQ(screen.RowBytes(3), Row(4));
  EXPECT_EQ(screen.RowBytes(24), Row(25));
  EXPECT_EQ(screen.RowBytes(25), "");
  EXPECT_EQ(screen.CursorColumn(), 5);
  EXPECT_EQ(screen.CursorRow(), 3);
}

TEST_F(Pc98ScreenRows, InsertLineMovesTheRowsBelowDown) {
  // On row 24 just one row has room to move: the old row 24 goes to 25, and what was on row 25 is
  // lost.
  screen.MoveCursor(1, 24);
  screen.InsertLine();
  EXPECT_EQ(screen.RowBytes(23), Row(23));
  EXPECT_EQ(screen.RowBytes(24), "");
  EXPECT_EQ(screen.RowBytes(25), Row(24));
  EXPECT_EQ(screen.CursorRow(), 24);
}

// The delete moves rows 4 to 25 up to 3 to 24 and blanks row 25. The insert then pushes the old
// row 25 from 24 back down to 25. The net effect is that rows 3 to 24 scroll up by one while the
// rows outside stay put.
TEST_F(Pc98ScreenRows, DeleteAtTheTopAndInsertAboveTheLastRowScrollsBetween) {
  screen.MoveCursor(1, 3);
  screen.DeleteLine();
  screen.MoveCursor(1, 24);
  screen.InsertLine();
  EXPECT_EQ(screen.RowBytes(2), Row(2));
  EXPECT_EQ(screen.RowBytes(3), Row(4));
  EXPECT_EQ(screen.RowBytes(23), Row(24));
  EXPECT_EQ(screen.RowBytes(24), "");
  EXPECT_EQ(screen.RowBytes(25), Row(25));
}

// The same as the delete and the insert above, in one move, and at the
// edges of the screen.
TEST_F(Pc98ScreenRows, ScrollRowsMovesTheRowsBetweenUpOne) {
  // First and last row of the scrolled part, both included and counted from 1.
  struct Case {
    int first;
    int last;
    std::vector<std::string> rows;  // 1 to 25 afterwards
  };
  // A span {a, b} adds b - a + 1 rows, so {0, 0} runs the loop once and adds one blank. The lambda
  // can call Row without a capture because Row is static.
  const auto rows = [](std::initializer_list<std::pair<int, int>> spans) {
    std::vector<std::string> text;  // each span: rows a to b as they were; 0 for a blank row
    for (const auto& [a, b] : spans) {
      for (int n = a; n <= b; ++n) text.push_back(a == 0 ? "" : Row(n));
    }
    return text;
  };
  // The spans of a case have to add up to 25 rows, since the check below indexes every one. For
  // rows 3 to 24 that is 2 + 21 + 1 blank + 1.
  const Case kCases[] = {
      {3, 24, rows({{1, 2}, {4, 24}, {0, 0}, {25, 25}})},
      {1, 25, rows({{2, 25}, {0, 0}})},
      {25, 25, rows({{1, 24}, {0, 0}})},
      {5, 5, rows({{1, 4}, {0, 0}, {6, 25}})},
  };
  for (const Case& c : kCases) {
    // GoogleTest runs SetUp once for the test and not for each case, so the screen is replaced and
    // filled again by hand.
    screen = Pc98Screen();
    SetUp();
    // Row 9 is inside the scrolled part in the first two cases and outside it in the others; the
    // cursor must stay in both situations.
    screen.MoveCursor(7, 9);
    // Read after MoveCursor, because a cursor move changes the count as well and would hide a
    // scroll that didn't.
    const uint64_t before = screen.Generation();
    screen.ScrollRows(c.first, c.last);
    for (int row = 1; row <= Pc98Screen::kRows; ++row) {
      EXPECT_EQ(screen.RowBytes(row), c.rows[row - 1])
          << c.first << "-" << c.last << " row " << row;
    }
    EXPECT_EQ(screen.CursorColumn(), 7);
    EXPECT_EQ(screen.CursorRow(), 9);
    EXPECT_NE(screen.Generation(), before);
  }
}

// SetUp leaves the cursor at column 7 of row 25, so the red characters go after "row 25" and the
// clear starts with a coloured pen and a cursor away from home.
TEST_F(Pc98ScreenRows, ClearWindowBlanksEveryRowAndHomesTheCursor) {
  screen.Write("\x1b[17m漢字");
  screen.ClearWindow();
  ExpectScreen(screen, {}, 1, 1);
  // ExpectScreen compares bytes and can't see attributes; comparing with a default cell checks the
  // kind, the colour and the reverse flag too.
  EXPECT_EQ(screen.Cell(6, 25), ScreenCell{});
}

// Each coordinate is clamped by itself: (0, 30) becomes (1, 25) and (81, -4) becomes (80, 1).
TEST(Pc98Screen, MoveCursorClampsToTheScreen) {
  Pc98Screen screen;
  screen.MoveCursor(0, 30);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 25);
  screen.MoveCursor(81, -4);
  EXPECT_EQ(screen.CursorColumn(), 80);
  EXPECT_EQ(screen.CursorRow(), 1);
}

TEST(Pc98Screen, RowTextIsUtf8AsThePc98FontShowsIt) {
  Pc98Screen screen;
  screen.Write("\\100~ \xB6\xC5 漢字   ");
  // The three blanks at the end are dropped. The cast is needed because a u8 literal is made of
  // char8_t in C++20 and does not convert to std::string.
  EXPECT_EQ(screen.RowText(1), reinterpret_cast<const char*>(u8"¥100‾ ｶﾅ 漢字"));
  // A lead byte drawn alone stays one "?" even before a byte it could pair with.
  screen.Write("\n\x82\r\x1b[1C\xA0");
  // The carriage return ends the wait for a trail byte, so 0x82 is drawn alone in column 1, and
  // 0xA0 then goes to column 2. Put together, the two bytes would be a valid pair; two marks show
  // that the text is made from the cells and not by decoding the row's bytes again.
  EXPECT_EQ(screen.RowText(2), "??");
  EXPECT_EQ(screen.RowText(3), "");
}

// What scrolls off the top is kept, so a text longer than the screen (the
// command list after the title) can be left on the terminal whole.
TEST(Pc98Screen, KeepsTheRowsThatScrolledOffSinceTheLastClear) {
  struct Case {
    const char* name;
    int lines;  // "line 1" to "line n", one per row, LF after each
    std::vector<std::string> scrolled_off;
    std::string top_row;
  };
  const auto lines = [](int from, int to) {
    std::vector<std::string> text;
    for (int n = from; n <= to; ++n) text.push_back("line " + std::to_string(n));
    return text;
  };
  const Case cases[] = {
      {"a screenful and no more", 24, {}, "line 1"},
      {"the LF after row 25 scrolls once", 25, lines(1, 1), "line 2"},
      {"two rows past the screen", 26, lines(1, 2), "line 3"},
      {"only the last screenful is kept", 24 + Pc98Screen::kScrollbackRows + 3,
       lines(4, Pc98Screen::kScrollbackRows + 3),
       "line " + std::to_string(Pc98Screen::kScrollbackRows + 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pc98Screen screen;
    for (int n = 1; n <= c.lines; ++n) screen.Write("line " + std::to_string(n) + "\n");
    EXPECT_EQ(screen.ScrolledOffText(), c.scrolled_off);
    EXPECT_EQ(screen.RowText(1), c.top_row);
  }

  Pc98Screen screen;
  screen.Write("\\漢字 \xB6" + std::string(80, '-'));  // wraps: no LF needed
  // The text before the dashes takes 7 columns, so 73 dashes fit on row 1 and 7 wrap to row 2.
  // From there 23 line feeds reach row 25 and the last one scrolls, which pushes off row 1 alone.
  for (int n = 0; n < 24; ++n) screen.Write("\n");
  EXPECT_EQ(screen.ScrolledOffText(),
            (std::vector<std::string>{reinterpret_cast<const char*>(u8"¥漢字 ｶ") +
                                      std::string(73, '-')}));
  // Clearing the window also empties the list of scrolled-off rows, so the text before a clear
  // doesn't come back with the text after it.
  screen.ClearWindow();
  EXPECT_TRUE(screen.ScrolledOffText().empty());
  // Rows taken out by a line delete are not scrolled off the screen.
  screen.DeleteLine();
  EXPECT_TRUE(screen.ScrolledOffText().empty());
}

TEST(Pc98Screen, UsedTextRunsFromWhatScrolledOffToTheLastUsedRow) {
  Pc98Screen screen;
  // An unused screen gives no text at all, not even a line end.
  EXPECT_EQ(screen.UsedText(), "");
  screen.Write("\x1b[2Btitle\x1b[3B\\ end");  // rows 3 and 6, blank rows kept between
  // The cursor moves down without changing its column, so after "title" it is still at column 6,
  // which gives the five blanks before the yen sign. The last used row ends in a line feed like
  // the others.
  EXPECT_EQ(screen.UsedText(),
            "\n\ntitle\n\n\n" + std::string(reinterpret_cast<const char*>(u8"     ¥ end")) + "\n");
  screen.ClearWindow();
  // 26 lines push two rows off the top, so the result has to join the kept rows and the screen
  // without losing or repeating one. The blank row the cursor ends on is not part of it.
  for (int n = 1; n <= 26; ++n) screen.Write("line " + std::to_string(n) + "\n");
  std::string lines;
  for (int n = 1; n <= 26; ++n) lines += "line " + std::to_string(n) + "\n";
  EXPECT_EQ(screen.UsedText(), lines);
}

// Runs two screens through the same bytes, then gives one the sequence and the other the typed
// call, and expects no difference. The expected result is what Write does, so a change to a
// sequence must be made to its call too.
TEST(Pc98Screen, TypedCallsActAsTheirSequences) {
  struct Case {
    const char* sequence;
    void (*call)(Pc98Screen&);
  } cases[] = {
      {"\x1b[>5h", [](Pc98Screen& screen) { screen.SetCursorVisible(false); }},
      {"\x1b[>5l", [](Pc98Screen& screen) { screen.SetCursorVisible(true); }},
      {"\x1b[m", [](Pc98Screen& screen) { screen.SetPlainPen(); }},
      {"\x1b[0K", [](Pc98Screen& screen) { screen.EraseToLineEnd(); }},
      {"\x1b[22m", [](Pc98Screen& screen) { screen.SetWriteAttribute(22); }},
      {"\x1b[46m", [](Pc98Screen& screen) { screen.SetWriteAttribute(46); }},
      {"\x1b[7m", [](Pc98Screen& screen) { screen.SetWriteAttribute(7); }},
      {"\x1b[0m", [](Pc98Screen& screen) { screen.SetWriteAttribute(0); }},
  };
  // Before the call: nothing, a lead byte without its trail byte, a
  // sequence cut short, half of a double-byte character at the cursor.
  const std::string befores[] = {"", "\x88", "\x1b[2", "\x1b[2D"};
  for (const Case& c : cases) {
    for (const std::string& before : befores) {
      // The + 1 skips the ESC byte, so the message on a failure doesn't send a live sequence to
      // the terminal.
      SCOPED_TRACE(::testing::Message()
                   << c.sequence + 1 << " after " << before.size() << " bytes");
      Pc98Screen written;
      Pc98Screen called;
      for (Pc98Screen* screen : {&written, &called}) {
        // The cursor starts hidden and the pen red, so that showing the cursor and going back to
        // the plain pen have something to change.
        screen->Write("\x1b[>5h\x1b[31mabc漢字def\x1b[6D");  // red, the cursor at 字
        screen->Write(before);
      }
      written.Write(c.sequence);
      c.call(called);
      // The letter is chosen to expose leftovers. After a lead byte still pending it would be
      // taken as the trail byte 0x43, and after an unfinished "\x1b[2" it would end a move to the
      // right; in either case no plain C is drawn. Its cell also shows the pen.
      for (Pc98Screen* screen : {&written, &called}) screen->Write("C");
      EXPECT_EQ(called.RowBytes(1), written.RowBytes(1));
      EXPECT_EQ(called.CursorColumn(), written.CursorColumn());
      EXPECT_EQ(called.CursorVisible(), written.CursorVisible());
      EXPECT_EQ(called.PlainPen(), written.PlainPen());
      // The text fills columns 1 to 10; two more are compared to catch something drawn after it.
      for (int column = 1; column <= 12; ++column) {
        EXPECT_EQ(called.Cell(column, 1), written.Cell(column, 1)) << "column " << column;
      }
    }
  }
}

// The count follows what can be seen: cells, cursor position and flags. Setting the pen alone
// doesn't count, as nothing on the screen looks different yet.
TEST(Pc98Screen, GenerationCountsChangesOnly) {
  Pc98Screen screen;
  uint64_t last = screen.Generation();
  // Moves its own reference point on with each call, so every check covers just the steps since
  // the one before.
  const auto changed = [&] {
    const bool result = screen.Generation() != last;
    last = screen.Generation();
    return result;
  };
  screen.Write("a");
  EXPECT_TRUE(changed());
  screen.Write("");
  screen.Write("\x1b[5n\x1b[21m");
  // After "a" the cursor is already at column 2 of row 1, so this move goes nowhere.
  screen.MoveCursor(2, 1);
  (void)screen.RowText(1);
  EXPECT_FALSE(changed());
  screen.Write("\x1b[>5h");
  EXPECT_TRUE(changed());
  // The cursor is hidden already, so setting the same flag again is no change.
  screen.Write("\x1b[>5h");
  EXPECT_FALSE(changed());
  screen.MoveCursor(1, 1);
  EXPECT_TRUE(changed());
  // The cursor was moved back onto the "a", so the erase has a drawn cell to blank.
  screen.Write("\x1b[0K");
  EXPECT_TRUE(changed());
}

// Where the screen holds a control code or half a character; "" when nowhere.
std::string BrokenCell(const Pc98Screen& screen) {
  using Kind = ScreenCell::Kind;
  // Returns the first broken cell in reading order, as a text that names its place in the failure
  // message.
  for (int row = 1; row <= Pc98Screen::kRows; ++row) {
    for (int column = 1; column <= Pc98Screen::kColumns; ++column) {
      const ScreenCell& cell = screen.Cell(column, row);
      const bool control = cell.byte < 0x20 || cell.byte == 0x7F;
      // A kLead cell promises a kTrail cell on its right. A lead byte drawn without its trail must
      // therefore be stored as another kind, or it would be reported here.
      const bool lead_alone =
          cell.kind == Kind::kLead && screen.Cell(column + 1, row).kind != Kind::kTrail;
      // Column 1 is tested first, so the cell to the left is read only where there is one.
      const bool trail_alone = cell.kind == Kind::kTrail &&
                               (column == 1 || screen.Cell(column - 1, row).kind != Kind::kLead);
      if (control || lead_alone || trail_alone) {
        return "column " + std::to_string(column) + ", row " + std::to_string(row);
      }
    }
  }
  return "";
}

// Any byte stream, cut anywhere, leaves a screen without half characters,
// control codes or a cursor off the screen.
TEST(Pc98Screen, ArbitraryStreamsKeepTheScreenWhole) {
  // Whole sequences and characters, and pieces of them.
  const std::string_view kPieces[] = {
      "\x1b[0K",  "\x1b[1D", "\x1b[2D", "\x1b[44C", "\x1b[1A", "\x1b[43m", "\x1b[>5h",
      "\x1b[>1l", "\x1b",    "[",       ">",        ";",       "0",        "1",
      "9",        "B",       "K",       "m",        "q",       " ",        "a",
      "\\",       "\r",      "\n",      "\b",       "\t",      "\x07",     "漢",
      "ｶ",        "\x8A",    "\xE0",    "\xBF",     "\x40",    "\x80",     "\xFD",
  };
  // The fixed seed gives the same stream on each run of a build, so a failing step can be reached
  // again.
  std::minstd_rand random(20260512);
  // Gives 0 to n - 1; n must be above 0.
  const auto pick = [&](int n) { return static_cast<int>(random() % n); };
  // One screen lives through all the steps, so a sequence or pair cut at the end of a chunk meets
  // whatever the next step does, be it a write, a move or a line operation.
  Pc98Screen screen;
  for (int step = 0; step < 5000; ++step) {
    std::string chunk;
    // Takes 0 to 5 pieces, so empty writes occur as well. The count is drawn once, before the loop
    // starts.
    for (int count = pick(6); count > 0; --count) chunk += kPieces[pick(std::size(kPieces))];
    switch (pick(8)) {
      case 0:
        screen.DirectWrite(chunk);
        break;
      case 1:
        // Columns run from -1 to 82 and rows from -1 to 27, so positions past each edge of the
        // screen come up and have to be clamped.
        screen.MoveCursor(pick(84) - 1, pick(29) - 1);
        break;
      case 2:
        pick(2) == 0 ? screen.InsertLine() : screen.DeleteLine();
        break;
      default:
        screen.Write(chunk);
        break;
    }
    // Asserts, not expectations: the test stops at the first bad step, as later ones would just
    // repeat the damage.
    ASSERT_GE(screen.CursorColumn(), 1);
    ASSERT_LE(screen.CursorColumn(), Pc98Screen::kColumns);
    ASSERT_GE(screen.CursorRow(), 1);
    ASSERT_LE(screen.CursorRow(), Pc98Screen::kRows);
    ASSERT_EQ(BrokenCell(screen), "") << "after step " << step;
  }
}

}  // namespace
}  // namespace teno
