// SPDX-License-Identifier: LGPL-2.1-or-later
#include <clocale>
#include <utility>

#include "console/devices/device_platform.h"
#include "core/state.h"
#include "files/settings_file.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  // File names arrive in the locale's encoding.
  std::setlocale(LC_ALL, "");
  teno::UserSettings settings = teno::ReadSettingsFile(teno::PosixSystem());
  teno::DevicePlatform platform({settings.Sound, settings.Volume, settings.EscWaitMs});
  teno::Teno teno(platform);
  teno.user_settings = std::move(settings);
  teno.Arguments.assign(argv + 1, argv + argc);
  teno::RunTeno(teno);
}
