// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "core/state.h"

namespace teno {

// "...1" to "...4": runs the first vdctrl found on PATH with the switch word
// of `key` (key echo off, on; voice off, on).
void SwitchSpeech(Teno& t, int key);

}  // namespace teno
