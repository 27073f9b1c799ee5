// SPDX-License-Identifier: LGPL-2.1-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "harness/beeper_timing.h"
#include "harness/counting_beeper.h"
#include "harness/fake_platform.h"

namespace teno::testing {
namespace {

namespace fs = std::filesystem;

// Pins down how the test doubles behave: how a run ends, when a key can be seen, how beeper calls
// become timed events, and which files may be changed. The run tests go through TenoRun, which
// turns the exceptions behind an exit or an empty key script into a RunResult. The keyboard and
// recorder tests use the doubles directly and move time on with Wait. The FakeSystem tests touch
// real files and the process's working directory, which its destructor restores.
TEST(TenoRunCall, KeysRunningOutEndTheRunCleanly) {
  TenoRun run;
  run.platform.keyboard.Push("16\r");
  std::vector<int> keys;
  const RunResult result = run.Call([&] {
    // The loop has no end of its own; the fourth ReadKey throws and so leaves it.
    for (;;) keys.push_back(run.teno.platform.Keys().ReadKey());
  });
  EXPECT_TRUE(result.keys_exhausted);
  EXPECT_FALSE(result.exited);
  EXPECT_EQ(keys, (std::vector<int>{'1', '6', key::kReturn}));
  EXPECT_EQ(run.platform.keyboard.Remaining(), 0u);
}

TEST(TenoRunCall, ReportsTheExitAndStopsThere) {
  TenoRun run;
  bool went_on = false;
  const RunResult result = run.Call([&] {
    run.teno.platform.Exit(1, true);
    // Not reached, since Exit throws; this is what lets program code rely on Exit not returning.
    went_on = true;
  });
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_TRUE(result.keep_text);
  EXPECT_FALSE(result.keys_exhausted);
  EXPECT_FALSE(went_on);

  // The same run can be called again after an exit. A body that returns leaves both flags false,
  // as each call starts from a new RunResult.
  const RunResult returned = run.Call([&] { run.teno.MessageNumber = 43; });
  EXPECT_FALSE(returned.exited);
  EXPECT_FALSE(returned.keys_exhausted);
  EXPECT_EQ(run.teno.MessageNumber, 43);
}

TEST(FakeKeyboard, PollKeySeesAKeyOnlyOnceTheClockReachesIt) {
  RecordingBeeper beeper;
  FakeKeyboard keyboard(beeper);
  keyboard.Push("5");
  keyboard.PushKey(key::kEscape, 100);
  keyboard.Push("8", 100);

  EXPECT_EQ(keyboard.PollKey(), '5');
  EXPECT_EQ(keyboard.PollKey(), key::kNone);
  // The clock stands at 99, one short of the arrival time; the next Wait(1) makes it exactly 100,
  // which already counts as arrived.
  beeper.Wait(99);
  EXPECT_EQ(keyboard.PollKey(), key::kNone);
  beeper.Wait(1);
  EXPECT_EQ(keyboard.PollKey(), key::kEscape);
  EXPECT_EQ(keyboard.PollKey(), '8');
  EXPECT_EQ(keyboard.PollKey(), key::kNone);  // none left: polling never ends a run
}

TEST(FakeKeyboard, ReadKeyTakesKeysInOrderWhateverTheirTime) {
  RecordingBeeper beeper;
  FakeKeyboard keyboard(beeper);
  keyboard.Push("\xB6", 500);  // bytes above 0x7F arrive as 0-255
  // Arrives at 0 but stands behind a key due at 500. ReadKey ignores both times and keeps the
  // order of pushing.
  keyboard.Push("\r");
  EXPECT_EQ(keyboard.ReadKey(), 0xB6);
  EXPECT_EQ(keyboard.ReadKey(), key::kReturn);
  EXPECT_THROW(keyboard.ReadKey(), KeysExhausted);
}

TEST(RecordingBeeper, CueLogAndEventsOnTheVirtualClock) {
  RecordingBeeper beeper;
  beeper.Mark(1);
  beeper.StartTone(2000);
  beeper.Wait(20);
  beeper.StopTone();
  // A wait of 0 still leaves an event, while the clock stays at 20.
  beeper.Wait(0);
  beeper.Drain();
  beeper.Mark(31);
  beeper.Mark(2);
  beeper.Mark(92);

  EXPECT_EQ(beeper.CueLog(), "T01 T31 T02 T92");
  EXPECT_EQ(beeper.NowMs(), 20);
  using Kind = BeepEvent::Kind;
  // A wait carries the time it began, so the stop after it is the first event at 20.
  EXPECT_EQ(beeper.Events(), (std::vector<BeepEvent>{{Kind::kMark, 1, 0},
                                                     {Kind::kStart, 2000, 0},
                                                     {Kind::kWait, 20, 0},
                                                     {Kind::kStop, 0, 20},
                                                     {Kind::kWait, 0, 20},
                                                     {Kind::kDrain, 0, 20},
                                                     {Kind::kMark, 31, 20},
                                                     {Kind::kMark, 2, 20},
                                                     {Kind::kMark, 92, 20}}));
  beeper.Clear();
  EXPECT_EQ(beeper.CueLog(), "");
  EXPECT_EQ(beeper.NowMs(), 20);  // the clock never goes back
}

// A cue handed over at once is recorded as its calls one by one would be,
// and a watcher of the waits sees each wait before the clock moves, with
// the calls before it already recorded.
TEST(RecordingBeeper, CallsPlayedAtOnceAreRecordedAsOneByOne) {
  using Call = BeeperCall;
  // The waits add up to 100 + 40 + 0 = 140 ms, the time checked below.
  const std::vector<Call> cue = {
      {Call::Kind::kMark, 30},    {Call::Kind::kStartTone, 1500}, {Call::Kind::kWait, 100},
      {Call::Kind::kStopTone, 0}, {Call::Kind::kWait, 40},        {Call::Kind::kStartTone, 2000},
      {Call::Kind::kStopTone, 0}, {Call::Kind::kDrain, 0},        {Call::Kind::kWait, 0}};
  // Unwatched, Play copies the calls in bulk; watched, it records them singly. Both paths must
  // give the same events.
  for (const bool watched : {false, true}) {
    RecordingBeeper one_by_one;
    RecordingBeeper at_once;
    // (time, events so far) at each wait
    std::vector<std::pair<int64_t, size_t>> seen_one_by_one;
    std::vector<std::pair<int64_t, size_t>> seen_at_once;
    if (watched) {
      // Reading Events inside the hook converts the calls so far in the middle of the recording,
      // so this also checks that conversion can stop and resume without losing or repeating a
      // call.
      one_by_one.on_wait = [&] {
        seen_one_by_one.emplace_back(one_by_one.NowMs(), one_by_one.Events().size());
      };
      at_once.on_wait = [&] {
        seen_at_once.emplace_back(at_once.NowMs(), at_once.Events().size());
      };
    }
    one_by_one.Mark(30);
    one_by_one.StartTone(1500);
    one_by_one.Wait(100);
    one_by_one.StopTone();
    one_by_one.Wait(40);
    one_by_one.StartTone(2000);
    one_by_one.StopTone();
    one_by_one.Drain();
    one_by_one.Wait(0);
    at_once.Play(cue);
    EXPECT_EQ(at_once.Events(), one_by_one.Events()) << "watched " << watched;
    EXPECT_EQ(at_once.NowMs(), 140);
    EXPECT_EQ(at_once.CueLog(), "T30");
    EXPECT_EQ(seen_at_once, seen_one_by_one);
    if (watched) {
      // Mark and tone make 2 events before the first wait. That wait and the stop make 4 by time
      // 100; the second wait, tone, stop and drain make 8 by time 140.
      EXPECT_EQ(seen_at_once,
                (std::vector<std::pair<int64_t, size_t>>{{0, 2}, {100, 4}, {140, 8}}));
    }
  }
}

// The benchmark's double is handed every call the recorder records, made
// at once or one by one.
TEST(CountingBeeper, IsHandedWhatTheRecorderRecords) {
  const std::string keys = "16\r1\r5+16\r3456\r\r";
  TenoRun recorded;
  recorded.Run({}, keys);
  TenoRun counted;
  CountingBeeper beeper;
  // Set before Run, so that calls made during start-up are counted too.
  counted.platform.tones = &beeper;
  counted.Run({}, keys);
  EXPECT_EQ(counted.teno.text.view(), recorded.teno.text.view());
  // Keeps the comparison below from passing on two nearly silent runs.
  EXPECT_GT(recorded.platform.beeper.Events().size(), 20u);
  // The totals can be compared because the recorder makes exactly one event from each call, and
  // Play adds the length of its span.
  EXPECT_EQ(beeper.Calls(), static_cast<int64_t>(recorded.platform.beeper.Events().size()));
  // The recorder has been bypassed altogether, so the keyboard's clock stayed at 0 in this run.
  EXPECT_TRUE(counted.platform.beeper.Events().empty());
  PlayShortCue(beeper);
  // PlayShortCue makes ten calls: one mark, four tone starts, two stops, two waits of 20 and one
  // of 10 would be ten with the drain left out, so count them again when the cue changes.
  EXPECT_EQ(beeper.Calls(), static_cast<int64_t>(recorded.platform.beeper.Events().size()) + 10);
}

TEST(FakeSystem, WorksInATemporaryDirectoryThatIsRemovedAfterwards) {
  const fs::path before = fs::current_path();
  std::string directory;
  {
    FakeSystem dos;
    directory = dos.directory;
    EXPECT_EQ(fs::current_path(), fs::path(directory));
    EXPECT_EQ(dos.ProgramPath(), directory + "/teno");
    dos.WriteFile("sub/memo.txt", "a\r\n");
    EXPECT_TRUE(dos.AppendText("sub/memo.txt", "b\n").ok);  // relative to the directory
    // WriteFile keeps bytes as given, while AppendText turned "\n" into "\r\n".
    EXPECT_EQ(dos.ReadFile("sub/memo.txt"), "a\r\nb\r\n");
    EXPECT_EQ(dos.ReadFile("missing.txt"), std::nullopt);
    // A directory the test made unwritable goes too.
    fs::permissions(dos.PathOf("sub"), fs::perms::owner_read | fs::perms::owner_exec);
    // Clearing up must delete the link and leave the device it points to, which is checked after
    // the block.
    fs::create_symlink("/dev/full", dos.PathOf("full"));
  }
  EXPECT_FALSE(fs::exists(directory));
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_TRUE(fs::exists("/dev/full"));
}

TEST(FakeSystem, RefusesToChangeAnythingOutsideItsFolder) {
  FakeSystem dos;
  // Begins with the same text as the directory's own path, so a prefix test without the closing
  // slash would let it through.
  const std::string outside = dos.directory + "-outside";
  ASSERT_TRUE(fs::create_directory(outside));
  fs::create_symlink(outside, dos.PathOf("link"));
  // An absolute name at the root and one in the sibling, then a climb by "..", a link that leads
  // out, and a climb that starts inside.
  const std::vector<std::string> refused = {
      "/#",
      outside + "/memo.txt",
      "../" + fs::path(outside).filename().string() + "/memo.txt",
      "link/memo.txt",
      "sub/../../memo.txt",
  };
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    const AppendResult result = dos.AppendText(name, "x\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, EACCES);
    EXPECT_FALSE(dos.CanOpenForAppending(name));
    EXPECT_FALSE(dos.CreateNewFile(name));
    EXPECT_FALSE(dos.MakeDirectories(name + ".d"));
    EXPECT_EQ(dos.CreateUniqueFile(name, ".txt"), std::nullopt);
  }
  EXPECT_TRUE(fs::is_empty(outside));
  // Lies beside the temporary directory, so the FakeSystem destructor would not remove it.
  fs::remove(outside);
  EXPECT_FALSE(fs::exists("/#"));
  // Inside, and the devices that swallow writes, stay usable.
  fs::create_directory(dos.PathOf("sub"));
  // The ".." folds back to the directory itself, so a name containing it is accepted as long as it
  // ends up inside.
  EXPECT_TRUE(dos.AppendText("sub/../memo.txt", "x\n").ok);
  EXPECT_TRUE(dos.AppendText(dos.PathOf("memo.txt"), "y\n").ok);
  EXPECT_TRUE(dos.AppendText("/dev/null", "z\n").ok);
  EXPECT_EQ(dos.ReadFile("memo.txt"), "x\r\ny\r\n");
}

TEST(FakeSystem, HasAPrivateEnvironmentAndAFixedClock) {
  // Set in the real environment to show that GetEnvironment looks only in its own map.
  setenv("TENOTXT", "real.txt", 1);
  FakeSystem dos;
  EXPECT_EQ(dos.GetEnvironment("TENOTXT"), std::nullopt);
  dos.environment["TENOTXT"] = "memo.txt";
  EXPECT_EQ(dos.GetEnvironment("TENOTXT"), "memo.txt");
  // The variable belongs to the whole process and would otherwise still be there for later tests.
  unsetenv("TENOTXT");

  const LocalDateTime now = dos.Now();
  EXPECT_EQ((std::vector<int>{now.year, now.month, now.day, now.hour, now.minute}),
            (std::vector<int>{2026, 5, 12, 13, 45}));
}

}  // namespace
}  // namespace teno::testing
