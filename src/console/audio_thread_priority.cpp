// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/audio_thread_priority.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace teno {
namespace {

// What a desktop's sound server gives its own main thread.
constexpr int kNice = -11;
// The shortest slice the kernel grants, in nanoseconds.
constexpr uint64_t kSliceNs = 100'000;
constexpr uint64_t kResetOnFork = 0x01;  // SCHED_FLAG_RESET_ON_FORK

// The kernel's struct sched_attr (glibc has no wrapper before 2.41).
struct SchedAttr {
  uint32_t size = sizeof(SchedAttr);
  uint32_t sched_policy = SCHED_OTHER;
  uint64_t sched_flags = kResetOnFork;
  int32_t sched_nice = 0;
  uint32_t sched_priority = 0;
  uint64_t sched_runtime = 0;
  uint64_t sched_deadline = 0;
  uint64_t sched_period = 0;
};

}  // namespace

AudioPriority RaiseAudioThread() {
  sched_param priority{};
  priority.sched_priority = sched_get_priority_min(SCHED_RR);
  // For the calling thread only (0), and never for what it forks.
  if (sched_setscheduler(0, SCHED_RR | SCHED_RESET_ON_FORK, &priority) == 0) {
    return AudioPriority::kRealtime;
  }
  // A thread's own nice value on Linux: its id as the process.
  const bool nicer = setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNice) == 0;
  const bool sooner = ShortenAudioThreadSlice();
  return nicer    ? AudioPriority::kNice
         : sooner ? AudioPriority::kShortSlice
                  : AudioPriority::kOrdinary;
}

bool ShortenAudioThreadSlice() {
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  if (errno != 0) return false;
  SchedAttr attributes;
  attributes.sched_nice = nice;
  attributes.sched_runtime = kSliceNs;
  return syscall(SYS_sched_setattr, 0, &attributes, 0) == 0;
}

}  // namespace teno
