// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/devices/device_platform.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "console/devices/beeper_factory.h"
#include "console/devices/brlapi_display.h"

namespace teno {
DevicePlatform::DevicePlatform(const DeviceChoices& choices) {
  // A write past a file-size limit, or into a closed pipe, then fails as a
  // full disk does, into the save's own failure path.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  const std::optional<std::string> environment_sound = system_.GetEnvironment("TENO_BEEPER");
  const bool from_file = !environment_sound && choices.sound && !choices.sound_named_as.empty();
  const std::string setting = environment_sound.value_or(choices.sound.value_or(""));
  // Every blocking wait of a cue or a program run is a moment to bring the
  // screen up to date; the first is also the moment to look for a braille
  // display, once the screen is up.
  const auto draw = [this] {
    if (terminal_ == nullptr) return;
    terminal_->DrawIfChanged();
    OpenBrailleIfWanted();
  };
  SoundContext context;
  if (from_file) context.named_as = choices.sound_named_as;
  beeper_ = StartBeeper(
      setting, [this](const std::string& warning) { Warn(warning); }, draw, context);
  beeper_->SetVolume(choices.volume);
  system_.SetAboutToBlock(draw);
  system_.SetAfterProgram([this] {
    if (terminal_ != nullptr) terminal_->Reclaim();
  });
  system_.SetTerminationCheck(
      [this] { return terminal_ != nullptr && terminal_->TerminationRequested(); });
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return;
  const std::string braille = system_.GetEnvironment("TENO_BRAILLE").value_or("");
  braille_wanted_ = braille == "on" || (braille != "off" && choices.braille);
  std::string error;
  const int escape_delay_ms =
      EscapeDelayMs(system_.GetEnvironment("ESCDELAY"),
                    choices.esc_wait_ms.value_or(KeyDecoder::kDefaultEscapeDelayMs));
  terminal_ = Terminal::Open(screen_, escape_delay_ms, error);
  if (terminal_ == nullptr) {
    // The display's warning, if any, still comes before the reason.
    OpenBrailleIfWanted();
    if (!braille_warning_.empty()) std::fprintf(stderr, "%s\n", braille_warning_.c_str());
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
  }
}

void DevicePlatform::Warn(const std::string& warning) {
  // Once the screen is up, a warning waits for the end, as the settings' do.
  if (terminal_ == nullptr) {
    std::fprintf(stderr, "%s\n", warning.c_str());
  } else {
    LeaveNote(warning);
  }
}

void DevicePlatform::OpenBrailleIfWanted() {
  if (!std::exchange(braille_wanted_, false)) return;
  braille_ = OpenBrlapiDisplay(system_, braille_warning_);
  if (braille_ != nullptr && terminal_ != nullptr) terminal_->WatchBraille(*braille_);
}

BrailleDisplay& DevicePlatform::Braille() {
  OpenBrailleIfWanted();
  if (braille_ != nullptr) return *braille_;
  return Platform::Braille();
}

Keyboard& DevicePlatform::Keys() {
  if (terminal_ != nullptr) return *terminal_;
  return no_keys_;
}

void DevicePlatform::Exit(int code, bool keep_text) {
  if (terminal_ != nullptr) terminal_->Close();
  braille_.reset();  // the display goes back to brltty
  // On the main screen by now, where the text stays after the program.
  if (keep_text) {
    std::fputs(screen_.UsedText().c_str(), stdout);
    std::fflush(stdout);
  }
  // First, as when the display was looked for before the screen.
  if (!braille_warning_.empty()) std::fprintf(stderr, "%s\n", braille_warning_.c_str());
  if (!Note().empty()) std::fprintf(stderr, "%s\n", Note().c_str());
  beeper_.reset();  // closes the sound device cleanly
  std::exit(code);
}

int DevicePlatform::NoKeys::ReadKey() {
  if (!told_) std::fprintf(stderr, "%s\n", Terminal::kNotATerminal);
  told_ = true;
  return key::kTerminate;
}

int DevicePlatform::NoKeys::PollKey() { return key::kNone; }

}  // namespace teno
