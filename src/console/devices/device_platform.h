#pragma once

#include <memory>

#include "console/devices/terminal.h"
#include "console/platform.h"
#include "console/system.h"

namespace teno {

// The real machine: the screen model drawn on the terminal, the keys read
// from it, the beeper that TENO_BEEPER chooses, and the POSIX services.
class DevicePlatform : public Platform {
 public:
  // Opens the beeper (its warning, if any, goes to stderr before the screen
  // starts) and the terminal. A terminal that cannot show the screen ends
  // the program with its reason on stderr and exit code 1.
  DevicePlatform();
  DevicePlatform(const DevicePlatform&) = delete;
  DevicePlatform& operator=(const DevicePlatform&) = delete;

  Pc98Screen& Screen() override { return screen_; }
  Beeper& Tones() override { return *beeper_; }
  Keyboard& Keys() override { return *terminal_; }
  System& Dos() override { return system_; }
  [[noreturn]] void Exit(int code, bool keep_text) override;

 private:
  Pc98Screen screen_;
  PosixSystem system_;
  std::unique_ptr<Beeper> beeper_;
  std::unique_ptr<Terminal> terminal_;
};

}  // namespace teno
