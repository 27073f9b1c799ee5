// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "core/state.h"

namespace teno {

// The save-name entry: while NameEntryActive, the characters typed go into
// NameEntryBuffer (at most kNameEntryLimit) on a line of their own, in
// half-width foreign-letter set 1; the LetterSet and WidthKana before it come
// back at every end of the entry.

// "..-": refused unless the text ends in a line feed, and during the search
// entry or the string memo.
void StartNameEntry(Teno& t);
// The blank cell: the typed name is probed and, if it can be opened or
// created, becomes EnteredName and the SaveFileName; an empty entry is
// cancelled. The typed line leaves the text either way.
void FinishNameEntry(Teno& t);
// A character after the 30th: the name is taken as it stands, unprobed.
void EndNameEntryByLength(Teno& t);
// The cancel key with an empty cell, and a save during the entry.
void AbandonNameEntry(Teno& t);

}  // namespace teno
