// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/log_beeper.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace teno {
namespace {

// Plays calls into a LogBeeper that writes to a temporary folder, then compares the whole file.
// Each line opens with a virtual time that only Wait moves on, by its argument, so the results do
// not depend on the real clock. Open comes first and gives null with an error text on failure;
// after that Mark names a cue and Drain ends it.
class LogBeeperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/teno-log-beeper-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    path_ = directory_ + "/cues.log";
  }
  // rmdir removes only an empty folder, so the log goes first, and a test that makes another file
  // there must delete it itself. A log that was never created does no harm.
  void TearDown() override {
    unlink(path_.c_str());
    rmdir(directory_.c_str());
  }

  // Opens the file anew each time, so it sees only what the beeper has already written out. A
  // missing file reads as empty.
  std::string Contents() const {
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string directory_;
  std::string path_;
};

TEST_F(LogBeeperTest, WritesEachCallWithItsVirtualTime) {
  std::string error;
  const auto beeper = LogBeeper::Open(path_, error);
  ASSERT_NE(beeper, nullptr) << error;
  // 1500/100, rest 100, then the end of the cue; then a key tick.
  beeper->Mark(30);
  beeper->StartTone(1500);
  // A wait is stamped with the time before it: this one is logged at 0 and the stop after it at
  // 100.
  beeper->Wait(100);
  beeper->StopTone();
  beeper->Wait(100);
  beeper->StartTone(2000);
  beeper->StopTone();
  // Drain leaves no line and does not reset the time, so the next cue starts at 200.
  beeper->Drain();
  beeper->Mark(2);
  beeper->StartTone(3200);
  beeper->Wait(5);
  beeper->StopTone();
  beeper->Wait(15);
  // A wait of nothing is still logged, though the time stays at 220.
  beeper->Wait(0);
  beeper->Drain();
  // Read while the beeper is open: every cue is out once it has ended.
  EXPECT_EQ(Contents(),
            "0 cue T30\n"
            "0 tone 1500\n"
            "0 wait 100\n"
            "100 stop\n"
            "100 wait 100\n"
            "200 tone 2000\n"
            "200 stop\n"
            "200 cue T02\n"
            "200 tone 3200\n"
            "200 wait 5\n"
            "205 stop\n"
            "205 wait 15\n"
            "220 wait 0\n");
}

// A beeper that does not take a cue at once makes its calls one by one.
TEST_F(LogBeeperTest, PlaysCallsGivenAtOnceOneByOne) {
  std::string error;
  const auto beeper = LogBeeper::Open(path_, error);
  ASSERT_NE(beeper, nullptr) << error;
  using Call = BeeperCall;
  // Eight calls give seven lines, as the final kDrain writes none.
  const Call cue[] = {{Call::Kind::kMark, 2},     {Call::Kind::kStartTone, 3200},
                      {Call::Kind::kWait, 5},     {Call::Kind::kStopTone, 0},
                      {Call::Kind::kWait, 15},    {Call::Kind::kStartTone, 2000},
                      {Call::Kind::kStopTone, 0}, {Call::Kind::kDrain, 0}};
  beeper->Play(cue);
  // An empty list must add nothing to the file.
  beeper->Play({});
  EXPECT_EQ(Contents(),
            "0 cue T02\n"
            "0 tone 3200\n"
            "0 wait 5\n"
            "5 stop\n"
            "5 wait 15\n"
            "20 tone 2000\n"
            "20 stop\n");
}

TEST_F(LogBeeperTest, WritesACallOutsideAnyCueAtOnce) {
  std::string error;
  const auto beeper = LogBeeper::Open(path_, error);
  ASSERT_NE(beeper, nullptr) << error;
  beeper->Mark(2);
  beeper->Wait(20);
  beeper->Drain();
  // A message's pause, with no cue around it, and then a key read.
  beeper->Wait(1000);
  EXPECT_EQ(Contents(), "0 cue T02\n0 wait 20\n20 wait 1000\n");
}

TEST_F(LogBeeperTest, StartsTheFileAfresh) {
  std::ofstream(path_) << "an older run\n";
  std::string error;
  auto beeper = LogBeeper::Open(path_, error);
  ASSERT_NE(beeper, nullptr) << error;
  beeper->Mark(92);
  // No Drain has ended this cue, so closing the beeper has to bring its line out. Hence the
  // pointer is not const.
  beeper.reset();
  EXPECT_EQ(Contents(), "0 cue T92\n");
}

TEST_F(LogBeeperTest, ReportsAFileThatCannotBeCreated) {
  std::string error;
  // Open does not create missing folders.
  EXPECT_EQ(LogBeeper::Open(directory_ + "/missing/cues.log", error), nullptr);
  EXPECT_EQ(error, "No such file or directory");
}

TEST_F(LogBeeperTest, RefusesAFifoWithoutWaitingAndTakesDevNull) {
  const std::string fifo = directory_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string error;
  // Opening a FIFO to write normally waits for a reader, so without the refusal the test would
  // hang here.
  EXPECT_EQ(LogBeeper::Open(fifo, error), nullptr);
  EXPECT_EQ(error, "not a regular file");
  unlink(fifo.c_str());
  // The null device is no regular file either, yet it must be accepted, so the check cannot be for
  // regular files alone.
  EXPECT_NE(LogBeeper::Open("/dev/null", error), nullptr);
}

}  // namespace
}  // namespace teno
