// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <string>
#include <string_view>

#include "core/state.h"

namespace teno {

// A command-line word that starts with "-" or "/" is the switch word, never
// a save name; but a word that starts with "/" and holds a further "/" or a
// "." is a Linux path, a save name.
bool IsSwitchWord(std::string_view word);

// True when the file exists or could be created (a created file is removed).
bool ProbeSaveName(Teno& t, const std::string& name);

// Start-up: the name from TENOTXT, then the one from the first argument.
void ResolveEnvironmentSaveName(Teno& t);
void ResolveArgumentSaveName(Teno& t, const std::string& argument);

void UseStandardName(Teno& t);     // "..0"
void UseDateTimeName(Teno& t);     // "..="
void UseCommandLineName(Teno& t);  // "..+"
void UseEnvironmentName(Teno& t);  // "..*"
void UseEnteredName(Teno& t);      // "../", the name of the save-name entry

// "tenomemo.txt", or "tenomemo.txn" in the NABCC modes.
std::string_view StandardSaveName(const Teno& t);

// At save time: the final SaveFileName for SaveNameState, with its warnings.
void ResolveSaveTimeName(Teno& t);

}  // namespace teno
