#pragma once

#include <string_view>

#include "shell/state.h"

namespace teno {

enum class KanaForm { kHiragana, kKatakana };

// WidthKana 1 (hiragana) and 2 (katakana) write full-width characters.
constexpr bool FullWidthOutput(const EntrySettings& settings) {
  return settings.WidthKana == 1 || settings.WidthKana == 2;
}

// Single-byte text (ASCII and half-width katakana) in full-width characters:
// a kana followed by a sound mark becomes the combined kana where one exists,
// bytes without a full-width form are dropped, and text holding a line feed
// comes back as it was. Stops at the last whole character that fits.
Chunk FullWidthText(std::string_view half_width, KanaForm form);

// Rewrites the OutputChunk in full-width characters of the KanaForm
// (WidthKana 1 hiragana, 2 katakana).
void ConvertChunkWidth(Teno& t);

}  // namespace teno
