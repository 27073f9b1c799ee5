// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/read_aloud.h"

#include <algorithm>
#include <string_view>

#include "console/pc98_screen.h"
#include "console/shift_jis.h"
#include "feedback/screen_layout.h"
#include "feedback/status_line.h"
#include "feedback/tone_cues.h"
#include "shell/read_key.h"

namespace teno {
namespace {

constexpr int kKeyCheckMs = 20;  // how often the wait looks for a key

// Waits `ms`, looking for a key meanwhile; true when one came (it is taken).
bool WaitUnlessKey(Teno& t, int ms) {
  for (int waited = 0; waited < ms; waited += kKeyCheckMs) {
    if (PollKey(t) != key::kNone) return true;
    t.tones().Wait(std::min(kKeyCheckMs, ms - waited));
  }
  return PollKey(t) != key::kNone;
}

// Reads the text out until its end or a key; true when a key stopped it.
bool ReadLines(Teno& t) {
  Pc98Screen& screen = t.screen();
  const std::string_view text = t.text.view();
  for (size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == '\n') {
      ++at;
      if (WaitUnlessKey(t, t.user_settings.ReadAloudMs)) return true;
      screen.Write("\r\x1b[0K");
      PlayCue(t, Cue::kKeyTick);
      continue;
    }
    if (PollKey(t) != key::kNone) return true;
    const size_t width = CharacterWidth(text, at);
    const std::string_view character = text.substr(at, width);
    at += width;
    // No control byte reaches the screen, and column 80 stays blank: a
    // character there would wrap the cursor onto the mode line.
    const bool fits = screen.CursorColumn() + static_cast<int>(width) <= Pc98Screen::kColumns;
    if (!IsControlByte(byte) && fits) screen.Write(character);
  }
  return false;
}

}  // namespace

void ReadTextAloud(Teno& t) {
  if (t.text.empty()) {
    BuzzMessage(t, msg::kNoString);
    return;
  }
  Pc98Screen& screen = t.screen();
  const int column = screen.CursorColumn();
  const int row = screen.CursorRow();
  screen.MoveCursor(1, kStatusRow);
  screen.Write(sequence::kClearToLineEnd);
  PlayCue(t, Cue::kKeyTick);
  screen.Write("\x1b[18m");
  const bool stopped = ReadLines(t);
  screen.Write(sequence::kPlainColours);
  if (stopped) PlayCue(t, Cue::kCancel);
  t.tones().Wait(t.user_settings.ReadAloudMs);
  screen.MoveCursor(column, row);
  ShowMessage(t, msg::kReadAloudEnd);
  PlayCue(t, Cue::kReadAloudDone);
}

}  // namespace teno
