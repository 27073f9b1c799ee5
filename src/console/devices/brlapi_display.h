// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <memory>
#include <string>

#include "console/braille_display.h"
#include "console/system.h"

namespace teno {

// A braille display reached through a BrlAPI server (brltty's), with
// libbrlapi loaded only when it is there. Every call returns at once: a
// write the server cannot take now is left for the next one, and a server
// that is gone or refuses leaves the program as it was without one.
//
// The display for this terminal, or nullptr: the library is not
// installed, or no server answered. `warning` says why in
// one line when the user named a server (BRLAPI_HOST); without one, no
// server is the ordinary case and nothing is said.
std::unique_ptr<BrailleDisplay> OpenBrlapiDisplay(const System& system, std::string& warning);

}  // namespace teno
