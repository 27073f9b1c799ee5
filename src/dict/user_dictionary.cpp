#include "dict/user_dictionary.h"

#include <string>

#include "console/shift_jis.h"
#include "console/system.h"
#include "feedback/status_line.h"
#include "feedback/tone_cues.h"
#include "files/critical_error.h"

namespace teno {

void UserDictLine::Reset() {
  matched_ = 0;
  failed_ = false;
  value_begun_ = false;
  value_.Clear();
  key_length_ = 0;
}

void UserDictLine::Take(char c) {
  if (failed_ || search_.empty()) return;
  if (value_begun_) {
    value_.Append(c);
    return;
  }
  if (kind_ == SearchKind::kBackward) {
    const size_t length = search_.size();
    if (c != ' ') {
      key_tail_[key_length_++ % length] = c;
      return;
    }
    failed_ = key_length_ < length;
    for (size_t i = 0; i < length && !failed_; ++i) {
      failed_ = key_tail_[(key_length_ + i) % length] != search_[i];
    }
    value_begun_ = !failed_;
    return;
  }
  if (matched_ == search_.size()) {
    // The rest of the key is passed over up to the space before the value.
    value_begun_ = c == ' ';
    return;
  }
  Compare(c);
}

void UserDictLine::Compare(char c) {
  if (kind_ == SearchKind::kFuzzy && matched_ == 1 && search_[0] != search_[1] && c == search_[0]) {
    return;
  }
  if (c == search_[matched_]) {
    ++matched_;
    return;
  }
  matched_ = 0;
  failed_ = kind_ == SearchKind::kForward || c == ' ';
}

bool SearchUserDict(Teno& t) {
  TextReader reader;
  if (!t.dos().OpenText(reader, System::FindCaseBlind(t.UserDictionaryPath))) {
    TakeCriticalErrorSignal(t);
    PlayCue(t, Cue::T04);
    ShowMessage(t, msg::kNoUserDictionary);
    return false;
  }
  UserDictLine line(t.SearchKey.view(), static_cast<SearchKind>(t.state.SearchMode));
  // A last line without its line end is never judged.
  for (int byte = reader.ReadByte(); byte >= 0; byte = reader.ReadByte()) {
    if (byte != '\n') {
      line.Take(static_cast<char>(byte));
    } else if (line.Matched()) {
      reader.Close();
      // Its control bytes never reach the screen.
      std::string value(line.Value());
      value.resize(RemoveControlBytes(value.data(), value.size()));
      t.OutputChunk.Assign(value);
      PlayCue(t, Cue::T09);
      return true;
    } else {
      line.Reset();
    }
  }
  reader.Close();
  BuzzMessage(t, msg::kNoMatch);
  return false;
}

}  // namespace teno
