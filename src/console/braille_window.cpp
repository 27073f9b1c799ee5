// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/braille_window.h"

#include <algorithm>

namespace teno {

// Picks which cells the display shows, from the line or the message kept after it. Set chooses the
// view when content changes, the pan methods move offset_ or cross between the two, and Visible
// cuts out the cells. on_message_ tells which of them offset_ counts into.
void BrailleWindow::Set(const BrailleContent& content) {
  const bool new_message = content.message_on_status_row && !content.message.empty() &&
                           (!content_.message_on_status_row || content.message != content_.message);
  const bool line_changed = content.line != content_.line;
  const bool message_gone = content_.message_on_status_row && !content.message_on_status_row;
  // Saved before the assignment overwrites it, so an empty new message leaves the old one to pan
  // to.
  BrailleCells last_message = std::move(content_.message);
  content_ = content;
  if (content_.message.empty()) content_.message = std::move(last_message);
  if (new_message) {
    on_message_ = true;
    offset_ = 0;
  } else if (line_changed || message_gone) {
    ShowLineEnd();
  }
}

void BrailleWindow::ShowLineEnd() {
  on_message_ = false;
  // 50 cells at width 40 give offset 10, so the last cell sits at the right edge.
  offset_ = content_.line.size() > width_ ? content_.line.size() - width_ : 0;
}

void BrailleWindow::Resize(size_t width) {
  width_ = width;
  if (on_message_) {
    offset_ = 0;
  } else {
    ShowLineEnd();
  }
}

void BrailleWindow::PanLeft() {
  if (on_message_ && offset_ == 0) return ShowLineEnd();
  offset_ = offset_ > width_ ? offset_ - width_ : 0;
}

void BrailleWindow::PanRight() {
  const BrailleCells& shown = on_message_ ? content_.message : content_.line;
  if (offset_ + width_ < shown.size()) {
    offset_ += width_;
  } else if (!on_message_ && !content_.message.empty()) {
    on_message_ = true;
    offset_ = 0;
  }
}

BrailleCells BrailleWindow::Visible() const {
  const BrailleCells& shown = on_message_ ? content_.message : content_.line;
  BrailleCells cells(width_, 0);
  // A shorter message can replace the shown one without resetting offset_; the clamp keeps the
  // subtraction below from wrapping.
  const size_t start = std::min(offset_, shown.size());
  const size_t count = std::min(width_, shown.size() - start);
  std::copy_n(shown.begin() + static_cast<std::ptrdiff_t>(start), count, cells.begin());
  return cells;
}

}  // namespace teno
