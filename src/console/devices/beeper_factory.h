// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "console/beeper.h"

namespace teno {

// The beeper that `setting` (the value of TENO_BEEPER) asks for:
//   "alsa" or ""     the default ALSA device
//   "alsa:DEVICE"    that ALSA device ("alsa:null", "alsa:plughw:1")
//   "log:FILE"       every call written to FILE, nothing sounded or slept
//   "none"           silence that keeps the cues' real time
// When the asked-for beeper cannot be had, `warning` gets one line to print
// on stderr before the screen starts ("teno: ..."), and the silent beeper
// keeps the pacing; otherwise `warning` is left empty. An unknown setting
// is warned about and the default device is used.
//
// `about_to_block` (may be empty) is called right before the beeper blocks
// for real: before a sleep, a drain, or a device write that has to wait for
// room. That is the moment to draw the screen, as drawing earlier would
// delay the cue. It may be called many times in one cue (each time the
// buffer is full), so it should cost little when nothing changed. The log
// beeper never blocks and never calls it.
std::unique_ptr<Beeper> MakeBeeper(std::string_view setting, std::string& warning,
                                   std::function<void()> about_to_block = {});

}  // namespace teno
