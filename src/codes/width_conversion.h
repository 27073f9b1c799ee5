#pragma once

#include "shell/state.h"

namespace teno {

// Rewrites the OutputChunk in full-width characters of the KanaForm
// (WidthKana 1 hiragana, 2 katakana).
void ConvertChunkWidth(Teno& t);

}  // namespace teno
