#pragma once

#include <string_view>

#include "shell/state.h"

namespace teno {

// Start-up with t.Arguments, then the key loop; ends only through
// Platform::Exit.
[[noreturn]] void RunTeno(Teno& t);

void ShowBanner(Teno& t);
void ShowUsage(Teno& t);
void ShowHintLine(Teno& t);  // also sets HintLinePending
void EraseHintLine(Teno& t);
[[noreturn]] void Shutdown(Teno& t);

// A file operation met a device fault: `code` is the DOS critical-error
// code, `where` the mount point that holds the file.
void CriticalErrorHandler(Teno& t, int code, std::string_view where);
// The failed operation was a device fault, already shown by the handler:
// true once, and the signal is spent so it cannot reach the kana decoder.
bool TakeCriticalErrorSignal(Teno& t);

}  // namespace teno
