#pragma once

#include "shell/state.h"

namespace teno {

// Writes the summary of every key command (the console wraps its lines).
void WriteCommandList(Teno& t);

}  // namespace teno
