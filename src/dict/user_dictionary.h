// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <optional>
#include <string_view>

#include "core/state.h"

namespace teno {

// SearchMode values.
enum class SearchKind { kFuzzy = 0, kForward = 1, kBackward = 2 };

// The value of a user-dictionary line ("key value", without its line end)
// when its key matches `search_key`: fuzzy finds the search key inside the
// key, forward at its start, backward at its end. The fuzzy comparison never
// looks back at a character after a mismatch (only a repeat of the first
// character is forgiven), so a fuzzy "aab" does not find "aaab".
std::optional<std::string_view> MatchUserDictLine(std::string_view line,
                                                  std::string_view search_key, SearchKind kind);

// The search key of the closed search entry, looked up in the user
// dictionary file: the first matching line's value in the OutputChunk and
// Cue::kSearchFound, true. Otherwise msg::kNoMatch (msg::kNoUserDictionary when the
// file has gone) with the error buzz, false.
bool SearchUserDict(Teno& t);

}  // namespace teno
