// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/devices/alsa_beeper.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "harness/beeper_timing.h"

namespace teno {
namespace {

using testing::MonotonicMs;
using testing::PlayShortCue;

// ALSA's "null" device takes every frame at once and never keeps time, so
// it shows what the beeper writes and that the beeper paces by itself.
class AlsaBeeperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    beeper_ = AlsaBeeper::Open("null", error, [this] { ++blocked_; });
    ASSERT_NE(beeper_, nullptr) << error;
  }

  std::unique_ptr<AlsaBeeper> beeper_;
  int blocked_ = 0;
};

TEST_F(AlsaBeeperTest, OpensAtFortyEightKilohertzWithAShortBuffer) {
  EXPECT_EQ(beeper_->Rate(), 48000);
  // 10 to 20 ms at 48 kHz.
  EXPECT_GE(beeper_->BufferFrames(), 480);
  EXPECT_LE(beeper_->BufferFrames(), 960);
  EXPECT_GT(beeper_->PeriodFrames(), 0);
  EXPECT_LE(beeper_->PeriodFrames(), beeper_->BufferFrames());
  EXPECT_NE(beeper_->Description().find("\"null\""), std::string::npos);
}

TEST_F(AlsaBeeperTest, WritesEveryFrameAndWritesAgainAfterADrain) {
  PlayShortCue(*beeper_);
  EXPECT_EQ(beeper_->FramesWritten(), 2400);  // 50 ms
  // A drained stream refuses writes until it is prepared again.
  beeper_->Mark(2);
  beeper_->StartTone(3200);
  beeper_->Wait(5);
  beeper_->StopTone();
  beeper_->Wait(15);
  beeper_->Drain();
  EXPECT_EQ(beeper_->FramesWritten(), 2400 + 960);
  EXPECT_FALSE(beeper_->DeviceLost());
}

TEST_F(AlsaBeeperTest, DrainLastsUntilTheCueHasHadItsTime) {
  const double start = MonotonicMs();
  PlayShortCue(*beeper_);
  EXPECT_GE(MonotonicMs() - start, 50);
  EXPECT_GT(blocked_, 0);  // told before it slept
}

TEST_F(AlsaBeeperTest, ADrainWithNothingWrittenDoesNotFail) {
  beeper_->Drain();
  beeper_->Drain();
  PlayShortCue(*beeper_);
  EXPECT_EQ(beeper_->FramesWritten(), 2400);
  EXPECT_FALSE(beeper_->DeviceLost());
}

TEST_F(AlsaBeeperTest, KeepsTheStreamRunningFromCueToCue) {
  PlayShortCue(*beeper_);
  // Neither drained nor prepared again: the next cue joins the stream.
  EXPECT_EQ(snd_pcm_state(beeper_->Handle()), SND_PCM_STATE_RUNNING);
  // A tone longer than the buffer, to a device that keeps no time.
  const double start = MonotonicMs();
  beeper_->Mark(12);
  beeper_->StartTone(1850);
  beeper_->Wait(100);
  beeper_->StopTone();
  beeper_->Drain();
  EXPECT_GE(MonotonicMs() - start, 100);
  EXPECT_EQ(beeper_->FramesWritten(), 2400 + 4800);
  EXPECT_EQ(snd_pcm_state(beeper_->Handle()), SND_PCM_STATE_RUNNING);
}

TEST_F(AlsaBeeperTest, RecoversAStreamThatWasStopped) {
  beeper_->StartTone(1000);
  beeper_->Wait(10);
  ASSERT_EQ(beeper_->FramesWritten(), 480);
  // As a device reset would: the stream is stopped and refuses writes.
  ASSERT_EQ(snd_pcm_drop(beeper_->Handle()), 0);
  ASSERT_EQ(snd_pcm_state(beeper_->Handle()), SND_PCM_STATE_SETUP);
  beeper_->Wait(10);
  EXPECT_EQ(beeper_->FramesWritten(), 960);
  EXPECT_FALSE(beeper_->DeviceLost());
  beeper_->StopTone();
  beeper_->Drain();
  beeper_->StartTone(1000);
  beeper_->Wait(10);
  EXPECT_EQ(beeper_->FramesWritten(), 1440);
}

TEST(AlsaBeeperOpenTest, ReportsADeviceThatDoesNotExist) {
  std::string error;
  EXPECT_EQ(AlsaBeeper::Open("teno_no_such_device", error), nullptr);
  EXPECT_NE(error.find("\"teno_no_such_device\""), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace teno
