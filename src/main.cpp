// SPDX-License-Identifier: LGPL-2.1-or-later
#include <clocale>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/devices/device_platform.h"
#include "core/state.h"
#include "files/settings_file.h"
#include "shell/help_text.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  // Printed before the sound device and the terminal are opened: no cue, and
  // the text itself rather than a screen.
  if (const std::optional<std::string> text = teno::InformationAskedFor(words)) {
    if (std::fputs(text->c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
      std::perror("teno: standard output");
      return 1;
    }
    return 0;
  }
  // File names arrive in the locale's encoding, and the system's error texts
  // in its language; nothing else here reads the locale, and each category
  // more is a file opened at every start.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  const teno::PosixSystem system;
  teno::UserSettings settings = teno::ReadSettingsFile(system);
  teno::DevicePlatform platform({settings.Sound, teno::SettingsFilePath(system) + ": sound = ",
                                 settings.Volume, settings.EscWaitMs, settings.Braille});
  teno::Teno teno(platform);
  teno.user_settings = std::move(settings);
  teno.Arguments = words;
  teno::RunTeno(teno);
}
