#include <gtest/gtest.h>

#include <cstdio>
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
  run.teno.state.ColumnCount = 10;  // as after a few characters
  run.Call([&] { PreviewAllCues(run.teno); });
  EXPECT_EQ(run.platform.beeper.CueLog(), CueIds(1, 87));
  EXPECT_EQ(run.platform.screen.RowBytes(24), "");
  EXPECT_EQ(run.teno.MessageNumber, 0);
}

TEST(CuePreviewTest, GroupsArePacedByPausesAndKeyChecks) {
  TenoRun run;
  run.Call([&] { PreviewAllCues(run.teno); });
  const std::string outline = Outline(run.platform.beeper.Events());
  // A pause of 200 ms inside a group, a check of 300 ms after it; T30 and
  // T31 follow each other at once.
  EXPECT_EQ(outline.substr(0, outline.find("T07") + 3),
            "T01, hold 300, T02, hold 200, T03, hold 300, T04, hold 300, T05, hold 300, "
            "T06, hold 200, T07");
  EXPECT_NE(outline.find("T29, hold 300, T30, T31, hold 200, T32, hold 300, T33"),
            std::string::npos);
  EXPECT_NE(outline.find("T85, hold 200, T86, hold 200, T87"), std::string::npos);
  EXPECT_EQ(outline.substr(outline.size() - 3), "T87");
}

}  // namespace
}  // namespace teno
