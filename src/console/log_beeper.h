// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "console/beeper.h"

namespace teno {

// Writes every beeper call to a file instead of sounding it, one line each,
// headed by the virtual time in ms since the start (the sum of the waits):
//   "0 cue T30", "0 tone 1500", "0 wait 100", "100 stop".
// It never sleeps, so whole runs can be checked cue by cue. A cue's lines
// are written when it ends (its Drain), a call outside any cue at once.
class LogBeeper : public Beeper {
 public:
  // Creates (or empties) the file; nullptr with `error` set when it cannot.
  static std::unique_ptr<LogBeeper> Open(const std::string& path, std::string& error);
  ~LogBeeper() override;
  LogBeeper(const LogBeeper&) = delete;
  LogBeeper& operator=(const LogBeeper&) = delete;

  void StartTone(int hz) override;
  void StopTone() override;
  void Wait(int ms) override;
  void Drain() override;
  void Mark(int cue) override;

 private:
  explicit LogBeeper(std::FILE* file) : file_(file) {}
  // One line at the current time: "<ms> <what>[ <value>]".
  void Put(const char* what, std::optional<int> value = std::nullopt);

  std::FILE* file_;
  int64_t now_ms_ = 0;
  bool in_cue_ = false;  // marked and not yet drained
};

}  // namespace teno
