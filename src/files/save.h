#pragma once

#include "shell/state.h"

namespace teno {

// "..(CR)" and "...(CR)" (DotPrefixCount 2 or 3), and the automatic save.
void SaveText(Teno& t);
// "....(CR)".
void ConfirmQuit(Teno& t);

}  // namespace teno
