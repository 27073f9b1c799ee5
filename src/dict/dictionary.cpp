// SPDX-License-Identifier: LGPL-2.1-or-later
#include "dict/dictionary.h"

#include <memory>

#include "console/system.h"
#include "core/data_files.h"
#include "feedback/critical_error.h"
#include "feedback/mode_line.h"
#include "feedback/status_line.h"
#include "feedback/tone_cues.h"

namespace teno {
namespace {

constexpr size_t kTickInterval = 1000;  // characters stored between two ticks
constexpr int kTickHz = 2000;
constexpr int kTickMs = 4;
constexpr int kPauseMs = 300;  // after the swap notice and after each limit buzz
constexpr std::string_view kKanTenjiSuffix = "8.dic";

void Tick(Teno& t) {
  t.tones().StartTone(kTickHz);
  t.tones().Wait(kTickMs);
  t.tones().StopTone();
}

// Kanji entry belongs to the braille codes: with pager or NABCC codes in use
// the switch is the one kept for the way back.
int& DictionarySwitch(Teno& t) {
  return t.settings.CellCode == CellCode::kBraille ? t.settings.DictOn : t.settings.SavedDictOn;
}

Cue AnnounceCue(int request) {
  return request == dict_kind::kEightDot ? Cue::kEightDotDictionary : Cue::kSixDotDictionary;
}

void AnnounceCut(Teno& t) {
  ShowMessage(t, msg::kDictionaryFull);
  for (int buzz = 0; buzz < 2; ++buzz) {
    PlayCue(t, Cue::kErrorBuzz);
    t.tones().Wait(kPauseMs);
  }
}

// ".9" with the dictionary off: the first time, the dictionary of the
// request is loaded. False when its file is missing.
bool SwitchOn(Teno& t) {
  LoadResult result = LoadResult::kWhole;
  if (!t.dict.DictLoaded) {
    result = LoadDictionary(t, AnnounceCue(t.dict.DictRequest));
    if (result == LoadResult::kMissing) {
      PlayCue(t, Cue::kFileProblem);
      ShowMessage(t, msg::kNoDictionary);
      return false;
    }
  }
  t.dict.DictLoaded = 1;
  DictionarySwitch(t) = 1;
  PlayCue(t, Cue::kDictionaryOn);
  t.settings.WidthKana = WidthKana::kFullHiragana;
  ShowModeLine(t);
  ShowMessage(t, msg::kDictionaryOn);
  // A cut dictionary is still in use; the last word tells what was lost.
  if (result == LoadResult::kCut) AnnounceCut(t);
  return true;
}

// The other dictionary replaces the loaded one; false, with the loaded one
// still in use, when its file cannot be opened.
bool SwapTo(Teno& t, int other) {
  if (!t.dos().CanOpenForReading(System::FindCaseBlind(DictionaryFileOf(t, other)))) return false;
  PlayCue(t, Cue::kDictionarySwap);
  ShowMessage(t, msg::kDictionariesSwapped);
  t.tones().Wait(kPauseMs);
  const int previous = t.dict.DictRequest;
  t.dict.DictRequest = other;
  const LoadResult result = LoadDictionary(t, AnnounceCue(other));
  if (result == LoadResult::kMissing) {
    t.dict.DictRequest = previous;
    return false;
  }
  if (result == LoadResult::kCut) {
    AnnounceCut(t);
  } else {
    PlayCue(t, Cue::kDictionaryLoaded);
    ShowMessage(t, msg::kInputOk);
  }
  return true;
}

}  // namespace

// Each file is looked up on its own: the user's own teno.dic does not hide
// the installed teno8.dic.
std::string DictionaryFileOf(const Teno& t, int request) {
  return request == dict_kind::kEightDot ? DataFilePath(t, kKanTenjiSuffix) : t.DictionaryPath;
}

LoadResult LoadDictionary(Teno& t, Cue announce) {
  TextReader reader;
  if (!t.dos().OpenText(reader, System::FindCaseBlind(DictionaryFileOf(t, t.dict.DictRequest)))) {
    TakeCriticalErrorSignal(t);
    return LoadResult::kMissing;
  }
  PlayCue(t, announce);
  ShowMessage(t, msg::kDictionaryLoading);
  // Read aside, so a failure on the way can never leave half a dictionary.
  auto loaded = std::make_unique<DictionaryText>();
  LoadResult result = LoadResult::kWhole;
  for (int byte = reader.ReadByte(); byte >= 0; byte = reader.ReadByte()) {
    if (byte == ' ') continue;
    if (loaded->room() == 0) {
      result = LoadResult::kCut;
      break;
    }
    loaded->Append(byte == '\n' ? ' ' : static_cast<char>(byte));
    if ((loaded->size() - 1) % kTickInterval == 0) Tick(t);
  }
  reader.Close();
  t.dict.DictText = *loaded;
  return result;
}

void ToggleDictionary(Teno& t) {
  if (RefusedInSearchEntry(t)) return;
  int& on = DictionarySwitch(t);
  if (!on) {
    SwitchOn(t);
    return;
  }
  on = 0;
  PlayCue(t, Cue::kDictionaryOff);
  ShowModeLine(t);
  ShowMessage(t, msg::kDictionaryOff);
}

void LoadEightDotDictionary(Teno& t) {
  if (RefusedInSearchEntry(t)) return;
  t.dict.DictRequest = dict_kind::kEightDot;
  PlayCue(t, Cue::kEightDotChosen);
  if (!SwitchOn(t)) t.dict.DictRequest = dict_kind::kSixDot;
}

void SwapDictionary(Teno& t) {
  if (t.dict.DictKind == dict_kind::kNone) {
    ShowMessage(t, msg::kNoDictionaryLoaded);
    PlayCue(t, Cue::kDictionarySwap);
    ErrorBuzz(t);
    return;
  }
  t.dict.DictSwap = 1;
  const bool six_dot = t.dict.DictKind == dict_kind::kSixDot;
  if (!SwapTo(t, six_dot ? dict_kind::kEightDot : dict_kind::kSixDot)) {
    TakeCriticalErrorSignal(t);
    ShowMessage(t, msg::kNoSwapDictionary);
    PlayCue(t, Cue::kFileProblem);
  }
  t.dict.DictSwap = 0;
}

}  // namespace teno
