// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/state.h"

namespace teno {

// The program's own folder for recovery files: $XDG_STATE_HOME/teno (when
// it is an absolute path), else ~/.local/state/teno; none without either.
// After it come the last-resort folders of the closing save.
std::vector<std::string> RecoveryFolders(Teno& t);

// The text that no save has written, kept before a quit that leaves the save
// file alone (Esc): a new file, named by the date and time, in the first
// recovery folder that takes it whole, written as a save writes. Its path,
// or nullopt when nothing was there to keep or no folder took it. The
// platform is left a line for stderr either way.
std::optional<std::string> KeepUnsavedText(Teno& t);

}  // namespace teno
