// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/braille_view.h"

#include <string_view>

#include "codes/nabcc_decoder.h"
#include "core/cell_number.h"
#include "core/key_maps.h"
#include "feedback/messages.h"
#include "shell/braille_text.h"

namespace teno {
namespace {

// The dots pressed so far in the cell being typed; none in the pager code,
// whose keys are digits.
uint8_t TypedDots(const Teno& t) {
  switch (t.settings.CellCode) {
    case CellCode::kBraille:
      // Dot keys may be pressed in any order, so they are sorted before they are read as a cell
      // number: 3 then 1 is cell 13.
      return DotsOfCell(CellNumber(SortDotKeys(t.cell.keys.view()).view()));
    case CellCode::kNabcc:
      return static_cast<uint8_t>(NabccDotsOfKeys(t.cell.keys.view()));
    default:
      return 0;
  }
}

}  // namespace

BrailleContent BrailleNow(const Teno& t) {
  const std::string_view text = t.text.view();
  const size_t line_end = text.rfind('\n');
  // After a final line feed the line is empty, and the display shows the cursor cell alone.
  const std::string_view line =
      line_end == std::string_view::npos ? text : text.substr(line_end + 1);
  BrailleContent content;
  content.line = BrailleOfText(t, line);
  // Added even when no dot is pressed, so the line has at least one cell.
  content.line.push_back(TypedDots(t) | braille_dots::kCursor);
  const std::string_view message_reading = MessageReading(t.MessageNumber);
  // A numbered message goes before the notice, whose reading is used when the message has none.
  const std::string_view reading = message_reading.empty() ? t.NoticeReading : message_reading;
  if (!reading.empty()) {
    content.message = BrailleOfReading(reading);
    content.message_on_status_row = true;
  }
  return content;
}

void ShowNowOnBraille(const Teno& t, BrailleDisplay& braille) { braille.Show(BrailleNow(t)); }

}  // namespace teno
