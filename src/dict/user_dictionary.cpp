// SPDX-License-Identifier: LGPL-2.1-or-later
#include "dict/user_dictionary.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/shift_jis.h"
#include "console/system.h"
#include "feedback/critical_error.h"
#include "feedback/status_line.h"
#include "feedback/tone_cues.h"

namespace teno {
namespace {

// Bytes of a line that are judged; the rest of a longer line is passed over.
constexpr size_t kLongestLine = 4096;

// A key is a few bytes: a plain loop costs less than a memcmp call.
bool StartsWith(std::string_view line, std::string_view key) {
  if (line.size() < key.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    if (line[i] != key[i]) return false;
  }
  return true;
}

// MatchUserDictLine, inlined into the search's loop, which judges a line a call.
[[gnu::always_inline]] inline std::optional<std::string_view> Match(std::string_view line,
                                                                    std::string_view search_key,
                                                                    SearchKind kind) {
  if (search_key.empty()) return std::nullopt;
  if (kind == SearchKind::kForward) {
    // Judged by its first bytes: most lines are refused before their space is looked for.
    if (!StartsWith(line, search_key)) return std::nullopt;
    const size_t value_space = line.find(' ', search_key.size());
    if (value_space == std::string_view::npos) return std::nullopt;
    return line.substr(value_space + 1);
  }
  const size_t space = line.find(' ');
  if (kind == SearchKind::kBackward) {
    // The whole key is looked at, so endings that overlap ("ｻｷ" in "ｻｻｷ") are found.
    if (space == std::string_view::npos || !line.substr(0, space).ends_with(search_key)) {
      return std::nullopt;
    }
    return line.substr(space + 1);
  }
  // Fuzzy. Up to the key's first byte nothing can match: jump there, unless
  // the space that ends the key comes first.
  const size_t start = std::min(line.find(search_key[0]), line.size());
  if (space < start) return std::nullopt;
  size_t matched = 0;
  for (size_t i = start; i < line.size(); ++i) {
    const char c = line[i];
    if (matched == search_key.size()) {
      // The rest of the key is passed over up to the space before the value.
      if (c == ' ') return line.substr(i + 1);
      continue;
    }
    if (matched == 1 && search_key[0] != search_key[1] && c == search_key[0]) continue;
    if (c == search_key[matched]) {
      ++matched;
      continue;
    }
    matched = 0;
    if (c == ' ') return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> MatchUserDictLine(std::string_view line,
                                                  std::string_view search_key, SearchKind kind) {
  return Match(line, search_key, kind);
}

bool SearchUserDict(Teno& t) {
  TextReader reader;
  if (!t.dos().OpenText(reader, System::FindCaseBlind(t.UserDictionaryPath),
                        UserDataSource(t.user_settings))) {
    TakeCriticalErrorSignal(t);
    PlayCue(t, Cue::kFileProblem);
    ShowMessage(t, msg::kNoUserDictionary);
    return false;
  }
  const auto kind = static_cast<SearchKind>(t.search.SearchMode);
  std::array<char, kLongestLine> spill;
  std::string_view line;
  std::optional<std::string_view> value;
  // A last line without its line end is never judged. Every match holds
  // the key whole, so the lines without it are passed over unread.
  while (reader.ReadLineView(line, spill, t.search.SearchKey.view())) {
    value = Match(line.substr(0, kLongestLine), t.search.SearchKey, kind);
    if (value) break;
  }
  // A termination request cut the reading short: the key read that follows
  // saves the text, with no word on a search that did not finish.
  if (reader.Stopped()) return false;
  // Its control bytes never reach the screen. A value left with no whole
  // character would write nothing after the found tune: like a kanji entry
  // in that state, it is no entry. (The value is a view into the reader.)
  if (value) t.OutputChunk.Assign(WithoutControlBytes(*value));
  reader.Close();
  if (!value || t.OutputChunk.empty()) {
    BuzzMessage(t, msg::kNoMatch);
    return false;
  }
  PlayCue(t, Cue::kSearchFound);
  return true;
}

}  // namespace teno
