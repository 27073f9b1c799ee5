// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "console/beeper.h"

namespace teno {

// A beeper opened at its first use, once the screen is drawn
// (`about_to_block`), so the screen never waits for the probes, the sound
// libraries or the server; the first cue waits for them instead, so no cue
// is lost or shortened. (Opened on a thread of its own from the start, it
// was measured to slow the start-up beside it as much as it saved.) The
// opening's warning, if any, then goes to `warn`. The threads the sound
// libraries start take no asynchronous signal: those stay the main thread's.
class OpeningBeeper : public Beeper {
 public:
  // Makes the beeper; a warning it sets is passed on.
  using Open = std::function<std::unique_ptr<Beeper>(std::string& warning)>;

  OpeningBeeper(Open open, std::function<void()> about_to_block,
                std::function<void(const std::string&)> warn);

  void StartTone(int hz) override { Opened().StartTone(hz); }
  void StopTone() override { Opened().StopTone(); }
  void Wait(int ms) override { Opened().Wait(ms); }
  void Drain() override { Opened().Drain(); }
  void Mark(int cue) override { Opened().Mark(cue); }
  void Play(std::span<const BeeperCall> calls) override { Opened().Play(calls); }
  // Kept for the beeper until it is open: setting it opens nothing.
  void SetVolume(int percent) override;

  // The beeper, opened now if it was not.
  Beeper& Opened();

 private:
  Open open_;
  std::function<void()> about_to_block_;
  std::function<void(const std::string&)> warn_;
  std::optional<int> volume_;
  std::unique_ptr<Beeper> beeper_;
};

}  // namespace teno
