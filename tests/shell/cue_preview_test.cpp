// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/cue_preview.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "feedback/cue_steps.h"
#include "feedback/status_line.h"
#include "feedback/tone_cues.h"
#include "harness/fake_platform.h"

namespace teno {
namespace {

using testing::Outline;
using testing::TenoRun;

std::string CueIds(int first, int last) {
  std::string ids;
  char id[8];
  for (int cue = first; cue <= last; ++cue) {
    std::snprintf(id, sizeof id, "T%02d", cue);
    if (!ids.empty()) ids += ' ';
    ids += id;
  }
  return ids;
}

std::string StatusText(std::string_view text) { return std::string(44, ' ') + std::string(text); }

TEST(CuePreviewTest, AKeyDuringT05StopsThePreviewAtItsGroupCheck) {
  TenoRun run;
  // T01 and its check end at 680 ms, T02 w200 T03 at 1360, T04 at 2260;
  // the key comes while T05 plays and is found by the check at 2690 ms.
  run.platform.keyboard.Push("5", 2300);
  run.Call([&] { PreviewAllCues(run.teno); });
  EXPECT_EQ(run.platform.beeper.CueLog(), "T01 T02 T03 T04 T05");
  EXPECT_EQ(run.platform.beeper.NowMs(), 2690);
  EXPECT_EQ(run.platform.screen.RowBytes(24), StatusText("試聴中断"));
  EXPECT_EQ(run.teno.MessageNumber, 57);
  EXPECT_EQ(run.platform.keyboard.Remaining(), 0u);
}

TEST(CuePreviewTest, AKeyAlreadyWaitingStopsItAfterTheFirstGroup) {
  TenoRun run;
  run.platform.keyboard.Push("+");
  run.Call([&] { PreviewAllCues(run.teno); });
  EXPECT_EQ(run.platform.beeper.CueLog(), "T01");
  EXPECT_EQ(run.platform.screen.RowBytes(24), StatusText("試聴中断"));
  EXPECT_EQ(run.platform.keyboard.Remaining(), 0u);
}

TEST(CuePreviewTest, RunToTheEndItPlaysT01ToT87AndClearsTheStatusLine) {
  TenoRun run;
  run.teno.ColumnCount = 10;  // as after a few characters
  run.Call([&] { PreviewAllCues(run.teno); });
  EXPECT_EQ(run.platform.beeper.CueLog(), CueIds(1, 87));
  EXPECT_EQ(run.platform.screen.RowBytes(24), "");
  EXPECT_EQ(run.teno.MessageNumber, 0);
}

// The groups as written for the learner: "|" ends a group (the key check
// waits 300 ms), "w200" pauses between two cues of a group, and cues written
// side by side follow each other at once.
std::string Heard(std::string_view groups) {
  std::string outline;
  std::istringstream words{std::string(groups)};
  for (std::string word; words >> word;) {
    if (!outline.empty()) outline += ", ";
    outline += word == "|" ? "hold 300" : word == "w200" ? "hold 200" : word;
  }
  return outline;
}

TEST(CuePreviewTest, GroupsArePacedByPausesAndKeyChecks) {
  TenoRun run;
  run.Call([&] { PreviewAllCues(run.teno); });
  EXPECT_EQ(Outline(run.platform.beeper.Events()),
            Heard("T01 | T02 w200 T03 | T04 | T05 | T06 w200 T07 | T08 | T09 w200 T10 | "
                  "T11 w200 T12 | T13 | T14 | T15 w200 T16 w200 T17 w200 T18 | T19 w200 T20 | "
                  "T21 | T22 | T23 w200 T24 | T25 | T26 | T27 | T28 | T29 | T30 T31 w200 T32 | "
                  "T33 | T34 | T35 | T36 w200 T37 w200 T38 | T39 | T40 | T41 | T42 | T43 | "
                  "T44 | T45 | T46 | T47 | T48 | T49 | T50 | T51 | T52 | T53 | T54 | T55 | "
                  "T56 | T57 | T58 | T59 | T60 | T61 | T62 | T63 | T64 | T65 | T66 | T67 | "
                  "T68 | T69 | T70 | T71 w200 T72 w200 T73 | T74 | T75 | T76 | T77 w200 T78 "
                  "w200 T79 w200 T80 w200 T81 w200 T82 w200 T83 w200 T84 w200 T85 w200 T86 "
                  "w200 T87"));
}

}  // namespace
}  // namespace teno
