// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// The recording beeper's events read back in the notation of the cue table,
// so that expected melodies are written as the table writes them:
// "1500/100" (a tone for 100 ms), "rest 100", "hold 500", "end" (2000 Hz
// started and stopped at once), "T83" (a cue begins) and "drain"; "start f"
// and "stop" for a start or stop that no wait follows.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "harness/fake_platform.h"

namespace teno::testing {

// With `outline`, each cue stands as its id alone: its steps up to its
// drain are left out.
inline std::string Steps(const std::vector<BeepEvent>& events, bool outline = false) {
  using Kind = BeepEvent::Kind;
  std::vector<std::string> steps;
  char step[32];
  for (size_t i = 0; i < events.size(); ++i) {
    const BeepEvent& event = events[i];
    if (outline && event.kind == Kind::kMark) {
      std::snprintf(step, sizeof step, "T%02d", event.value);
      steps.emplace_back(step);
      while (i < events.size() && events[i].kind != Kind::kDrain) ++i;
      continue;
    }
    const BeepEvent* next = i + 1 < events.size() ? &events[i + 1] : nullptr;
    const bool then_wait = next != nullptr && next->kind == Kind::kWait;
    switch (event.kind) {
      case Kind::kMark:
        std::snprintf(step, sizeof step, "T%02d", event.value);
        break;
      case Kind::kStart:
        if (then_wait) {
          std::snprintf(step, sizeof step, "%d/%d", event.value, next->value);
          ++i;
        } else if (event.value == 2000 && next != nullptr && next->kind == Kind::kStop) {
          std::snprintf(step, sizeof step, "end");
          ++i;
        } else {
          std::snprintf(step, sizeof step, "start %d", event.value);
        }
        break;
      case Kind::kStop:
        if (then_wait) {
          std::snprintf(step, sizeof step, "rest %d", next->value);
          ++i;
        } else {
          std::snprintf(step, sizeof step, "stop");
        }
        break;
      case Kind::kWait:
        std::snprintf(step, sizeof step, "hold %d", event.value);
        break;
      case Kind::kDrain:
        std::snprintf(step, sizeof step, "drain");
        break;
    }
    steps.emplace_back(step);
  }
  std::string joined;
  for (const std::string& s : steps) {
    if (!joined.empty()) joined += ", ";
    joined += s;
  }
  return joined;
}

inline std::string Outline(const std::vector<BeepEvent>& events) { return Steps(events, true); }

// ( steps )×n, written out.
inline std::string Times(int n, std::string_view steps) {
  std::string joined;
  for (int i = 0; i < n; ++i) {
    if (!joined.empty()) joined += ", ";
    joined += steps;
  }
  return joined;
}

// The total of every wait, in ms: how long the events take to hear.
inline int64_t TotalMs(const std::vector<BeepEvent>& events) {
  int64_t total = 0;
  for (const BeepEvent& event : events) {
    if (event.kind == BeepEvent::Kind::kWait) total += event.value;
  }
  return total;
}

}  // namespace teno::testing
