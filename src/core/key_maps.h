// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <string_view>

#include "core/state.h"

namespace teno {

// The embossed side: the keypad's left and right columns change places.
int KeyMapEmbossed(int key);
// The same-shape layout: the physical key becomes the key the loop knows.
int KeyMapSameShape(int key);

// The dot keys among the first six keys, each once, in ascending order.
DotCells SortDotKeys(std::string_view keys);
// The same with the NABCC keys 1 2 4 5 7 8.
DotCells SortNabccKeys(std::string_view keys);

}  // namespace teno
