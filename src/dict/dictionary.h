// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <string>

#include "core/state.h"
#include "feedback/tone_cues.h"

namespace teno {

constexpr size_t kDictTextLimit = DictionaryText::kCapacity;  // characters a load keeps

enum class LoadResult {
  kMissing,  // the file could not be opened; DictText is as it was
  kWhole,
  kCut,  // the file went past kDictTextLimit characters
};

// The dictionary file of a request: 6 the six-dot kanji dictionary named at
// start-up ("teno.dic"), 8 the kan-tenji one ("teno8.dic"), each where the
// data files are looked up.
std::string DictionaryFileOf(const Teno& t, int request);

// Reads the dictionary of `DictRequest` into DictText: spaces dropped, each
// line end one space, a tick every 1000 characters. `announce` sounds once
// the file is open. DictText is replaced only when the file could be opened.
LoadResult LoadDictionary(Teno& t, Cue announce);

void ToggleDictionary(Teno& t);        // ".9"
void LoadEightDotDictionary(Teno& t);  // ".8" before any dictionary is loaded
void SwapDictionary(Teno& t);          // "...7"

}  // namespace teno
