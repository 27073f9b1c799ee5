// SPDX-License-Identifier: LGPL-2.1-or-later
#include "dict/search_entry.h"

#include <array>
#include <string_view>

#include "console/keyboard.h"
#include "console/pc98_screen.h"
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

// Runs the entry in which a search key for the user dictionary is typed. Opening it saves the text
// cursor and the width and dictionary settings in t.search, then puts the entry's own in place;
// closing restores them before the lookup, so the value found can go in at the text cursor.
// SearchMode is not reset by opening or closing, so the next entry starts in the mode last chosen.
constexpr int kSearchModeColumn = 64;
constexpr size_t kSearchFieldColumns = 40;            // the reverse-white field the key is typed in
constexpr size_t kSearchKeyLimit = Chunk::kCapacity;  // bytes a search key may have

// The order must follow SearchKind, because SearchUserDict casts SearchMode straight to it;
// kSearchModeMessages is indexed the same way.
constexpr std::array<std::string_view, 3> kSearchModeNames = {"曖昧検索", "前方一致検索",
                                                              "後方一致検索"};
// The message that announces each mode when the + key steps to it.
constexpr std::array<int, 3> kSearchModeMessages = {msg::kFuzzyMatch, msg::kPrefixMatch,
                                                    msg::kSuffixMatch};

}  // namespace

bool EndsSearchEntry(const Teno& t, int key) {
  if (!t.search.SearchOpen) return false;
  // Opening sets ColumnCount to 0, so a count equal to kSearchKeyLimit still passes and one more
  // is too long.
  const bool too_long = t.ColumnCount > static_cast<int>(kSearchKeyLimit);
  return (key == key::kReturn && (t.cell.keys.empty() || too_long)) || (key == '=' && too_long);
}

void ShowSearchMode(Teno& t) {
  Pc98Screen& screen = t.screen();
  CursorKeeper keeper(screen);
  screen.MoveCursor(kSearchModeColumn, kNoticeRow);
  screen.Write(sequence::kClearToLineEnd);
  screen.SetTextColor(Color::kCyan);
  screen.DirectWrite(kSearchModeNames[t.search.SearchMode]);
  screen.SetTextColor(Color::kWhite);
}

void OpenSearchEntry(Teno& t) {
  // The file is probed until one opening succeeds; if it disappears later, SearchUserDict reports
  // that.
  if (!t.search.UserDictSeen) {
    if (!t.dos().CanOpenForReading(System::FindCaseBlind(t.UserDictionaryPath))) {
      // The result is dropped on purpose: the call spends the signal, so a later failure is not
      // taken for this one.
      TakeCriticalErrorSignal(t);
      PlayCue(t, Cue::kFileProblem);
      ShowMessage(t, msg::kNoUserDictionary);
      return;
    }
    t.search.UserDictSeen = 1;
  }
  // A second opening would save the entry's own cursor and settings over those of the text.
  if (t.search.SearchOpen) {
    ShowMessage(t, msg::kSearchEntry);
    PlayCue(t, Cue::kNotUsableHere);
    return;
  }
  Pc98Screen& screen = t.screen();
  t.search.SearchCursorColumn = screen.CursorColumn();
  t.search.SearchCursorRow = screen.CursorRow();
  screen.Write(sequence::kHideCursor);
  screen.MoveCursor(1, kNoticeRow);
  screen.Write("\x1b[>5h\x1b[47m");
  screen.Write(std::string(kSearchFieldColumns, ' '));
  // From column 1, 44 steps right reach column 45, past the 40-column field.
  screen.Write("\r\x1b[44C");
  screen.SetTextColor(Color::kYellow);
  screen.DirectWrite("←検索文字入力中\r");
  screen.SetTextColor(Color::kWhite);
  // Its CursorKeeper makes the cursor visible again on return, ending the hiding above.
  ShowSearchMode(t);
  t.ColumnCount = 0;
  t.search.SearchOpen = 1;
  ShowMessage(t, msg::kSearchEntry);
  t.search.SearchSavedWidthKana = t.settings.WidthKana;
  t.search.SearchSavedDictOn = t.settings.DictOn;
  t.settings.WidthKana = WidthKana::kHalfKatakana;
  t.settings.DictOn = 0;
  ShowModeLine(t);
  t.search.SearchKey.Clear();
  PlayCue(t, Cue::kNotUsableHere);
}

void StepSearchMode(Teno& t) {
  int& mode = t.search.SearchMode;
  // From the last mode, (2 + 1) % 3 gives 0, fuzzy again.
  mode = (mode + 1) % static_cast<int>(kSearchModeNames.size());
  ShowMessage(t, kSearchModeMessages[mode]);
  ShowSearchMode(t);
}

bool CloseSearchEntry(Teno& t) {
  t.cell.EndDotPrefix();  // "..(CR)" in the entry closes it and saves nothing
  t.search.SearchOpen = 0;
  t.screen().Write(sequence::kPlainColours);
  t.screen().MoveCursor(t.search.SearchCursorColumn, t.search.SearchCursorRow);
  // Must be worked out before ColumnCount is set back to the text's value below.
  const bool too_long = t.ColumnCount > static_cast<int>(kSearchKeyLimit);
  if (too_long) t.cell.keys.Clear();
  // Columns count from 1: a cursor saved at column 11 gives a count of 10.
  t.ColumnCount = t.search.SearchCursorColumn - 1;
  t.settings.WidthKana = t.search.SearchSavedWidthKana;
  t.settings.DictOn = t.search.SearchSavedDictOn;
  t.cell.ReserveFlag = 0;
  t.cell.PendingPrefix = 0;
  ShowModeLine(t);
  if (t.search.SearchKey.empty()) {
    ShowMessage(t, msg::kSearchEntryAbandoned);
    ClearNoticeRow(t);
    PlayCue(t, Cue::kCancel);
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
