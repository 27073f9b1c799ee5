// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <termios.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "console/braille_display.h"
#include "console/key_decoder.h"
#include "console/keyboard.h"
#include "console/pc98_screen.h"

namespace teno {

// The real terminal, through ncursesw: shows a Pc98Screen in UTF-8 and reads
// the keys as the key loop knows them. One per process, since curses and the
// signal handlers are process-wide.
//
// The screen is drawn only when the program is about to block (a key read, a
// poll, a long wait), so tone cues are never held up by output. Every
// catchable signal that would end the program (SIGHUP, SIGTERM, SIGINT,
// SIGQUIT, SIGUSR1 ...) makes ReadKey return key::kTerminate, so the text is
// saved first; a crash gives the terminal back as it was found.
class Terminal : public Keyboard {
 public:
  static constexpr int kMinColumns = Pc98Screen::kColumns;
  static constexpr int kMinRows = Pc98Screen::kRows;
  // Why there is no terminal to open when standard input or output is a pipe or a file.
  static constexpr char kNotATerminal[] = "teno: standard input and output must be a terminal";

  // Starts curses; nullptr, with `error` saying why, when the terminal cannot
  // show the screen (not a terminal, unknown type, no cursor addressing as
  // on TERM=dumb, smaller than 80 x 25). A lone ESC is the Esc key once
  // `escape_delay_ms` has passed without another byte.
  static std::unique_ptr<Terminal> Open(const Pc98Screen& screen, int escape_delay_ms,
                                        std::string& error);

  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  ~Terminal() override;

  int ReadKey() override;
  int PollKey() override;

  // The program is about to block: draws the screen if it changed since the
  // last draw or the terminal was resized.
  void DrawIfChanged();

  // The display's keys are taken while the program waits for a key.
  void WatchBraille(BrailleDisplay& braille) { braille_ = &braille; }

  // After an outside program, which may have set the terminal's mode, left
  // the keypad mode or written over the screen: sets the program's mode
  // again and redraws the whole screen.
  void Reclaim();

  // A termination signal has arrived (or the terminal hung up).
  bool TerminationRequested() const;

  // Draws, then gives the terminal back as it was found. Leaving the
  // alternate screen takes the screen's text away: text meant to stay is
  // printed after this. Once closed, nothing is drawn.
  void Close();

 private:
  // How a cell looks: its colour and reverse attribute.
  struct Look {
    Color color;
    bool reverse;
  };
  // A double-byte character that is one column wide by wcwidth: curses is
  // given two blanks, and the glyph is written at its column afterwards, so
  // the row stays in place whether the terminal draws it one or two wide.
  struct Overlay {
    int row;
    int column;
    std::string utf8;
    Look look;
  };

  Terminal(const Pc98Screen& screen, KeypadDialect dialect, int escape_delay_ms);

  // Draws the rows that changed since the last draw, or every row where
  // what the terminal shows is not known (at start, after a resize or the
  // too-small notice).
  void Draw(bool every_row);
  // Clears the terminal in whatever pen it has, as the first screen is
  // cleared, before the screen is drawn on it again.
  void ClearInTerminalPen();
  // White is curses' pair 0, which it believes the terminal holds after
  // every refresh. Where the terminal's pen is not known (at start, after a
  // clear), curses is made to believe another, so the next white cell sets
  // white on black in full rather than taking the terminal's own colours.
  void ForgetPen();
  // Puts the row's cells, only those that differ from `drawn` where given.
  void DrawRow(int row, std::span<const ScreenCell, Pc98Screen::kColumns> cells,
               const std::array<ScreenCell, Pc98Screen::kColumns>* drawn);
  void DrawCell(int row, int column, const ScreenCell& cell);
  void DrawPair(int row, int column, const ScreenCell& lead, const ScreenCell& trail);
  void Put(int row, int column, wchar_t glyph, Look look);
  // The bytes that set `look` from any pen, as the overlays are written.
  std::string LookBytes(Look look) const;
  void WriteOverlays();
  void DrawTooSmallNotice();
  void ApplyResize();
  // After a stop and continue: the terminal in the program's mode again.
  void TakeBackAfterStop();
  // Switches the keypad between its application and numeric modes.
  void WriteKeypadMode(bool on) const;
  // The next decoded key, key::kTerminate once asked to end, or key::kNone.
  int TakeKey();
  // Waits until input or a signal arrives, or `timeout_ms` passes (-1: no limit).
  void WaitForInput(int timeout_ms);
  // Decodes whatever bytes are waiting, without blocking.
  void ReadInput();
  // Ends a lone ESC (or a cut sequence) once the Esc delay has passed.
  void ExpireEscape();
  int EscapeTimeLeftMs() const;

  const Pc98Screen& screen_;
  KeyDecoder decoder_;
  int escape_delay_ms_;
  termios program_mode_{};
  bool have_program_mode_ = false;
  bool linux_console_;
  bool colors_ = false;
  // A row as it was last drawn, and whether it holds an overlay.
  struct DrawnRow {
    std::array<ScreenCell, Pc98Screen::kColumns> cells;
    bool overlaid = false;
  };
  std::array<DrawnRow, Pc98Screen::kRows> drawn_rows_{};
  std::vector<Overlay> overlays_;  // of the rows the last draw drew
  std::deque<int> keys_;
  int64_t last_byte_ms_ = 0;  // monotonic clock
  bool input_ended_ = false;  // the terminal hung up
  bool must_draw_ = true;     // the next draw draws every row
  bool must_clear_ = false;   // ... after clearing the terminal
  uint64_t drawn_generation_ = 0;
  bool closed_ = false;
  BrailleDisplay* braille_ = nullptr;
};

}  // namespace teno
