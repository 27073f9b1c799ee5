// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

#include "console/beeper.h"
#include "console/braille_display.h"
#include "console/keyboard.h"
#include "console/pc98_screen.h"
#include "console/system.h"

namespace teno {

// Everything the program needs of the machine.
class Platform {
 public:
  virtual ~Platform() = default;
  // The same screen for the platform's whole life.
  virtual Pc98Screen& Screen() = 0;
  virtual Beeper& Tones() = 0;
  virtual Keyboard& Keys() = 0;
  virtual System& Dos() = 0;
  // A braille display where one is connected; none by default. Once asked
  // for, the same object for the platform's whole life.
  virtual BrailleDisplay& Braille() { return no_braille_; }
  // Ends the run with `code`. With `keep_text` the screen's text stays on
  // the terminal afterwards (the usage and command-list exits).
  [[noreturn]] virtual void Exit(int code, bool keep_text) = 0;

  // A line for stderr at the end of the run, once the terminal is given
  // back: where the closing save put the text, a settings line not used.
  void LeaveNote(std::string_view line) {
    if (!note_.empty()) note_ += '\n';
    note_ += line;
  }
  const std::string& Note() const { return note_; }

 private:
  std::string note_;
  NoBrailleDisplay no_braille_;
};

// Platform::Exit for callers that must not return: the compiler does not
// carry [[noreturn]] through a virtual call.
[[noreturn]] inline void EndProgram(Platform& platform, int code, bool keep_text) {
  platform.Exit(code, keep_text);
  std::abort();
}

}  // namespace teno
