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

// The English set typed for a while from kana ends: back to kana, with cue
// T22, and no capitals (they belong to the set they were typed in).
void EndTemporaryLetterSet(Teno& t);

// A command-line word that starts with "-" or "/" is the switch word, never
// a save name; but a word that starts with "/" and holds a further "/" or a
// "." is a Linux path, a save name.
bool IsSwitchWord(std::string_view word);
// The switch word of the command line ("/m3z1"), applied in the order written.
void ApplySwitchWord(Teno& t, std::string_view word);

}  // namespace teno
