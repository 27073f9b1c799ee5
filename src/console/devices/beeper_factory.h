// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/beeper.h"
#include "console/devices/sound_presence.h"

namespace teno {

// What the choice rests on besides the setting.
struct SoundContext {
  // How a warning names the setting, up to its value: the environment's
  // "TENO_BEEPER=", or "FILE: sound = " for the settings file.
  std::string_view named_as = "TENO_BEEPER=";
  // What the machine has, for the choice with no setting; probed when not given.
  std::optional<SoundPresence> presence;
};

// The beeper that `setting` (the value of TENO_BEEPER) asks for:
//   ""               the sound server when one answers, else the default ALSA device;
//                    neither is tried where SoundPresence says it cannot be there
//   "alsa"           the default ALSA device
//   "alsa:DEVICE"    that ALSA device ("alsa:null", "alsa:plughw:1")
//   "pulse"          the sound server (PulseAudio, or PipeWire's pulse server)
//   "pulse:SINK"     that sink of the sound server
//   "log:FILE"       every call written to FILE, nothing sounded or slept
//   "none"           silence that keeps the cues' real time
// When the asked-for beeper cannot be had, `warning` gets one line to print
// on stderr before the screen starts ("teno: ..."), and the silent beeper
// keeps the pacing; otherwise `warning` is left empty. An unknown setting
// is warned about and taken as "". The sound libraries are loaded only
// when their backend is tried, so "log:" and "none" never load them.
//
// `about_to_block` (may be empty) is called right before the beeper blocks
// for real: before a sleep, a drain, or a device write that has to wait for
// room. That is the moment to draw the screen, as drawing earlier would
// delay the cue. It may be called many times in one cue (each time the
// buffer is full), so it should cost little when nothing changed. The log
// beeper never blocks and never calls it.
std::unique_ptr<Beeper> MakeBeeper(std::string_view setting, std::string& warning,
                                   std::function<void()> about_to_block = {},
                                   const SoundContext& context = {});

// MakeBeeper for the program's start: every setting but "none" and "log:"
// is looked into and opened at the beeper's first use, after the screen is
// drawn (an OpeningBeeper), so the screen never waits for the probes, the
// sound libraries or the server; the two others are made at once. The
// warning, if any, goes to `warn`: at once, or at that first use.
std::unique_ptr<Beeper> StartBeeper(std::string_view setting,
                                    std::function<void(const std::string&)> warn,
                                    std::function<void()> about_to_block,
                                    const SoundContext& context = {});

}  // namespace teno
