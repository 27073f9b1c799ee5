// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// A braille display that keeps every set of cells it was given, and the
// same panning as a real one; absent until a test connects it.

#include <string>
#include <vector>

#include "console/braille_display.h"

namespace teno::testing {

class FakeBrailleDisplay : public BrailleDisplay {
 public:
  static constexpr size_t kWidth = 40;

  bool Present() const override { return present; }
  void Show(const BrailleContent& content) override;
  void Flash() override;
  // The display's own panning keys.
  void PanLeft();
  void PanRight();

  bool present = false;
  std::vector<BrailleCells> frames;  // what the display showed, in order
  int flashes = 0;
  int shows_while_absent = 0;  // lines composed for no display

 private:
  BrailleWindow window_{kWidth};
};

// Cells as their dot numbers, a space between cells and "0" for a blank,
// the blank end cut: "5 16 78" is dot 5, dots 1 and 6, the cursor cell.
std::string DotNumbers(const BrailleCells& cells);

}  // namespace teno::testing
