// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <string_view>

#include "core/state.h"

namespace teno {

// From here on a device fault in a file operation of the System is shown on
// the cursor row with Cue::kFileProblem, and raises CriticalErrorRaised.
void InstallCriticalErrorHandler(Teno& t);

// A file operation met a device fault: `code` is the DOS critical-error
// code, `where` the mount point that holds the file. A pending prefix ends
// with the failed command.
void CriticalErrorHandler(Teno& t, int code, std::string_view where);

// The failed operation was a device fault, already shown by the handler:
// true once, and the signal is spent.
bool TakeCriticalErrorSignal(Teno& t);

}  // namespace teno
