// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/cue_preview.h"

#include <array>

#include "feedback/status_line.h"
#include "feedback/tone_cues.h"
#include "shell/read_key.h"

namespace teno {
namespace {

constexpr int kPauseMs = 200;     // between two cues of a group
constexpr int kKeyCheckMs = 300;  // after a group, before looking for a key

// What follows a cue of the preview.
enum class Then : unsigned char {
  kNext,      // the next cue at once
  kPause,     // a pause, then the next cue of the group
  kKeyCheck,  // the group ends: a key pressed by now ends the preview
  kEnd,
};

struct PreviewStep {
  Cue cue;
  Then then;
};

// T01 to T87 in order, grouped so that the learner can stop after a group.
constexpr std::array<PreviewStep, 87> kPreview = {{
    {Cue::T01, Then::kKeyCheck}, {Cue::T02, Then::kPause},    {Cue::T03, Then::kKeyCheck},
    {Cue::T04, Then::kKeyCheck}, {Cue::T05, Then::kKeyCheck}, {Cue::T06, Then::kPause},
    {Cue::T07, Then::kKeyCheck}, {Cue::T08, Then::kKeyCheck}, {Cue::T09, Then::kPause},
    {Cue::T10, Then::kKeyCheck}, {Cue::T11, Then::kPause},    {Cue::T12, Then::kKeyCheck},
    {Cue::T13, Then::kKeyCheck}, {Cue::T14, Then::kKeyCheck}, {Cue::T15, Then::kPause},
    {Cue::T16, Then::kPause},    {Cue::T17, Then::kPause},    {Cue::T18, Then::kKeyCheck},
    {Cue::T19, Then::kPause},    {Cue::T20, Then::kKeyCheck}, {Cue::T21, Then::kKeyCheck},
    {Cue::T22, Then::kKeyCheck}, {Cue::T23, Then::kPause},    {Cue::T24, Then::kKeyCheck},
    {Cue::T25, Then::kKeyCheck}, {Cue::T26, Then::kKeyCheck}, {Cue::T27, Then::kKeyCheck},
    {Cue::T28, Then::kKeyCheck}, {Cue::T29, Then::kKeyCheck}, {Cue::T30, Then::kNext},
    {Cue::T31, Then::kPause},    {Cue::T32, Then::kKeyCheck}, {Cue::T33, Then::kKeyCheck},
    {Cue::T34, Then::kKeyCheck}, {Cue::T35, Then::kKeyCheck}, {Cue::T36, Then::kPause},
    {Cue::T37, Then::kPause},    {Cue::T38, Then::kKeyCheck}, {Cue::T39, Then::kKeyCheck},
    {Cue::T40, Then::kKeyCheck}, {Cue::T41, Then::kKeyCheck}, {Cue::T42, Then::kKeyCheck},
    {Cue::T43, Then::kKeyCheck}, {Cue::T44, Then::kKeyCheck}, {Cue::T45, Then::kKeyCheck},
    {Cue::T46, Then::kKeyCheck}, {Cue::T47, Then::kKeyCheck}, {Cue::T48, Then::kKeyCheck},
    {Cue::T49, Then::kKeyCheck}, {Cue::T50, Then::kKeyCheck}, {Cue::T51, Then::kKeyCheck},
    {Cue::T52, Then::kKeyCheck}, {Cue::T53, Then::kKeyCheck}, {Cue::T54, Then::kKeyCheck},
    {Cue::T55, Then::kKeyCheck}, {Cue::T56, Then::kKeyCheck}, {Cue::T57, Then::kKeyCheck},
    {Cue::T58, Then::kKeyCheck}, {Cue::T59, Then::kKeyCheck}, {Cue::T60, Then::kKeyCheck},
    {Cue::T61, Then::kKeyCheck}, {Cue::T62, Then::kKeyCheck}, {Cue::T63, Then::kKeyCheck},
    {Cue::T64, Then::kKeyCheck}, {Cue::T65, Then::kKeyCheck}, {Cue::T66, Then::kKeyCheck},
    {Cue::T67, Then::kKeyCheck}, {Cue::T68, Then::kKeyCheck}, {Cue::T69, Then::kKeyCheck},
    {Cue::T70, Then::kKeyCheck}, {Cue::T71, Then::kPause},    {Cue::T72, Then::kPause},
    {Cue::T73, Then::kKeyCheck}, {Cue::T74, Then::kKeyCheck}, {Cue::T75, Then::kKeyCheck},
    {Cue::T76, Then::kKeyCheck}, {Cue::T77, Then::kPause},    {Cue::T78, Then::kPause},
    {Cue::T79, Then::kPause},    {Cue::T80, Then::kPause},    {Cue::T81, Then::kPause},
    {Cue::T82, Then::kPause},    {Cue::T83, Then::kPause},    {Cue::T84, Then::kPause},
    {Cue::T85, Then::kPause},    {Cue::T86, Then::kPause},    {Cue::T87, Then::kEnd},
}};

static_assert(
    [] {
      for (size_t i = 0; i < kPreview.size(); ++i) {
        if (static_cast<size_t>(kPreview[i].cue) != i + 1) return false;
      }
      return kPreview.back().then == Then::kEnd;
    }(),
    "the preview plays T01 to T87 in order and ends with T87");

}  // namespace

void PreviewAllCues(Teno& t) {
  ShowMessage(t, msg::kPreviewHeader);
  for (const PreviewStep& step : kPreview) {
    // T03 is the bare buzz here: the header must stay on the status line.
    PlayCue(t, step.cue);
    if (step.then == Then::kPause) t.tones().Wait(kPauseMs);
    if (step.then == Then::kKeyCheck) {
      t.tones().Wait(kKeyCheckMs);
      if (PollKey(t) != key::kNone) {
        ShowMessage(t, msg::kPreviewInterrupted);
        return;
      }
    }
  }
  ClearStatusLine(t);
}

}  // namespace teno
