#pragma once

#include <array>
#include <string_view>

#include "shell/fixed_string.h"
#include "shell/state.h"

namespace teno {

// SearchMode values.
enum class SearchKind { kFuzzy = 0, kForward = 1, kBackward = 2 };

// Judges one line of the user dictionary ("key value"), a character at a
// time, against a search key: fuzzy finds the search key inside the key,
// forward at its start, backward at its end. The fuzzy and forward
// comparison never looks back at a character after a mismatch (only a
// repeat of the first character is forgiven), so a fuzzy "aab" does not
// find "aaab".
class UserDictLine {
 public:
  UserDictLine(std::string_view search_key, SearchKind kind) : search_(search_key), kind_(kind) {}

  void Take(char c);
  // At the line end: true when the line matched; its value is then Value().
  bool Matched() const { return value_begun_; }
  std::string_view Value() const { return value_.view(); }
  // The next line is judged afresh.
  void Reset();

 private:
  void Compare(char c);

  std::string_view search_;
  SearchKind kind_;
  size_t matched_ = 0;
  bool failed_ = false;
  bool value_begun_ = false;
  FixedString<2 * kChunkSize> value_;  // enough to cut at a whole character within a chunk
  // Backward search: the last bytes of the key, round in search_.size() places.
  std::array<char, kChunkSize> key_tail_{};
  size_t key_length_ = 0;
};

// The search key of the closed search entry, looked up in the user
// dictionary file: the first matching line's value in the OutputChunk and
// cue T09, true. Otherwise message 42 (or 34 when the file has gone) with
// the error buzz, false.
bool SearchUserDict(Teno& t);

}  // namespace teno
