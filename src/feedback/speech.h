// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "core/state.h"

namespace teno {

// "...1" to "...4": runs vdctrl with the switch word of `key` (key echo off,
// on; voice off, on). vdctrl is looked for in each PATH entry, then beside the
// program, then in <program dir>/../libexec/teno, where the install puts it.
void SwitchSpeech(Teno& t, int key);

// On the way out: whatever the switches turned off is switched on again,
// silently, through the same vdctrl.
void SwitchSpeechBackOn(Teno& t);

}  // namespace teno
