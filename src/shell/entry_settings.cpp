// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/entry_settings.h"

#include <array>
#include <cctype>

#include "feedback/mode_line.h"
#include "feedback/status_line.h"
#include "feedback/tone_cues.h"
#include "shell/output.h"

namespace teno {
namespace {

// A switch to the pager or NABCC codes drops the cell in progress.
void LeaveBraille(Teno& t) {
  t.cell.DropPendingPrefixes();
  t.cell.DotString.Clear();
  t.OutputChunk.Clear();
  t.cell.keys.Clear();
}

// The "/" key goes round the input modes in this order.
struct InputMode {
  CellCode cell_code;
  int same_shape;
  Cue cue;
  int message;
};
constexpr std::array<InputMode, 4> kInputModeRound = {{
    {CellCode::kBraille, 0, Cue::kBrailleDotsMode, msg::kBrailleDots},  // dot-number layout
    {CellCode::kPager, 0, Cue::kPagerMode, msg::kPagerCode},
    {CellCode::kNabcc, 0, Cue::kNabccMode, msg::kNabccCode},
    {CellCode::kBraille, 1, Cue::kSameShapeMode, msg::kSameShape},  // same-shape layout
}};

size_t InputModeIndex(const EntrySettings& s) {
  if (s.CellCode == CellCode::kBraille) return s.SameShapeLayout == 0 ? 0 : 3;
  return s.CellCode == CellCode::kPager ? 1 : 2;
}

}  // namespace

void ToggleTenKeyMode(Teno& t) {
  if (t.settings.TenKeyMode == 0) {
    t.settings.TenKeyMode = 1;
    AnnounceSetting(t, Cue::kTenKeyOn, msg::kTenKeyOn);
  } else {
    t.settings.TenKeyMode = 0;
    AnnounceSetting(t, Cue::kTenKeyOff, msg::kTenKeyOff);
  }
}

void SwitchInputMode(Teno& t) {
  EntrySettings& s = t.settings;
  const bool from_braille = s.CellCode == CellCode::kBraille;
  const InputMode& mode = kInputModeRound[(InputModeIndex(s) + 1) % kInputModeRound.size()];
  const bool to_braille = mode.cell_code == CellCode::kBraille;
  if (s.TemporaryLetterSet == 1) EndTemporaryLetterSet(t);
  // Kanji entry is for braille only: the dictionary switch is put aside on
  // the way out and comes back on the way in.
  if (from_braille && !to_braille) {
    s.SavedDictOn = s.DictOn;
    s.DictOn = 0;
  } else if (!from_braille && to_braille) {
    s.DictOn = s.SavedDictOn;
  }
  PlayCue(t, mode.cue);
  ShowMessage(t, mode.message);
  s.CapitalState = CapitalState::kNone;
  t.settings.SetInputMode(mode.cell_code, mode.same_shape);
  if (!to_braille) LeaveBraille(t);
  ShowModeLine(t);
}

void SwitchLetterSet(Teno& t) {
  EntrySettings& s = t.settings;
  // A prefix or first cell belongs to the set it was typed in.
  t.cell.PendingPrefix = 0;
  t.cell.ReserveFlag = 0;
  s.TemporaryLetterSet = 0;
  s.LetterSet = static_cast<LetterSet>(static_cast<int>(s.LetterSet) + 1);
  s.CapitalState = CapitalState::kNone;
  if (s.LetterSet == LetterSet::kForeignOne) {
    AnnounceSetting(t, Cue::kForeignSetOne, msg::kForeignSetOne);
  } else if (s.LetterSet == LetterSet::kForeignTwo) {
    AnnounceSetting(t, Cue::kForeignSetTwo, msg::kForeignSetTwo);
  } else {
    s.LetterSet = LetterSet::kKana;
    AnnounceSetting(t, Cue::kKanaSet, msg::kKanaSet);
  }
}

void ToggleWidth(Teno& t) {
  if (RefusedInSearchEntry(t)) return;
  if (t.settings.WidthKana == WidthKana::kHalfKatakana) {
    t.settings.WidthKana = WidthKana::kFullHiragana;
    AnnounceSetting(t, Cue::kFullWidth, msg::kFullWidth);
  } else {
    t.settings.WidthKana = WidthKana::kHalfKatakana;
    AnnounceSetting(t, Cue::kHalfWidth, msg::kHalfWidth);
  }
}

void SwitchSide(Teno& t) {
  EntrySettings& s = t.settings;
  if (s.CellCode != CellCode::kNabcc && s.SameShapeLayout != 1) {
    BuzzMessage(t, msg::kNoSideReversal);
    return;
  }
  PlayCue(t, Cue::kSideSwitched);
  if (s.EmbossedSide == 1) {
    s.EmbossedSide = 0;
    PlayCue(t, Cue::kNameRefused);
    PlayCue(t, Cue::kNameRefused);
    ShowMessage(t, msg::kWritingSide);
  } else {
    s.EmbossedSide = 1;
    ShowMessage(t, msg::kEmbossedSide);
  }
  ShowModeLine(t);
}

void SetCharacterMonitor(Teno& t, bool on) {
  t.settings.CharacterMonitor = on ? 1 : 0;
  ShowMessage(t, on ? msg::kMonitorOn : msg::kMonitorOff);
}

namespace {

struct Switch {
  char letter;
  char digit;
  void (*apply)(Teno&);
};

// Each of m2, m3 and m4 names a whole input mode, so with several the last
// one written is in force and no mix of two modes arises. The dictionary
// requests are answered once the screen stands (start-up).
constexpr Switch kSwitches[] = {
    {'m', '2', [](Teno& t) { t.settings.SetInputMode(CellCode::kPager, 0); }},
    {'m', '3', [](Teno& t) { t.settings.SetInputMode(CellCode::kNabcc, 0); }},
    {'m', '4', [](Teno& t) { t.settings.SetInputMode(CellCode::kBraille, 1); }},
    {'g', '1', [](Teno& t) { t.settings.LetterSet = LetterSet::kForeignOne; }},
    {'g', '2', [](Teno& t) { t.settings.LetterSet = LetterSet::kForeignTwo; }},
    {'z', '1', [](Teno& t) { t.settings.WidthKana = WidthKana::kFullHiragana; }},
    {'z', '2', [](Teno& t) { t.settings.WidthKana = WidthKana::kFullKatakana; }},
    {'d', '6', [](Teno& t) { t.dict.StartupDictionaryRequest = dict_kind::kSixDot; }},
    {'d', '8', [](Teno& t) { t.dict.StartupDictionaryRequest = dict_kind::kEightDot; }},
};

}  // namespace

void ApplySwitchWord(Teno& t, std::string_view word) {
  // Every position from the second character to the last but one may start
  // a letter-digit pair; anything else is skipped.
  for (size_t i = 1; i + 1 < word.size(); ++i) {
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
    for (const Switch& option : kSwitches) {
      if (option.letter == letter && option.digit == word[i + 1]) option.apply(t);
    }
  }
}

}  // namespace teno
