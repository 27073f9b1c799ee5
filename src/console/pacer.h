// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace teno {

// Keeps a beeper's waits in real time. A stretch of waits starts at the
// first beeper call after the last Drain; its deadline is that moment plus
// the waits so far, slept to with absolute CLOCK_MONOTONIC deadlines, so
// neither many short sleeps nor slow callers make the time drift.
class Pacer {
 public:
  // `about_to_block` (may be empty) runs right before the beeper blocks for
  // real: a sleep here, or a device write or drain that will wait.
  explicit Pacer(std::function<void()> about_to_block = {});

  // Starts a stretch now unless one is open.
  void Begin();
  // Moves the deadline on by `ms` milliseconds (starting a stretch if need be).
  void Advance(int ms);
  // Returns at the deadline; at once when it has passed or no stretch is open.
  void SleepUntilDeadline();
  // Closes the stretch: the next call starts a new one.
  void End();

  // Runs the about-to-block call (for a beeper that blocks in a device).
  void AboutToBlock() const;

 private:
  std::function<void()> about_to_block_;
  bool open_ = false;
  timespec start_{};        // CLOCK_MONOTONIC
  int64_t elapsed_ms_ = 0;  // waits since start_
};

}  // namespace teno
