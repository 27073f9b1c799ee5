// SPDX-License-Identifier: LGPL-2.1-or-later
// A screen for the terminal test to look at, and an echo of the key codes.
// Home (26) blanks the row of one-column characters, to show that none of
// them stays behind. Esc ends it with code 0 and the screen's text left on
// the terminal; a termination request ends it with code 3, likewise.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "console/devices/terminal.h"
#include "console/keyboard.h"
#include "console/pc98_screen.h"

namespace {

using teno::Pc98Screen;

constexpr int kFirstCodeRow = 10;
constexpr int kLastCodeRow = 20;
constexpr int kNoticeRow = 22;
constexpr int kOneColumnRow = 6;

void WriteAt(Pc98Screen& screen, int column, int row, std::string_view bytes) {
  screen.MoveCursor(column, row);
  screen.Write(bytes);
}

void DrawFixture(Pc98Screen& screen) {
  screen.SetTextColor(6);
  screen.DirectWrite(" テンキー画面の試験");
  // PC-98 colour codes: 17 red, 20 green, 21 yellow, 22 cyan.
  WriteAt(screen, 1, 2,
          "白 \x1b[17m赤い字\x1b[m \x1b[20m緑\x1b[m \x1b[21m黄色\x1b[m \x1b[22m水色\x1b[m");
  WriteAt(screen, 1, 3, "\x1b[7m反転表示\x1b[m \x1b[43m黄色の反転\x1b[m");
  WriteAt(screen, 1, 4, "ｶﾀｶﾅ ﾃﾝｷｰ");
  WriteAt(screen, 79, 5, "端");
  // One column wide by wcwidth, two columns on the PC-98.
  WriteAt(screen, 1, kOneColumnRow, "○←”A");
  WriteAt(screen, 1, 7, "\\100 ~");
  WriteAt(screen, 1, 9, "keys:");
  WriteAt(screen, 1, 25, "\x1b[46m モード行 \x1b[m");
  screen.MoveCursor(1, kFirstCodeRow);
}

// The codes so far, wrapped at whole numbers.
void ShowCodes(Pc98Screen& screen, const std::string& codes) {
  int row = kFirstCodeRow;
  std::string line;
  size_t start = 0;
  while (start < codes.size() && row <= kLastCodeRow) {
    const size_t end = codes.find(' ', start);
    const std::string word = codes.substr(start, end - start);
    start = end == std::string::npos ? codes.size() : end + 1;
    if (line.size() + word.size() + 1 > Pc98Screen::kColumns) {
      WriteAt(screen, 1, row++, line + "\x1b[0K");
      line.clear();
    }
    line += word + " ";
  }
  if (row <= kLastCodeRow) WriteAt(screen, 1, row, line + "\x1b[0K");
}

// As teno's closing exits do: the terminal given back, then the text left on it.
void CloseLeavingText(teno::Terminal& terminal, const Pc98Screen& screen) {
  terminal.Close();
  std::fputs(screen.UsedText().c_str(), stdout);
}

}  // namespace

int main() {
  Pc98Screen screen;
  std::string error;
  const char* escdelay = std::getenv("ESCDELAY");
  const auto terminal = teno::Terminal::Open(
      screen,
      teno::EscapeDelayMs(
          escdelay != nullptr ? std::optional<std::string_view>(escdelay) : std::nullopt,
          teno::KeyDecoder::kDefaultEscapeDelayMs),
      error);
  if (terminal == nullptr) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  DrawFixture(screen);
  std::string codes;
  for (;;) {
    const int code = terminal->ReadKey();
    if (code == teno::key::kTerminate) {
      WriteAt(screen, 1, kNoticeRow, "terminate requested");
      CloseLeavingText(*terminal, screen);
      return 3;
    }
    codes += std::to_string(code) + " ";
    ShowCodes(screen, codes);
    if (code == teno::key::kHome) WriteAt(screen, 1, kOneColumnRow, "\x1b[0K");
    if (code == teno::key::kEscape) {
      CloseLeavingText(*terminal, screen);
      return 0;
    }
  }
}
