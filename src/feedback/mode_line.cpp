// SPDX-License-Identifier: LGPL-2.1-or-later
#include "feedback/mode_line.h"

#include <array>
#include <string_view>

#include "console/pc98_screen.h"
#include "core/width_conversion.h"
#include "feedback/cursor_keeper.h"
#include "feedback/screen_layout.h"
#include "feedback/status_line.h"
#include "feedback/tone_cues.h"

namespace teno {
namespace {

// Columns are 1-based and a full-width character takes two. The input-mode labels are all eight
// characters, so they fill columns 20 to 35 and end before the width label at 40. A longer label
// has to be checked against the next column.
constexpr int kInputModeColumn = 20;
constexpr int kWidthColumn = 40;
constexpr int kKindColumn = 48;
constexpr int kDictionaryColumn = 60;
constexpr int kModeStatusPauseMs = 400;

// The InputMode labels by CellCode, SameShapeLayout and EmbossedSide (the
// layout only counts for braille, the side only for the same shape and NABCC).
constexpr std::array<std::array<std::array<std::string_view, 2>, 2>, 3> kInputModeLabel = {{
    {{{"点字書側点番号式", "点字書側点番号式"}, {"点字書側同形態式", "点字凸側同形態式"}}},
    {{{"ポケベル的番号式", "ポケベル的番号式"}, {"ポケベル的番号式", "ポケベル的番号式"}}},
    {{{"ＮＡＢＣＣ書形式", "ＮＡＢＣＣ凸形式"}, {"ＮＡＢＣＣ書形式", "ＮＡＢＣＣ凸形式"}}},
}};

// Ten-key mode overrides the cell code, so it is tested first. Otherwise the three settings index
// the table: braille with SameShapeLayout 1 and EmbossedSide 1 gives row 0, [1][1], "点字凸側同形態式".
// flag() turns any value but 1 into 0, which keeps those two indexes in range; CellCode is not
// checked and must stay within the three rows.
std::string_view InputModeLabel(const EntrySettings& s) {
  if (s.TenKeyMode == 1) return "テンキーボード式";
  const auto flag = [](int value) { return value == 1 ? 1 : 0; };
  const size_t code = static_cast<size_t>(s.CellCode);
  return kInputModeLabel[code][flag(s.SameShapeLayout)][flag(s.EmbossedSide)];
}

// Ten-key mode shows half-width even when FullWidthOutput is true.
std::string_view WidthLabel(const EntrySettings& s) {
  return FullWidthOutput(s) && s.TenKeyMode == 0 ? "全角" : "半角";
}

// What the cells decode to.
std::string_view CharacterKindLabel(const EntrySettings& s) {
  // The order of the tests matters: ten-key mode hides the cell code, and the letter set counts
  // only once pager and NABCC are ruled out.
  if (s.TenKeyMode == 1) return "数字記号";
  if (s.CellCode == CellCode::kPager) return "かな英数";
  if (s.CellCode == CellCode::kNabcc) return "英大文字";
  switch (s.LetterSet) {
    case LetterSet::kForeignOne:
      return "英大文字";
    case LetterSet::kForeignTwo:
      return s.CapitalState == CapitalState::kAllLetters ? "英大文字" : "英小文字";
    default:
      return s.WidthKana == WidthKana::kFullHiragana ? "ひらがな" : "カタカナ";
  }
}

// All four conditions must hold; DictOn alone is not enough, for example while an English letter
// set is in use.
bool KanjiEntryPossible(const EntrySettings& s) {
  return s.DictOn == 1 && s.LetterSet == LetterSet::kKana && s.CellCode == CellCode::kBraille &&
         s.TenKeyMode == 0;
}

// Mode-status cues, as the commands that change each setting play them.
Cue CodeCue(const EntrySettings& s) {
  if (s.CellCode == CellCode::kPager) return Cue::kPagerMode;
  if (s.CellCode == CellCode::kNabcc) return Cue::kNabccMode;
  return s.SameShapeLayout == 1 ? Cue::kSameShapeMode : Cue::kBrailleDotsMode;
}

// Indexed by the numeric value of LetterSet, so the order here must follow that enum.
constexpr std::array<Cue, 3> kLetterSetCue = {Cue::kKanaSet, Cue::kForeignSetOne,
                                              Cue::kForeignSetTwo};

Cue LetterSetCue(const EntrySettings& s) { return kLetterSetCue[static_cast<size_t>(s.LetterSet)]; }

void PlayKanaForm(Teno& t) {
  switch (t.settings.WidthKana) {
    case WidthKana::kFullHiragana:
      PlayCue(t, Cue::kHiragana);
      break;
    case WidthKana::kFullKatakana:
      PlayCue(t, Cue::kKatakana);
      break;
    default:
      // Half-width has no kana-form cue of its own: a plain beep stands for it.
      t.tones().StartTone(2000);
      t.tones().Wait(50);
      t.tones().StopTone();
  }
}

void Pause(Teno& t) { t.tones().Wait(kModeStatusPauseMs); }

}  // namespace

void DrawInitialModeLine(Teno& t) {
  Pc98Screen& screen = t.screen();
  screen.SetCursorVisible(false);
  screen.MoveCursor(1, kModeRow);
  // The spacing puts the labels at columns 20, 40 and 48, where ShowModeLine later overwrites
  // them.
  screen.DirectWrite("  現在モード ＝    書側点字点番号式    半角    カタカナ    ");
  // The cursor stays at the start of the text area.
  screen.MoveCursor(1, kFirstTextRow);
  screen.SetCursorVisible(true);
}

void ShowModeLine(Teno& t) {
  Pc98Screen& screen = t.screen();
  const EntrySettings& s = t.settings;
  // Must be created before the first MoveCursor, since it holds the position to return to at the
  // end of the function.
  CursorKeeper keeper(screen);
  screen.MoveCursor(kInputModeColumn, kModeRow);
  // Clearing starts at column 20, so the heading drawn by DrawInitialModeLine stays.
  screen.Write(sequence::kClearToLineEnd);
  screen.DirectWrite(InputModeLabel(s));
  screen.MoveCursor(kWidthColumn, kModeRow);
  screen.DirectWrite(WidthLabel(s));
  screen.MoveCursor(kKindColumn, kModeRow);
  screen.DirectWrite(CharacterKindLabel(s));
  screen.MoveCursor(kDictionaryColumn, kModeRow);
  screen.Write(sequence::kClearToLineEnd);
  if (KanjiEntryPossible(s)) screen.DirectWrite("漢字入力可能");
}

// The message stays up through the whole sequence. The five pauses alone add 5 x 400 = 2000 ms to
// the cues.
void PlayModeStatus(Teno& t) {
  const EntrySettings& s = t.settings;
  ShowMessage(t, msg::kModeStatus);
  PlayCue(t, Cue::kTenKeyOff);
  Pause(t);
  PlayCue(t, CodeCue(s));
  Pause(t);
  PlayCue(t, LetterSetCue(s));
  Pause(t);
  PlayCue(t, FullWidthOutput(s) ? Cue::kFullWidth : Cue::kHalfWidth);
  Pause(t);
  PlayKanaForm(t);
  Pause(t);
  PlayCue(t, s.DictOn == 1 ? Cue::kDictionaryOn : Cue::kDictionaryOff);
  ClearStatusLine(t);
}

// The new value must already be in t.settings, because ShowModeLine reads it from there.
void AnnounceSetting(Teno& t, Cue cue, int message) {
  PlayCue(t, cue);
  ShowModeLine(t);
  ShowMessage(t, message);
}

// The mode line is not redrawn here, so a caller that needs the new labels calls ShowModeLine
// afterwards.
void EndTemporaryLetterSet(Teno& t) {
  t.settings.TemporaryLetterSet = 0;
  t.settings.LetterSet = LetterSet::kKana;
  t.settings.CapitalState = CapitalState::kNone;
  PlayCue(t, Cue::kKanaSet);
}

}  // namespace teno
