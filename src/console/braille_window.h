// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace teno {

// Dot patterns as BrlAPI writes them: bit 0 is dot 1 ... bit 7 is dot 8.
using BrailleCells = std::vector<uint8_t>;

namespace braille_dots {
constexpr uint8_t kCursor = 0xC0;  // dots 7 and 8
constexpr uint8_t kAll = 0xFF;
}  // namespace braille_dots

// What the display has to show: the line being written, its last cell the
// cursor cell, and the status message (empty: the last one stays for
// panning to).
struct BrailleContent {
  BrailleCells line;
  BrailleCells message;
  bool message_on_status_row = false;
  bool operator==(const BrailleContent&) const = default;
};

// Where the display stands on the line followed by the last message, a
// display's width at a time.
class BrailleWindow {
 public:
  explicit BrailleWindow(size_t width) : width_(width) {}

  // A new message is shown from its start; otherwise the end of a changed
  // line comes into view, and an unchanged one stays where it was panned.
  void Set(const BrailleContent& content);
  // One width back or on, from the line into the message and back.
  void PanLeft();
  void PanRight();
  // The cells in view, `width` of them, blank past the end.
  BrailleCells Visible() const;
  size_t Width() const { return width_; }
  // The width told late: the view starts again where Set would put it.
  void Resize(size_t width);

 private:
  void ShowLineEnd();

  size_t width_;
  BrailleContent content_;
  bool on_message_ = false;
  size_t offset_ = 0;  // cells from the start of the line or of the message
};

}  // namespace teno
