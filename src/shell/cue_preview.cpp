// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/cue_preview.h"

#include <array>

#include "feedback/status_line.h"
#include "feedback/tone_cues.h"
#include "shell/read_key.h"

namespace teno {
namespace {

// Plays the cues in the order of a fixed table, which also says what happens after each one. Cues
// that belong together are separated by a short pause, and a key is looked for at the end of a
// group, so the preview stops between groups and not inside one. A check at compile time ties the
// table to the numbering of the cues, so a change to the cues has to be matched here.
constexpr int kPauseMs = 200;     // between two cues of a group
constexpr int kKeyCheckMs = 300;  // after a group, before looking for a key

// What follows a cue of the preview.
enum class Then : unsigned char {
  kNext,      // the next cue at once
  kPause,     // a pause, then the next cue of the group
  kKeyCheck,  // the group ends: a key pressed by now ends the preview
  // The player has no branch for this value: the loop ends because the row is the last one, with
  // neither a wait nor a look for a key.
  kEnd,
};

// One row of the preview: the cue is played first, then its Then value is acted on.
struct PreviewStep {
  Cue cue;
  Then then;
};

// The cues from the first to the 87th in order, grouped so that the learner can stop after a group.
constexpr std::array<PreviewStep, 87> kPreview = {{
    {Cue::kStartupDone, Then::kKeyCheck},
    {Cue::kKeyTick, Then::kPause},
    {Cue::kErrorBuzz, Then::kKeyCheck},
    {Cue::kFileProblem, Then::kKeyCheck},
    {Cue::kCancel, Then::kKeyCheck},
    {Cue::kNotUsableHere, Then::kPause},
    {Cue::kDotDeleted, Then::kKeyCheck},
    {Cue::kBackspace, Then::kKeyCheck},
    {Cue::kSearchFound, Then::kPause},
    {Cue::kSpace, Then::kKeyCheck},
    {Cue::kDictionarySwap, Then::kPause},
    {Cue::kLineBreak, Then::kKeyCheck},
    {Cue::kTenKeyOff, Then::kKeyCheck},
    {Cue::kTenKeyOn, Then::kKeyCheck},
    {Cue::kSearchForward, Then::kPause},
    {Cue::kSearchBackward, Then::kPause},
    {Cue::kSearchFuzzy, Then::kPause},
    {Cue::kContraction, Then::kKeyCheck},
    {Cue::kSpeechSwitched, Then::kPause},
    {Cue::kForeignSetOne, Then::kKeyCheck},
    {Cue::kForeignSetTwo, Then::kKeyCheck},
    {Cue::kKanaSet, Then::kKeyCheck},
    {Cue::kCurrentLine, Then::kPause},
    {Cue::kPrefixOnce, Then::kKeyCheck},
    {Cue::kPrefixTwice, Then::kKeyCheck},
    {Cue::kPrefixThrice, Then::kKeyCheck},
    {Cue::kPrefixFourTimes, Then::kKeyCheck},
    {Cue::kPrefixAccepted, Then::kKeyCheck},
    {Cue::kCapitals, Then::kKeyCheck},
    {Cue::kCharacter, Then::kNext},
    {Cue::kReady, Then::kPause},
    {Cue::kDeletePhraseItem, Then::kKeyCheck},
    {Cue::kDeleteLineItem, Then::kKeyCheck},
    {Cue::kDeleteTwoLinesItem, Then::kKeyCheck},
    {Cue::kClearTextItem, Then::kKeyCheck},
    {Cue::kSixDotDictionary, Then::kPause},
    {Cue::kEightDotDictionary, Then::kPause},
    {Cue::kSaved, Then::kKeyCheck},
    {Cue::kPhraseDeleted, Then::kKeyCheck},
    {Cue::kLineDeleted, Then::kKeyCheck},
    {Cue::kTwoLinesDeleted, Then::kKeyCheck},
    {Cue::kTextCleared, Then::kKeyCheck},
    {Cue::kLinesJoined, Then::kKeyCheck},
    {Cue::kDateItem, Then::kKeyCheck},
    {Cue::kTimeItem, Then::kKeyCheck},
    {Cue::kDateAndTimeItem, Then::kKeyCheck},
    {Cue::kDateWritten, Then::kKeyCheck},
    {Cue::kTimeWritten, Then::kKeyCheck},
    {Cue::kDateAndTimeWritten, Then::kKeyCheck},
    {Cue::kQuit, Then::kKeyCheck},
    {Cue::kRepeat, Then::kKeyCheck},
    {Cue::kBrailleDotsMode, Then::kKeyCheck},
    {Cue::kPagerMode, Then::kKeyCheck},
    {Cue::kNabccMode, Then::kKeyCheck},
    {Cue::kSameShapeMode, Then::kKeyCheck},
    {Cue::kPhraseInserted, Then::kKeyCheck},
    {Cue::kSaveNameTaken, Then::kKeyCheck},
    {Cue::kStandardName, Then::kKeyCheck},
    {Cue::kNabccName, Then::kKeyCheck},
    {Cue::kFullWidth, Then::kKeyCheck},
    {Cue::kHalfWidth, Then::kKeyCheck},
    {Cue::kKatakana, Then::kKeyCheck},
    {Cue::kHiragana, Then::kKeyCheck},
    {Cue::kDictionaryOn, Then::kKeyCheck},
    {Cue::kDictionaryOff, Then::kKeyCheck},
    {Cue::kFullWidthKatakana, Then::kKeyCheck},
    {Cue::kReadAloudDone, Then::kKeyCheck},
    {Cue::kNothingThere, Then::kKeyCheck},
    {Cue::kMemoStart, Then::kKeyCheck},
    {Cue::kMemoEnd, Then::kKeyCheck},
    {Cue::kMonitorOn, Then::kPause},
    {Cue::kMonitorOff, Then::kPause},
    {Cue::kTextTop, Then::kKeyCheck},
    {Cue::kLineStart, Then::kKeyCheck},
    {Cue::kLastCellDeleted, Then::kKeyCheck},
    {Cue::kPreviousCell, Then::kKeyCheck},
    {Cue::kEightDotChosen, Then::kPause},
    {Cue::kSideSwitched, Then::kPause},
    {Cue::kEnteredNameInUse, Then::kPause},
    {Cue::kEnteredNameRegistered, Then::kPause},
    {Cue::kDateTimeName, Then::kPause},
    {Cue::kCommandLineName, Then::kPause},
    {Cue::kNameRefused, Then::kPause},
    {Cue::kMemoWritten, Then::kPause},
    {Cue::kJoinedLineLong, Then::kPause},
    {Cue::kQuitQuestion, Then::kPause},
    {Cue::kNotLineStart, Then::kEnd},
}};

// Evaluated at compile time, so a cue missing, doubled or out of order stops the build instead of
// spoiling the preview.
static_assert(
    [] {
      for (size_t i = 0; i < kPreview.size(); ++i) {
        // Cues count from 1 and rows from 0: row 0 must hold cue 1 and row 86 cue 87. If a row is
        // taken out and the array size left alone, the last element is filled with zeros, and cue
        // 0 fails the test.
        if (static_cast<size_t>(kPreview[i].cue) != i + 1) return false;
      }
      return kPreview.back().then == Then::kEnd;
    }(),
    "the preview plays T01 to T87 in order and ends with T87");

}  // namespace

// Returns when the table is done or a key stops it, so the caller waits for the whole preview. For
// example, the key tick is followed by 200 ms and the error buzz, then by 300 ms and the look for
// a key.
void PreviewAllCues(Teno& t) {
  ShowMessage(t, msg::kPreviewHeader);
  for (const PreviewStep& step : kPreview) {
    // Cue::kErrorBuzz is the bare buzz here: the header must stay on the status line.
    PlayCue(t, step.cue);
    // No key is looked for here, so one pressed during a group takes effect at the group's end.
    // After cue 76 no row asks for a check, and the last eleven cues play to the end.
    if (step.then == Then::kPause) t.tones().Wait(kPauseMs);
    if (step.then == Then::kKeyCheck) {
      t.tones().Wait(kKeyCheckMs);
      // Which key it was makes no difference.
      if (PollKey(t) != key::kNone) {
        ShowMessage(t, msg::kPreviewInterrupted);
        // Leaves without clearing the status line, so that the interruption message can be read.
        return;
      }
    }
  }
  // Reached after a full run: the header has served its purpose and is removed.
  ClearStatusLine(t);
}

}  // namespace teno
