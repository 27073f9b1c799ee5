// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <string_view>

#include "core/state.h"

namespace teno {

void ToggleTenKeyMode(Teno& t);              // ","
void SwitchInputMode(Teno& t);               // "/"
void SwitchLetterSet(Teno& t);               // "*"
void ToggleWidth(Teno& t);                   // ".0"
void SwitchSide(Teno& t);                    // ".,"
void SetCharacterMonitor(Teno& t, bool on);  // "...6" and "...5"

// The switch word of the command line ("/m3z1"), applied in the order written.
void ApplySwitchWord(Teno& t, std::string_view word);

}  // namespace teno
