// SPDX-License-Identifier: LGPL-2.1-or-later
// Apart from the rest of the harness, so that tests which only Call routines
// link without the start-up.
#include <utility>

#include "files/settings_file.h"
#include "harness/fake_platform.h"
#include "shell/key_loop.h"
#include "shell/startup.h"

namespace teno::testing {

RunResult TenoRun::Run(std::vector<std::string> words, std::string_view keys) {
  // As main does: the settings file first.
  teno.user_settings = ReadSettingsFile(platform.system);
  teno.Arguments = std::move(words);
  platform.keyboard.Push(keys);
  return Call([this] { RunTeno(teno); });
}

RunResult TenoRun::Continue(std::string_view keys) {
  platform.keyboard.Push(keys);
  return Call([this] { RunKeyLoop(teno); });
}

}  // namespace teno::testing
