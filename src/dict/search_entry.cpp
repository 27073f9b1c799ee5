// SPDX-License-Identifier: LGPL-2.1-or-later
#include "dict/search_entry.h"

#include <array>
#include <string_view>

#include "console/keyboard.h"
#include "console/system.h"
#include "dict/user_dictionary.h"
#include "feedback/critical_error.h"
#include "feedback/cursor_keeper.h"
#include "feedback/mode_line.h"
#include "feedback/screen_layout.h"
#include "feedback/status_line.h"
#include "feedback/tone_cues.h"

namespace teno {
namespace {

constexpr int kSearchModeColumn = 64;
constexpr size_t kSearchFieldColumns = 40;            // the reverse-white field the key is typed in
constexpr size_t kSearchKeyLimit = Chunk::kCapacity;  // bytes a search key may have

constexpr std::array<std::string_view, 3> kSearchModeNames = {"曖昧検索", "前方一致検索",
                                                              "後方一致検索"};
// The message that announces each mode when the + key steps to it.
constexpr std::array<int, 3> kSearchModeMessages = {msg::kFuzzyMatch, msg::kPrefixMatch,
                                                    msg::kSuffixMatch};

}  // namespace

bool EndsSearchEntry(const Teno& t, int key) {
  if (!t.state.SearchOpen) return false;
  const bool too_long = t.state.ColumnCount > static_cast<int>(kSearchKeyLimit);
  return (key == key::kReturn && (t.keys.empty() || too_long)) || (key == '=' && too_long);
}

void ShowSearchMode(Teno& t) {
  Pc98Screen& screen = t.screen();
  CursorKeeper keeper(screen);
  screen.MoveCursor(kSearchModeColumn, kNoticeRow);
  screen.Write("\x1b[0K");
  screen.SetTextColor(Color::kCyan);
  screen.DirectWrite(kSearchModeNames[t.state.SearchMode]);
  screen.SetTextColor(Color::kWhite);
}

void OpenSearchEntry(Teno& t) {
  EntryState& st = t.state;
  if (!st.UserDictSeen) {
    if (!t.dos().CanOpenForReading(System::FindCaseBlind(t.UserDictionaryPath))) {
      TakeCriticalErrorSignal(t);
      PlayCue(t, Cue::T04);
      ShowMessage(t, msg::kNoUserDictionary);
      return;
    }
    st.UserDictSeen = 1;
  }
  if (st.SearchOpen) {
    ShowMessage(t, msg::kSearchEntry);
    PlayCue(t, Cue::T06);
    return;
  }
  Pc98Screen& screen = t.screen();
  st.SearchCursorColumn = screen.CursorColumn();
  st.SearchCursorRow = screen.CursorRow();
  screen.Write("\x1b[>5h");
  screen.MoveCursor(1, kNoticeRow);
  screen.Write("\x1b[>5h\x1b[47m");
  screen.Write(std::string(kSearchFieldColumns, ' '));
  screen.Write("\r\x1b[44C");
  screen.SetTextColor(Color::kYellow);
  screen.DirectWrite("←検索文字入力中\r");
  screen.SetTextColor(Color::kWhite);
  ShowSearchMode(t);
  st.ColumnCount = 0;
  st.SearchOpen = 1;
  ShowMessage(t, msg::kSearchEntry);
  st.SearchSavedWidthKana = t.settings.WidthKana;
  st.SearchSavedDictOn = t.settings.DictOn;
  t.settings.WidthKana = width_kana::kHalfKatakana;
  t.settings.DictOn = 0;
  ShowModeLine(t);
  t.SearchKey.Clear();
  PlayCue(t, Cue::T06);
}

void StepSearchMode(Teno& t) {
  int& mode = t.state.SearchMode;
  mode = (mode + 1) % static_cast<int>(kSearchModeNames.size());
  ShowMessage(t, kSearchModeMessages[mode]);
  ShowSearchMode(t);
}

bool CloseSearchEntry(Teno& t) {
  EntryState& st = t.state;
  st.DotPrefixCount = 0;
  st.SearchOpen = 0;
  t.screen().Write("\x1b[m");
  t.screen().MoveCursor(st.SearchCursorColumn, st.SearchCursorRow);
  const bool too_long = st.ColumnCount > static_cast<int>(kSearchKeyLimit);
  if (too_long) t.keys.Clear();
  st.ColumnCount = st.SearchCursorColumn - 1;
  t.settings.WidthKana = st.SearchSavedWidthKana;
  t.settings.DictOn = st.SearchSavedDictOn;
  st.ReserveFlag = 0;
  st.PendingPrefix = 0;
  ShowModeLine(t);
  if (t.SearchKey.empty()) {
    ShowMessage(t, msg::kSearchEntryAbandoned);
    ClearNoticeRow(t);
    PlayCue(t, Cue::T05);
    return false;
  }
  if (too_long) {
    BuzzMessage(t, msg::kSearchKeyTooLong);
    ClearNoticeRow(t);
    return false;
  }
  const bool found = SearchUserDict(t);
  ClearNoticeRow(t);
  return found;
}

}  // namespace teno
