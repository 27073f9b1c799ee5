// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "console/devices/terminal.h"
#include "console/platform.h"
#include "console/system.h"

namespace teno {

// What the settings file chose for the devices; the environment's
// TENO_BEEPER, ESCDELAY and TENO_BRAILLE win over it.
struct DeviceChoices {
  std::optional<std::string> sound;  // as TENO_BEEPER names a device
  std::string sound_named_as;        // how a warning names it: "FILE: sound = "
  int volume = 100;                  // percent
  std::optional<int> esc_wait_ms;
  bool braille = true;  // a braille display, when a BrlAPI server answers
};

// The real machine: the screen model drawn on the terminal, the keys read
// from it, the beeper that TENO_BEEPER chooses, a braille display where a
// BrlAPI server gives one, and the POSIX services.
class DevicePlatform : public Platform {
 public:
  // Starts the beeper (its warning, if any, goes to stderr before the
  // screen starts, or at the end when the beeper is opened at its first
  // use) and opens the terminal. A braille display is looked for once the
  // screen is up; its warning goes to stderr at the end, before the notes.
  // A terminal that cannot show the screen ends the program with its reason
  // on stderr and exit code 1. Without a terminal (a pipe or a file), the
  // program runs on until it needs a key, so "?" prints its screen there
  // ("--help" and "--version" never get here: main prints them).
  explicit DevicePlatform(const DeviceChoices& choices = {});
  DevicePlatform(const DevicePlatform&) = delete;
  DevicePlatform& operator=(const DevicePlatform&) = delete;

  Pc98Screen& Screen() override { return screen_; }
  Beeper& Tones() override { return *beeper_; }
  Keyboard& Keys() override;
  System& Dos() override { return system_; }
  BrailleDisplay& Braille() override;
  [[noreturn]] void Exit(int code, bool keep_text) override;

 private:
  // The keys when there is no terminal: the first key asked for says so on
  // stderr and asks the program to end.
  class NoKeys : public Keyboard {
   public:
    int ReadKey() override;
    int PollKey() override;

   private:
    bool told_ = false;
  };

  // On stderr before the screen is up, else with the notes at the end.
  void Warn(const std::string& warning);
  // The braille display, looked for once the screen is up (its probe would
  // delay the first screen), at the first wait or the first use.
  void OpenBrailleIfWanted();

  Pc98Screen screen_;
  PosixSystem system_;
  std::unique_ptr<Beeper> beeper_;
  bool braille_wanted_ = false;  // asked for and not yet looked for
  std::unique_ptr<BrailleDisplay> braille_;
  std::string braille_warning_;  // for stderr at the end, before the notes
  std::unique_ptr<Terminal> terminal_;
  NoKeys no_keys_;
};

}  // namespace teno
