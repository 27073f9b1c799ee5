// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/read_aloud.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "harness/fake_platform.h"
#include "shell/script_support.h"

namespace teno::testing {
namespace {

// What row 24 showed, and from when, as the virtual clock went on.
using Timeline = std::vector<std::pair<int64_t, std::string>>;

// Collects a timeline of row 24. The hook runs at the waits and adds an entry when the row differs
// from the last one seen, so each entry holds the time at which a new content was first met. The
// cursor is put at column 3, row 5 beforehand, so that a test can tell whether the reading
// restores it.
class ReadAloudTest : public ::testing::Test {
 protected:
  ReadAloudTest() {
    screen.MoveCursor(3, 5);
    beeper.on_wait = [this] {
      const std::string row = screen.RowBytes(24);
      if (seen.empty() || seen.back().second != row) seen.emplace_back(beeper.NowMs(), row);
    };
  }

  RunResult Read() {
    return run.Call([&] { ReadTextAloud(run.teno); });
  }

  TenoRun run;
  // Both references bind into run, so run must stay declared above them.
  Pc98Screen& screen = run.platform.screen;
  RecordingBeeper& beeper = run.platform.beeper;
  Timeline seen;
};

// The blanks place the message at column 45, the cell whose colour is checked below.
constexpr char kReadToEnd[] = "                                            読み終了";

// Each line costs a 20 ms tick and a 500 ms stay, so the lines start at 0, 520 and 1040, and the
// closing message comes at 1060 + 500 = 1560.
TEST_F(ReadAloudTest, EachLineStaysHalfASecondAndTheLastUntilTheClosingWait) {
  run.teno.text.Assign("ab\nかな\nef");
  // Old content on the row: the blank entry at 0 ms shows that it is cleared before the first
  // tick.
  screen.MoveCursor(1, 24);
  screen.Write("left over");
  screen.MoveCursor(3, 5);
  Read();
  // T02 lasts 20 ms; the row is blank while it sounds.
  const Timeline expected = {
      {0, ""}, {20, "ab"}, {520, ""}, {540, "かな"}, {1040, ""}, {1060, "ef"}, {1560, kReadToEnd},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(beeper.CueLog(), "T02 T02 T02 T67");
  EXPECT_EQ(run.teno.MessageNumber, 94);
  EXPECT_EQ(screen.CursorColumn(), 3);
  EXPECT_EQ(screen.CursorRow(), 5);
  EXPECT_EQ(run.teno.text, "ab\nかな\nef");
  EXPECT_EQ(screen.Cell(45, 24).color, Color::kCyan);  // the message's own colour
}

// With 1200 ms the first line stays from 20 to 1220, and the second from 1240 to 2440.
TEST_F(ReadAloudTest, TheSettingsFileSetsHowLongALineStays) {
  run.teno.user_settings.ReadAloudMs = 1200;
  run.teno.text.Assign("ab\ncd");
  Read();
  const Timeline expected = {{0, ""}, {20, "ab"}, {1220, ""}, {1240, "cd"}, {2440, kReadToEnd}};
  EXPECT_EQ(seen, expected);
}

// The first line waits from 20 to 520 ms, so a key at 300 stops it there. The second tick lasts
// from 520 to 540, so a key at 525 meets a blank row. T05 marks the stop, and the reading still
// ends with T67 and message 94.
TEST_F(ReadAloudTest, AKeyStopsItAtOnceAndIsTaken) {
  struct Case {
    const char* name;
    int64_t key_at_ms;
    const char* cues;
    const char* last_line;  // on row 24 when the reading stopped
  } cases[] = {
      {"during the first line's wait", 300, "T02 T05 T67", "ab"},
      {"during the second tick", 525, "T02 T02 T05 T67", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TenoRun fresh;
    fresh.teno.text.Assign("ab\ncd\nef");
    fresh.platform.keyboard.Push("5", c.key_at_ms);
    std::string row_at_stop;
    fresh.platform.beeper.on_wait = [&] {
      if (row_at_stop.empty() && fresh.platform.keyboard.Remaining() == 0) {
        // The bar makes the sample non-empty even for a blank row; without it a later wait would
        // overwrite the first sample.
        row_at_stop = fresh.platform.screen.RowBytes(24) + "|";
      }
    };
    fresh.Call([&] { ReadTextAloud(fresh.teno); });
    EXPECT_EQ(fresh.platform.beeper.CueLog(), c.cues);
    EXPECT_EQ(row_at_stop, std::string(c.last_line) + "|");
    // The key is consumed by the reading, so it does not remain as input for the writing screen.
    EXPECT_EQ(fresh.platform.keyboard.Remaining(), 0u);
    EXPECT_EQ(fresh.teno.MessageNumber, 94);
  }
}

// With an empty text no tick sounds, and the refusal ends in message 41 instead of 94.
TEST_F(ReadAloudTest, NothingToReadIsRefused) {
  Read();
  EXPECT_EQ(beeper.CueLog(), "T03 T68");
  EXPECT_EQ(run.teno.MessageNumber, 41);
}

// The tab and the escape byte are dropped and the rest of the sequence is shown as plain text:
// "ab[2J" is 5 columns, and 74 more make 79.
TEST_F(ReadAloudTest, NoControlByteReachesTheRowAndNothingPassesItsEnd) {
  std::string line = "a\tb\x1b[2J";
  line += std::string(74, 'x') + "yあ";  // column 80 stays blank: a wrap would reach row 25
  run.teno.text.Assign(line);
  std::string row;
  beeper.on_wait = [&] {
    // Replaces the fixture's hook. The size test skips the blank row during the tick, so the line
    // itself is captured.
    if (row.empty() && screen.RowBytes(24).size() > 2) row = screen.RowBytes(24);
  };
  Read();
  EXPECT_EQ(row, "ab[2J" + std::string(74, 'x'));  // "y" would fill column 80
  EXPECT_EQ(screen.RowBytes(25), "");
}

// Both ways end in the same T02 T67: one tick for the single line, then the closing cue. The three
// dots have cues of their own, T24 to T26.
TEST(ReadAloud, ReachedByThreeDotsAndZeroAndByHome) {
  struct Case {
    const char* keys;
    const char* cues;
  } cases[] = {
      {"1\r...0", "T02 T30 T24 T25 T26 T02 T67"},
      {"1\r\x1a", "T02 T30 T02 T67"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TenoRun run;
    run.Run({}, c.keys);
    EXPECT_EQ(CuesAfterStartup(run), c.cues);
    EXPECT_EQ(run.teno.MessageNumber, 94);
    EXPECT_EQ(run.teno.text, "\xB1");
  }
}

}  // namespace
}  // namespace teno::testing
