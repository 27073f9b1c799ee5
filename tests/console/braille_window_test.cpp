// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/braille_window.h"

#include <gtest/gtest.h>

namespace teno {
namespace {

// A line of `length` cells numbered 1, 2, ... so a view tells where it stands.
BrailleCells Numbered(size_t length, uint8_t first = 1) {
  // The cells start as zeros and are numbered from first, so Numbered(3, 50) holds 50, 51, 52.
  // Zero is left to mean padding in the expected views.
  BrailleCells cells(length);
  for (size_t i = 0; i < length; ++i) cells[i] = static_cast<uint8_t>(first + i);
  return cells;
}

TEST(BrailleWindow, PansOverTheLineThenTheLastMessage) {
  BrailleWindow window(4);
  // The three parts are the line, the message and whether the message is to be shown now. It is
  // false here, so the line is in view.
  const BrailleContent typed{Numbered(10), Numbered(6, 100), false};
  window.Set(typed);
  // The steps share one window, so each starts where the one before left it and their order
  // matters. Panning moves by the width of 4: left from 7 goes to 3, then stops at 1 where a full
  // step would pass the start. Right from 5 goes to 9 and pads with zeros.
  struct Step {
    const char* what;
    void (BrailleWindow::*pan)();
    BrailleCells visible;
  } steps[] = {
      {"left from the end", &BrailleWindow::PanLeft, {3, 4, 5, 6}},
      {"left again", &BrailleWindow::PanLeft, {1, 2, 3, 4}},
      {"left stops at the start", &BrailleWindow::PanLeft, {1, 2, 3, 4}},
      {"right", &BrailleWindow::PanRight, {5, 6, 7, 8}},
      {"right to the end", &BrailleWindow::PanRight, {9, 10, 0, 0}},
      {"right into the message", &BrailleWindow::PanRight, {100, 101, 102, 103}},
      {"right over the message", &BrailleWindow::PanRight, {104, 105, 0, 0}},
      {"right stops at its end", &BrailleWindow::PanRight, {104, 105, 0, 0}},
      {"left in the message", &BrailleWindow::PanLeft, {100, 101, 102, 103}},
      {"left back to the line's end", &BrailleWindow::PanLeft, {7, 8, 9, 10}},
  };
  EXPECT_EQ(window.Visible(), (BrailleCells{7, 8, 9, 10})) << "the end of the line is in view";
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    (window.*step.pan)();
    EXPECT_EQ(window.Visible(), step.visible);
  }
}

TEST(BrailleWindow, ANewMessageShowsUntilTheLineChanges) {
  BrailleWindow window(4);
  window.Set({Numbered(2), {}, false});
  window.Set({Numbered(2), Numbered(3, 50), true});
  EXPECT_EQ(window.Visible(), (BrailleCells{50, 51, 52, 0})) << "a new message";
  window.Set({Numbered(2), Numbered(3, 50), true});
  EXPECT_EQ(window.Visible(), (BrailleCells{50, 51, 52, 0})) << "the same message stays";
  // The flag is still true, but the line grew from 2 to 3 cells, and that brings the line back.
  window.Set({Numbered(3), Numbered(3, 50), true});
  EXPECT_EQ(window.Visible(), (BrailleCells{1, 2, 3, 0})) << "a key typed: the line";
  window.Set({Numbered(3), {}, false});
  window.PanRight();
  EXPECT_EQ(window.Visible(), (BrailleCells{50, 51, 52, 0})) << "the last message stays to pan to";
  window.Set({Numbered(3), {}, false});
  EXPECT_EQ(window.Visible(), (BrailleCells{50, 51, 52, 0})) << "panned away, nothing changed";
  window.Set({Numbered(3), Numbered(2, 60), true});
  EXPECT_EQ(window.Visible(), (BrailleCells{60, 61, 0, 0})) << "another message";
  // Here the flag falls from true to false, which returns to the line. In the Set before the last
  // it was false already, so the panned view stayed.
  window.Set({Numbered(3), {}, false});
  EXPECT_EQ(window.Visible(), (BrailleCells{1, 2, 3, 0})) << "off the status row: the line";
}

}  // namespace
}  // namespace teno
