#pragma once

#include "shell/state.h"

namespace teno {

void DrawInitialModeLine(Teno& t);
// Redraws row 25 from the settings; the cursor stays where it was.
void ShowModeLine(Teno& t);
// Plays the settings as a sequence of cues.
void PlayModeStatus(Teno& t);

}  // namespace teno
