// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/devices/opening_beeper.h"

#include <pthread.h>
#include <signal.h>

#include <utility>

namespace teno {

// Holds back open_ until Opened() first needs the beeper, keeping the last volume set before then
// to apply once it exists.
OpeningBeeper::OpeningBeeper(Open open, std::function<void()> about_to_block,
                             std::function<void(const std::string&)> warn)
    : open_(std::move(open)), about_to_block_(std::move(about_to_block)), warn_(std::move(warn)) {}

void OpeningBeeper::SetVolume(int percent) {
  if (beeper_ == nullptr) {
    volume_ = percent;
  } else {
    beeper_->SetVolume(percent);
  }
}

Beeper& OpeningBeeper::Opened() {
  if (beeper_ != nullptr) return *beeper_;
  if (about_to_block_) about_to_block_();
  // Threads started now inherit this mask; a fault still reaches its handler.
  sigset_t blocked;
  sigset_t previous;
  sigfillset(&blocked);
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) {
    sigdelset(&blocked, fault);
  }
  pthread_sigmask(SIG_SETMASK, &blocked, &previous);
  std::string warning;
  beeper_ = open_(warning);
  // Signals held back during open_ can reach this thread again, before warn_ runs.
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  // open_ runs once, so whatever it captured is released here.
  open_ = nullptr;
  // The optional tells 0 from unset: SetVolume(0) before opening still reaches the beeper.
  if (volume_) beeper_->SetVolume(*volume_);
  if (!warning.empty() && warn_) warn_(warning);
  return *beeper_;
}

}  // namespace teno
