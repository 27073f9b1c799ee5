// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/pacer.h"

#include <cerrno>
#include <utility>

namespace teno {
namespace {

// Turns a run of requested waits into one absolute deadline and sleeps until it. Advance only adds
// to the sum, and SleepUntilDeadline leaves the stretch open, so later waits extend the same
// deadline until End.
constexpr int64_t kNanosPerSecond = 1'000'000'000;

timespec Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}

// Keeps tv_nsec below one second: 900,000,000 ns plus 1200 ms gives 1,100,000,000, so tv_sec grows
// by 1 + 1 and 100,000,000 remains.
timespec Plus(timespec start, int64_t ms) {
  const int64_t nanos = start.tv_nsec + (ms % 1000) * 1'000'000;
  start.tv_sec += static_cast<time_t>(ms / 1000 + nanos / kNanosPerSecond);
  start.tv_nsec = static_cast<long>(nanos % kNanosPerSecond);
  return start;
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

Pacer::Pacer(std::function<void()> about_to_block) : about_to_block_(std::move(about_to_block)) {}

void Pacer::Begin() {
  if (open_) return;
  open_ = true;
  start_ = Now();
  elapsed_ms_ = 0;
}

void Pacer::Advance(int ms) {
  Begin();
  if (ms > 0) elapsed_ms_ += ms;
}

void Pacer::SleepUntilDeadline() {
  if (!open_) return;
  const timespec deadline = Plus(start_, elapsed_ms_);
  // A caller already late returns before the callback, since nothing will block.
  if (!Before(Now(), deadline)) return;
  AboutToBlock();
  // Absolute, so a signal that cuts the sleep short costs nothing to resume.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

void Pacer::End() { open_ = false; }

void Pacer::AboutToBlock() const {
  if (about_to_block_) about_to_block_();
}

}  // namespace teno
