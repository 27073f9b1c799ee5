#include "console/devices/device_platform.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/devices/beeper_factory.h"

namespace teno {

DevicePlatform::DevicePlatform() {
  const char* setting = std::getenv("TENO_BEEPER");
  std::string warning;
  // Every blocking wait of a cue is a moment to bring the screen up to date.
  beeper_ = MakeBeeper(setting != nullptr ? setting : "", warning, [this] {
    if (terminal_ != nullptr) terminal_->DrawIfChanged();
  });
  if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
  std::string error;
  terminal_ = Terminal::Open(screen_, error);
  if (terminal_ == nullptr) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
  }
}

void DevicePlatform::Exit(int code, bool keep_text) {
  terminal_->Close(keep_text);
  beeper_.reset();  // closes the sound device cleanly
  std::exit(code);
}

}  // namespace teno
