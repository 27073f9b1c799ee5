// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "console/pc98_screen.h"

namespace teno {

// Routines that write outside the text area hide the cursor meanwhile and
// put it back where it was.
class CursorKeeper {
 public:
  explicit CursorKeeper(Pc98Screen& screen)
      : screen_(screen), column_(screen.CursorColumn()), row_(screen.CursorRow()) {
    screen_.SetCursorVisible(false);
  }
  CursorKeeper(const CursorKeeper&) = delete;
  CursorKeeper& operator=(const CursorKeeper&) = delete;
  ~CursorKeeper() {
    screen_.MoveCursor(column_, row_);
    screen_.SetCursorVisible(true);
  }

 private:
  Pc98Screen& screen_;
  int column_;
  int row_;
};

}  // namespace teno
