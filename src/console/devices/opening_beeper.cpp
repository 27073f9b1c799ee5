// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/devices/opening_beeper.h"

#include <dirent.h>
#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <utility>

namespace teno {

OpeningBeeper::OpeningBeeper(Open open, std::function<void()> about_to_block,
                             std::function<void(const std::string&)> warn)
    : about_to_block_(std::move(about_to_block)), warn_(std::move(warn)) {
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  opening_ = std::thread([this, open = std::move(open), main_cpu = sched_getcpu()] {
    const KeptOffCpu away(main_cpu);
    beeper_ = open(warning_);
    open_done_ = true;
  });
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

OpeningBeeper::~OpeningBeeper() {
  if (opening_.joinable()) opening_.join();
}

void OpeningBeeper::SetVolume(int percent) {
  if (opening_.joinable()) {
    volume_ = percent;
  } else {
    beeper_->SetVolume(percent);
  }
}

Beeper& OpeningBeeper::Opened() {
  if (!opening_.joinable()) return *beeper_;
  if (!open_done_ && about_to_block_) about_to_block_();
  opening_.join();
  if (volume_) beeper_->SetVolume(*volume_);
  if (!warning_.empty() && warn_) warn_(warning_);
  return *beeper_;
}

KeptOffCpu::KeptOffCpu(int cpu) {
  if (cpu < 0 || cpu >= CPU_SETSIZE || sched_getaffinity(0, sizeof previous_, &previous_) != 0) {
    return;
  }
  cpu_set_t others = previous_;
  CPU_CLR(cpu, &others);
  narrowed_ = CPU_COUNT(&others) > 0 && sched_setaffinity(0, sizeof others, &others) == 0;
}

KeptOffCpu::~KeptOffCpu() {
  if (!narrowed_) return;
  // The threads started meanwhile took the narrower set.
  DIR* tasks = opendir("/proc/self/task");
  if (tasks != nullptr) {
    while (const dirent* task = readdir(tasks)) {
      const pid_t id = static_cast<pid_t>(std::atoi(task->d_name));
      if (id > 0) sched_setaffinity(id, sizeof previous_, &previous_);
    }
    closedir(tasks);
  }
  sched_setaffinity(0, sizeof previous_, &previous_);
}

}  // namespace teno
