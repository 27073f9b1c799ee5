// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <string>
#include <string_view>

#include "harness/fake_platform.h"

namespace teno::testing {

// The cues after the start-up's own (T01 and the ready cue T31).
inline std::string CuesAfterStartup(const TenoRun& run) {
  const std::string log = run.platform.beeper.CueLog();
  constexpr std::string_view kStartup = "T01 T31";
  if (log.rfind(kStartup, 0) != 0) return "start-up cues missing: " + log;
  return log.size() > kStartup.size() ? log.substr(kStartup.size() + 1) : "";
}

}  // namespace teno::testing
