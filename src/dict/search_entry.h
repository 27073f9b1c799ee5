// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "core/state.h"

namespace teno {

// ".+": the search entry opens on the notice row; what is typed next is the
// search key.
void OpenSearchEntry(Teno& t);
// RETURN with no key typed, or RETURN or "=" once the key is too long.
bool EndsSearchEntry(const Teno& t, int key);
// The + key with no key typed: fuzzy, forward, backward, and round again.
void StepSearchMode(Teno& t);
// Writes the name of the SearchMode at the right of the notice row.
void ShowSearchMode(Teno& t);
// The entry ends (RETURN with no key, or RETURN or "=" once the key is too
// long): the settings come back and the key is searched in the user
// dictionary. True when its value is in the OutputChunk, to be written at the
// text cursor.
bool CloseSearchEntry(Teno& t);

}  // namespace teno
