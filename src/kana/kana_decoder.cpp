// SPDX-License-Identifier: LGPL-2.1-or-later
#include "kana/kana_decoder.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "feedback/mode_line.h"
#include "feedback/status_line.h"
#include "feedback/text_room.h"
#include "feedback/tone_cues.h"
#include "kana/kana_cells.h"

namespace teno {
namespace {

// Cell 6 completed with the + key, then cell 36: the katakana sign.
constexpr int kKatakanaSignPrefix = 6;
constexpr int kKatakanaSignCell = 36;

// In foreign-letter set 1 only these cells combine with a pending prefix.
constexpr std::array<int, 3> kBracketCells = {2, 36, 2356};

bool IsPrefixCell(const KanaCell& cell) {
  return cell.role == CellRole::kPrefixKeepingReserve ||
         cell.role == CellRole::kPrefixEndingReserve ||
         cell.role == CellRole::kTemporaryEnglishSign || cell.role == CellRole::kNumberSign;
}

// The character the pending prefix selects, or empty.
std::string_view PrefixedText(const KanaCell& cell, int prefix) {
  for (const PrefixedCharacter& entry : cell.after_prefix) {
    if (entry.prefix == prefix) return entry.text;
  }
  for (const PrefixedCharacter& entry : cell.after_prefix) {
    if (entry.prefix == kAnyPrefix) return entry.text;
  }
  return {};
}

void Output(Teno& t, std::string_view text) { t.OutputChunk.Assign(text); }

// A prefix that does not combine: the user retypes it.
void ErrorOutcome(Teno& t) {
  t.cell.EndPendingPrefix();
  ErrorBuzz(t);
}

void SwitchToKatakana(Teno& t) {
  t.settings.WidthKana = WidthKana::kFullKatakana;
  AnnounceSetting(t, Cue::kKatakana, msg::kKatakana);
}

void SwitchKanaForm(Teno& t) {
  if (t.cell.PendingPrefix != 0) return ErrorOutcome(t);
  switch (t.settings.WidthKana) {
    case WidthKana::kFullHiragana:
      return SwitchToKatakana(t);
    case WidthKana::kFullKatakana:
      t.settings.WidthKana = WidthKana::kFullHiragana;
      return AnnounceSetting(t, Cue::kHiragana, msg::kHiragana);
    default:  // half-width has one kana form only
      return ErrorBuzz(t);
  }
}

void KatakanaSign(Teno& t) {
  t.cell.EndPendingPrefix();
  if (t.settings.WidthKana != WidthKana::kFullHiragana) return ErrorBuzz(t);
  SwitchToKatakana(t);
}

void StartTemporaryEnglish(Teno& t) {
  t.cell.EndPendingPrefix();
  t.settings.TemporaryLetterSet = 1;
  t.settings.LetterSet = LetterSet::kForeignTwo;
  t.settings.CapitalState = CapitalState::kNone;
  AnnounceSetting(t, Cue::kForeignSetTwo, msg::kTemporaryForeignSetTwo);
}

void NumberSign(Teno& t) {
  t.cell.PendingPrefix = kNumberModePrefix;
  PlayCue(t, Cue::kPrefixAccepted);
}

void BecomePendingPrefix(Teno& t, const KanaCell& cell) {
  if (cell.role == CellRole::kTemporaryEnglishSign) return StartTemporaryEnglish(t);
  t.cell.PendingPrefix = cell.number;
  if (cell.role == CellRole::kPrefixEndingReserve) t.cell.ReserveFlag = 0;
  PlayCue(t, Cue::kPrefixAccepted);
}

void DecodeInKanaSet(Teno& t, const KanaCell& cell) {
  const int prefix = t.cell.PendingPrefix;
  if (cell.role == CellRole::kKanaFormSwitch) return SwitchKanaForm(t);
  if (cell.number == kKatakanaSignCell && prefix == kKatakanaSignPrefix) return KatakanaSign(t);
  const bool reserved = t.cell.ReserveFlag != 0;
  if (prefix == 0) {
    if (reserved) return BecomePendingPrefix(t, cell);
    return Output(t, cell.kana);
  }
  if (const std::string_view text = PrefixedText(cell, prefix); !text.empty()) {
    t.cell.EndPendingPrefix();
    return Output(t, text);
  }
  // A further reserved prefix replaces the pending one.
  if (reserved && IsPrefixCell(cell)) return BecomePendingPrefix(t, cell);
  ErrorOutcome(t);
}

void DecodeInForeignSetOne(Teno& t, const KanaCell& cell) {
  const int prefix = t.cell.PendingPrefix;
  if (prefix != 0 && std::ranges::find(kBracketCells, cell.number) != kBracketCells.end()) {
    if (const std::string_view text = PrefixedText(cell, prefix); !text.empty()) {
      t.cell.EndPendingPrefix();
      return Output(t, text);
    }
  }
  if (cell.foreign.empty()) return ErrorBuzz(t);
  // Any other pending prefix is ignored; the character cue drops it. Its
  // reserve goes now, or the next kana cell would be refused as a non-prefix
  // cell completed with the + key.
  t.cell.ReserveFlag = 0;
  Output(t, cell.foreign);
}

std::optional<RepeatVerdict> DecodeCell(Teno& t, std::string_view dot_string) {
  const KanaCell* cell = FindKanaCell(dot_string);
  if (cell == nullptr) {
    ErrorOutcome(t);
    return RepeatVerdict::kRemember;
  }
  if (t.cell.PendingPrefix == kNumberModePrefix && cell->digit.empty()) t.cell.PendingPrefix = 0;
  if (t.cell.PendingPrefix == 0 && t.cell.ReserveFlag != 0 &&
      t.settings.LetterSet == LetterSet::kKana && !IsPrefixCell(*cell)) {
    // The + key asked for a prefix, and this cell is none.
    t.cell.ReserveFlag = 0;
    ErrorBuzz(t);
    return RepeatVerdict::kLeave;
  }
  if (cell->role == CellRole::kNumberSign) {
    NumberSign(t);
  } else if (t.cell.PendingPrefix == kNumberModePrefix) {
    t.cell.ReserveFlag = 0;
    Output(t, cell->digit);
  } else if (t.settings.LetterSet == LetterSet::kKana) {
    DecodeInKanaSet(t, *cell);
  } else if (t.settings.LetterSet == LetterSet::kForeignOne) {
    DecodeInForeignSetOne(t, *cell);
  } else {
    return std::nullopt;  // a letter of the English set
  }
  return RepeatVerdict::kRemember;
}

void Period(Teno& t) {
  Output(t, t.settings.LetterSet == LetterSet::kKana ? "｡" : ".");
  // The character cue also ends a reserved prefix, whose flag would refuse
  // the next character.
  PlayCue(t, Cue::kCharacter);
}

void DropReservedBlankCell(Teno& t) {
  t.cell.DropPendingPrefixes();
  ErrorBuzz(t);
}

RepeatVerdict LineEnd(Teno& t) {
  // A line end the pad has no room for changes nothing; only the refusal
  // sounds.
  if (!t.search.SearchOpen && !RoomInText(t, 1)) return RepeatVerdict::kLeave;
  Output(t, "\n");
  if (t.settings.TemporaryLetterSet != 0) {
    EndTemporaryLetterSet(t);
    ShowModeLine(t);
    ShowMessage(t, msg::kKanaSet);
  }
  ShowMessage(t, msg::kLineBreak);
  PlayCue(t, Cue::kLineBreak);
  t.cell.DropPendingPrefixes();
  t.ColumnCount = 0;
  return RepeatVerdict::kForget;
}

// The blank cell once the key loop has run any command armed for it.
RepeatVerdict DecodeBlankCell(Teno& t) {
  if (t.cell.DotPrefixCount == dot_prefix::kPeriod) {
    Period(t);
    return RepeatVerdict::kRemember;
  }
  if (t.cell.ReserveFlag != 0) {
    DropReservedBlankCell(t);
    return RepeatVerdict::kRemember;
  }
  return LineEnd(t);
}

}  // namespace

std::optional<RepeatVerdict> DecodeKanaCell(Teno& t) {
  t.OutputChunk.Clear();
  if (t.cell.DotString.empty()) return DecodeBlankCell(t);
  return DecodeCell(t, t.cell.DotString.view());
}

}  // namespace teno
