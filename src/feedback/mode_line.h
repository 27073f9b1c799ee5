// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "core/state.h"
#include "feedback/tone_cues.h"

namespace teno {

void DrawInitialModeLine(Teno& t);
// Redraws row 25 from the settings; the cursor stays where it was.
void ShowModeLine(Teno& t);
// A setting changed: its cue, the mode line, then its message.
void AnnounceSetting(Teno& t, Cue cue, int message);
// The English set typed for a while from kana ends: back to kana, with cue
// Cue::kKanaSet, and no capitals (they belong to the set they were typed in).
void EndTemporaryLetterSet(Teno& t);
// Plays the settings as a sequence of cues.
void PlayModeStatus(Teno& t);

}  // namespace teno
