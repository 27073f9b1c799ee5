// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "core/state.h"

namespace teno {

// "..(CR)" and "...(CR)" (dot_prefix::kSave or kSaveAndQuit), and the automatic save:
// appends the text and a final line feed to the file that ResolveSaveTimeName
// names. Saved, the pad is empty, the prefixes and armed commands are dropped
// and, after "...(CR)", true: the program is to end. Not saved, the pad stays
// as it was and row 24 says so.
bool SaveText(Teno& t);
// A termination request: nobody may be there to hear a failed save, so the
// text goes to the chosen name, else the standard name in the working
// directory, else the standard name in the home directory, else a file of
// its own in $TMPDIR (or /tmp). The platform is left a line for stderr that
// says where the text went.
void SaveBeforeTermination(Teno& t);

}  // namespace teno
