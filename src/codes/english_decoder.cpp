// SPDX-License-Identifier: LGPL-2.1-or-later
#include "codes/english_decoder.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "codes/english_cells.h"
#include "feedback/mode_line.h"
#include "feedback/status_line.h"
#include "feedback/tone_cues.h"

namespace teno {
namespace {

// Completed with the + key, these first cells keep ReserveFlag set, so the
// next cell is stored in their place (or refused) even with RETURN.
constexpr std::array<int, 2> kFirstCellsKeepingReserve = {45, 456};
// Completed with the + key, cell 4 is no first cell but writes its "(".
constexpr int kOpeningParenthesisCell = 4;

const EnglishCell* FindEnglishCell(int number) { return FindCellRow<kEnglishCells>(number); }

const TwoCellReading* FindTwoCellReading(int first, int number) {
  for (const TwoCellReading& reading : kTwoCellReadings) {
    if (reading.first == first && reading.number == number) return &reading;
  }
  return nullptr;
}

// The contraction of the DotString after `first` (0: alone), or empty.
std::string_view ContractionWord(std::string_view dot_string, int first) {
  const Contraction* contraction = FindCellRow<kContractions>(dot_string);
  if (contraction == nullptr) return {};
  if (first == 0) return contraction->alone;
  for (const AfterFirstCell& after : contraction->after) {
    if (after.first == first) return after.word;
  }
  return {};
}

void Refuse(Teno& t) {
  t.cell.EndPendingPrefix();
  ErrorBuzz(t);
}

void StoreFirstCell(Teno& t, int number) {
  if (number == kOpeningParenthesisCell) {
    t.cell.ReserveFlag = 0;
    return t.OutputChunk.Assign(FindEnglishCell(number)->text);
  }
  if (!IsEnglishFirstCell(number)) return Refuse(t);
  t.cell.PendingPrefix = number;
  if (std::ranges::find(kFirstCellsKeepingReserve, number) == kFirstCellsKeepingReserve.end()) {
    t.cell.ReserveFlag = 0;
  }
  PlayCue(t, Cue::kPrefixAccepted);
}

void SetCapitals(Teno& t, CapitalState capital_state, int message) {
  t.cell.EndPendingPrefix();
  t.settings.CapitalState = capital_state;
  AnnounceSetting(t, Cue::kCapitals, message);
}

// The capital sign steps on: a capital, all capitals, none. Typed with the
// dot-6 key twice in the cell, it goes straight to all capitals.
void CapitalSign(Teno& t) {
  const bool typed_twice = t.cell.keys.size() >= 2 && t.cell.keys[1] == '6';
  const CapitalState state = t.settings.CapitalState;
  if (typed_twice || state == CapitalState::kNextLetter) {
    return SetCapitals(t, CapitalState::kAllLetters, msg::kCapitalsOn);
  }
  if (state == CapitalState::kNone) {
    return SetCapitals(t, CapitalState::kNextLetter, msg::kCapitalNext);
  }
  SetCapitals(t, CapitalState::kNone, msg::kCapitalsOff);
}

// Returns false when LastChunk is to stay as it was (a capital sign).
bool ReadCell(Teno& t, int number) {
  if (const TwoCellReading* reading = FindTwoCellReading(t.cell.PendingPrefix, number)) {
    t.cell.PendingPrefix = 0;
    if (reading->text.empty()) {
      ErrorBuzz(t);
    } else {
      t.OutputChunk.Assign(reading->text);
    }
    return true;
  }
  const EnglishCell* cell = FindEnglishCell(number);
  if (cell == nullptr) {
    Refuse(t);
    return true;
  }
  switch (cell->role) {
    case EnglishRole::kText:
      // A pending first cell is not read; the character cue drops it.
      t.OutputChunk.Assign(cell->text);
      return true;
    case EnglishRole::kCapitalSign:
      CapitalSign(t);
      return false;
    case EnglishRole::kCapitalsOff:
      SetCapitals(t, CapitalState::kNone, msg::kCapitalsOff);
      return false;
    case EnglishRole::kRefused:
      ErrorBuzz(t);  // a pending first cell stays
      return true;
  }
  return true;
}

}  // namespace

RepeatVerdict DecodeEnglishCell(Teno& t, int number) {
  t.OutputChunk.Clear();
  if (t.cell.ReserveFlag != 0) {
    StoreFirstCell(t, number);
    return RepeatVerdict::kRemember;
  }
  return ReadCell(t, number) ? RepeatVerdict::kRemember : RepeatVerdict::kLeave;
}

RepeatVerdict DecodeEnglishContraction(Teno& t) {
  t.OutputChunk.Clear();
  const std::string_view word = ContractionWord(t.cell.DotString.view(), t.cell.PendingPrefix);
  if (word.empty()) {
    // Number mode has no contractions either: it ends here.
    Refuse(t);
  } else {
    t.OutputChunk.Assign(word);
    // With the monitor on, its notes stand for the word and the character cue
    // drops the first cell.
    if (t.settings.CharacterMonitor == 0) {
      PlayCue(t, Cue::kContraction);
      t.cell.PendingPrefix = 0;
    }
  }
  t.cell.ReserveFlag = 0;
  return RepeatVerdict::kRemember;
}

}  // namespace teno
