// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <sched.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "console/beeper.h"

namespace teno {

// A beeper opened on a thread of its own, so the screen comes up while a
// sound library loads and a server or a device is reached. Its first call
// draws the screen (`about_to_block`) if the opening is not done, then
// waits for it, so no cue is lost or shortened; the opening's warning, if
// any, then goes to `warn` on the caller's thread. The thread takes no
// signal: they stay the main thread's, and so do those of the threads the
// sound libraries start from it. The opening keeps off the CPU the
// program's start-up runs on (see KeptOffCpu).
class OpeningBeeper : public Beeper {
 public:
  // Makes the beeper; a warning it sets is passed on.
  using Open = std::function<std::unique_ptr<Beeper>(std::string& warning)>;

  OpeningBeeper(Open open, std::function<void()> about_to_block,
                std::function<void(const std::string&)> warn);
  ~OpeningBeeper() override;
  OpeningBeeper(const OpeningBeeper&) = delete;
  OpeningBeeper& operator=(const OpeningBeeper&) = delete;

  void StartTone(int hz) override { Opened().StartTone(hz); }
  void StopTone() override { Opened().StopTone(); }
  void Wait(int ms) override { Opened().Wait(ms); }
  void Drain() override { Opened().Drain(); }
  void Mark(int cue) override { Opened().Mark(cue); }
  // Kept for the beeper until it is open: setting it must not wait.
  void SetVolume(int percent) override;

  // The beeper once open; waits like any call.
  Beeper& Opened();

 private:
  std::unique_ptr<Beeper> beeper_;  // the opening thread's until it is joined
  std::string warning_;             // likewise
  std::atomic<bool> open_done_ = false;
  std::function<void()> about_to_block_;
  std::function<void(const std::string&)> warn_;
  std::optional<int> volume_;
  std::thread opening_;
};

// While it lives, the calling thread, and every thread it starts, runs on
// any of the process's CPUs but `cpu`: loading a sound library and reaching
// a server there would slow the start-up that shares the CPU (a new thread
// starts beside its parent). At its end every thread of the process has
// the CPUs the caller had before.
class KeptOffCpu {
 public:
  explicit KeptOffCpu(int cpu);
  ~KeptOffCpu();
  KeptOffCpu(const KeptOffCpu&) = delete;
  KeptOffCpu& operator=(const KeptOffCpu&) = delete;

 private:
  cpu_set_t previous_{};
  bool narrowed_ = false;
};

}  // namespace teno
