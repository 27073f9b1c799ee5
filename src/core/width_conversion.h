// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <string_view>

#include "core/state.h"

namespace teno {

enum class KanaForm { kHiragana, kKatakana };

// The two full-width WidthKana write full-width characters.
constexpr bool FullWidthOutput(const EntrySettings& settings) {
  return settings.WidthKana == WidthKana::kFullHiragana ||
         settings.WidthKana == WidthKana::kFullKatakana;
}

// Single-byte text (ASCII and half-width katakana) in full-width characters:
// a kana followed by a sound mark becomes the combined kana where one exists,
// bytes without a full-width form are dropped, and text holding a line feed
// comes back as it was. Stops at the last whole character that fits.
Chunk FullWidthText(std::string_view half_width, KanaForm form);

// The single-byte form of one full-width character: the half-width kana (a
// voiced kana as the kana and its mark) or the ASCII byte; empty when it has
// none (a kanji).
std::string_view HalfWidthForm(std::string_view character);

// Rewrites the OutputChunk in full-width characters of the KanaForm that
// WidthKana chooses (kFullHiragana or kFullKatakana).
void ConvertChunkToFullWidth(Teno& t);

// The OutputChunk in full-width characters where the settings ask for them;
// untouched otherwise. Inline, as every chunk asks and most are not converted.
inline void ConvertChunkWidth(Teno& t) {
  if (FullWidthOutput(t.settings)) ConvertChunkToFullWidth(t);
}

}  // namespace teno
