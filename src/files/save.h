// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/state.h"

namespace teno {

// Where a text goes when no folder of the user's own takes it: $TMPDIR (when
// set), /tmp, then $HOME (when set).
std::vector<std::string> LastResortFolders(Teno& t);
// The pad as a save writes it: every line ended.
std::string TextForFile(const Teno& t);
// A file name as a line for the terminal: absolute, without control bytes.
std::string ShownPath(std::string_view name);

// "..(CR)" and "...(CR)" (dot_prefix::kSave or kSaveAndQuit), and the automatic save:
// appends the text and a final line feed to the file that ResolveSaveTimeName
// names. Saved, the pad is empty, the prefixes and armed commands are dropped
// and, after "...(CR)", true: the program is to end. Not saved, the pad stays
// as it was and row 24 says so.
bool SaveText(Teno& t);
// A termination request: nobody may be there to hear a failed save, so the
// text goes to the chosen name, else the standard name in the working
// directory, else the standard name in the home directory, else a file of
// its own in one of the LastResortFolders. The platform is left a line for stderr that
// says where the text went.
void SaveBeforeTermination(Teno& t);

}  // namespace teno
