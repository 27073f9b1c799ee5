#pragma once

#include "shell/state.h"

namespace teno {

// Builds one cell per turn until an exit ends the program.
[[noreturn]] void RunKeyLoop(Teno& t);

// Reads one key without echo. A termination request (the terminal closed,
// SIGTERM, SIGINT) saves the text as "..(CR)" would and ends the program.
int ReadKey(Teno& t);

}  // namespace teno
