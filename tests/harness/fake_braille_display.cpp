// SPDX-License-Identifier: LGPL-2.1-or-later
#include "harness/fake_braille_display.h"

namespace teno::testing {

// Passes content through a panning window and appends the visible cells to `frames`, so a pan adds
// a frame too; while no display is present, Show only counts and leaves the window as it was.
void FakeBrailleDisplay::Show(const BrailleContent& content) {
  if (!present) {
    ++shows_while_absent;
    return;
  }
  window_.Set(content);
  frames.push_back(window_.Visible());
}

void FakeBrailleDisplay::Flash() {
  if (!present) return;
  ++flashes;
  frames.push_back(BrailleCells(kWidth, braille_dots::kAll));
}

void FakeBrailleDisplay::PanLeft() {
  window_.PanLeft();
  frames.push_back(window_.Visible());
}

void FakeBrailleDisplay::PanRight() {
  window_.PanRight();
  frames.push_back(window_.Visible());
}

std::string DotNumbers(const BrailleCells& cells) {
  size_t end = cells.size();
  while (end > 0 && cells[end - 1] == 0) --end;
  std::string text;
  for (size_t i = 0; i < end; ++i) {
    if (i > 0) text += ' ';
    if (cells[i] == 0) text += '0';
    // Bit 0 is dot 1 and bit 7 dot 8, so 0x21 gives "16".
    for (int dot = 1; dot <= 8; ++dot) {
      if (cells[i] & (1 << (dot - 1))) text += static_cast<char>('0' + dot);
    }
  }
  return text;
}

}  // namespace teno::testing
