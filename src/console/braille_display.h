// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "console/braille_window.h"

namespace teno {

// A refreshable braille display: cells written as dot patterns, and the
// display's own panning keys.
class BrailleDisplay {
 public:
  virtual ~BrailleDisplay() = default;
  // False when there is no display: nothing needs composing for it.
  virtual bool Present() const = 0;
  // The line and the last message; the display pans over them itself.
  virtual void Show(const BrailleContent& content) = 0;
  // Every cell's eight dots for a moment, in place of the error buzz; the
  // next Show puts the cells back.
  virtual void Flash() = 0;
  // A descriptor to wait on for the display's keys, or -1.
  virtual int KeyDescriptor() const { return -1; }
  // Takes the keys that arrived, without waiting.
  virtual void TakeKeys() {}
};

// No display: every call does nothing.
class NoBrailleDisplay : public BrailleDisplay {
 public:
  bool Present() const override { return false; }
  void Show(const BrailleContent&) override {}
  void Flash() override {}
};

}  // namespace teno
