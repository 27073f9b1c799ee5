// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/square_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace teno {
namespace {

// A stretch of equal samples: +1 high, -1 low, 0 silent.
struct SampleRun {
  int level;
  int frames;
  bool operator==(const SampleRun&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SampleRun& run) {
  return out << (run.level > 0 ? "+" : run.level < 0 ? "-" : "0") << run.frames;
}

class Recorder {
 public:
  explicit Recorder(int rate = SquareWave::kDefaultRate) : wave(rate) {}

  void Wait(int ms) {
    wave.Wait(ms, [this](std::span<const int16_t> block) {
      EXPECT_LE(block.size(), SquareWave::kBlockFrames);
      samples.insert(samples.end(), block.begin(), block.end());
    });
  }

  std::vector<SampleRun> Runs(size_t from = 0) const {
    std::vector<SampleRun> runs;
    for (size_t i = from; i < samples.size(); ++i) {
      const int level = (samples[i] > 0) - (samples[i] < 0);
      if (runs.empty() || runs.back().level != level) runs.push_back({level, 0});
      ++runs.back().frames;
    }
    return runs;
  }

  SquareWave wave;
  std::vector<int16_t> samples;
};

TEST(SquareWaveTest, SoundsThePitchAskedFor) {
  constexpr int kRate = 48000;
  for (const int hz : {440, 870, 1000, 1500, 2124, 3200, 4000}) {
    SCOPED_TRACE(hz);
    Recorder recorder;
    recorder.wave.StartTone(hz);
    recorder.Wait(200);
    const std::vector<SampleRun> runs = recorder.Runs();
    ASSERT_GT(runs.size(), 4u);
    // Each half cycle is rate / (2 hz) frames, to the frame.
    const double half = kRate / (2.0 * hz);
    int64_t inner_frames = 0;
    for (size_t i = 1; i + 1 < runs.size(); ++i) {
      EXPECT_NE(runs[i].level, 0);
      EXPECT_GE(runs[i].frames, std::floor(half)) << "run " << i;
      EXPECT_LE(runs[i].frames, std::ceil(half)) << "run " << i;
      inner_frames += runs[i].frames;
    }
    const double measured_hz = (runs.size() - 2) / 2.0 * kRate / inner_frames;
    EXPECT_NEAR(measured_hz, hz, hz * 0.002);
  }
}

TEST(SquareWaveTest, PlaysAtAQuarterOfFullScale) {
  Recorder recorder;
  recorder.wave.StartTone(1000);
  recorder.Wait(10);
  ASSERT_EQ(recorder.samples.size(), 480u);
  for (const int16_t sample : recorder.samples) {
    EXPECT_NEAR(std::abs(sample) / 32768.0, 0.25, 0.01);
  }
}

TEST(SquareWaveTest, EachStepLastsItsFrames) {
  Recorder recorder;
  recorder.wave.StartTone(1000);
  recorder.Wait(20);  // 960 frames at 48 kHz
  recorder.wave.StopTone();
  recorder.Wait(15);  // 720
  recorder.Wait(0);   // nothing
  recorder.wave.StartTone(2000);
  recorder.Wait(5);  // 240
  recorder.wave.StopTone();
  recorder.Wait(1);  // 48
  ASSERT_EQ(recorder.samples.size(), 960u + 720 + 240 + 48);
  EXPECT_EQ(recorder.wave.FramesSoFar(), 1968);
  const auto sounding = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      if (recorder.samples[i] == 0) return false;
    }
    return true;
  };
  const auto silent = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      if (recorder.samples[i] != 0) return false;
    }
    return true;
  };
  EXPECT_TRUE(sounding(0, 960));
  EXPECT_TRUE(silent(960, 1680));
  EXPECT_TRUE(sounding(1680, 1920));
  EXPECT_TRUE(silent(1920, 1968));
}

TEST(SquareWaveTest, ManyShortWaitsDoNotDrift) {
  // 44.1 frames per ms: rounding each wait alone would lose 0.1 frame per ms.
  constexpr int kRate = 44100;
  constexpr int kDurations[] = {1, 2, 3, 5, 7};
  Recorder recorder(kRate);
  int64_t total_ms = 0;
  for (int i = 0; i < 1000; ++i) {
    recorder.wave.StartTone(i % 2 == 0 ? 1125 : 1500);
    const int ms = kDurations[i % 5];
    recorder.Wait(ms);
    total_ms += ms;
    ASSERT_EQ(recorder.wave.FramesSoFar(), std::llround(total_ms * (kRate / 1000.0)))
        << "after wait " << i;
  }
  EXPECT_EQ(total_ms, 3600);
  EXPECT_EQ(recorder.samples.size(), 158760u);  // 3.6 s at 44.1 kHz
}

TEST(SquareWaveTest, AlternatingShortTonesLeaveNoGap) {
  // 2 ms notes back to back, 150 times each pitch.
  Recorder recorder;
  for (int i = 0; i < 150; ++i) {
    recorder.wave.StartTone(1125);
    recorder.Wait(2);
    recorder.wave.StartTone(1500);
    recorder.Wait(2);
  }
  ASSERT_EQ(recorder.samples.size(), 28800u);  // 600 ms
  for (const SampleRun& run : recorder.Runs()) EXPECT_NE(run.level, 0) << run;
}

TEST(SquareWaveTest, APitchChangeKeepsThePhase) {
  struct Case {
    const char* name;
    int from_hz;
    int ms;
    int to_hz;
    std::vector<SampleRun> runs;  // the first runs from the start of the tone
  };
  const Case cases[] = {
      // 1200 Hz: 20 + 20 frames a cycle; 2 ms = 2.4 cycles, so the change comes
      // 16 frames into a high half. The 0.1 cycle left of that half lasts 2
      // frames at 2400 Hz (10 + 10 frames a cycle).
      {"mid high half",
       1200,
       2,
       2400,
       {{1, 20}, {-1, 20}, {1, 20}, {-1, 20}, {1, 18}, {-1, 10}, {1, 10}}},
      // 1500 Hz: 16 + 16 frames; 1 ms = 1.5 cycles, so the change comes at the
      // end of a high half and 1000 Hz (24 + 24) goes on with a low half.
      {"end of high half", 1500, 1, 1000, {{1, 16}, {-1, 16}, {1, 16}, {-1, 24}, {1, 24}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder recorder;
    recorder.wave.StartTone(c.from_hz);
    recorder.Wait(c.ms);
    recorder.wave.StartTone(c.to_hz);
    recorder.Wait(5);
    std::vector<SampleRun> runs = recorder.Runs();
    ASSERT_GE(runs.size(), c.runs.size());
    runs.resize(c.runs.size());
    EXPECT_EQ(runs, c.runs);
  }
}

TEST(SquareWaveTest, StartingAfterASilenceKeepsTheOscillatorRunning) {
  Recorder recorder;
  recorder.wave.StartTone(1200);  // 40 frames a cycle
  recorder.Wait(1);               // 48 frames: 1.2 cycles
  recorder.wave.StopTone();
  recorder.Wait(1);  // 1.2 more cycles unheard: 2.4 in all
  recorder.wave.StartTone(1200);
  recorder.Wait(1);
  // 0.4 of a cycle is 16 of the 20 high frames, so 4 are left.
  const std::vector<SampleRun> runs = recorder.Runs(96);
  ASSERT_GE(runs.size(), 2u);
  EXPECT_EQ(runs[0], (SampleRun{1, 4}));
  EXPECT_EQ(runs[1], (SampleRun{-1, 20}));
}

TEST(SquareWaveTest, SilentWhileStopped) {
  struct Case {
    const char* name;
    void (*steps)(SquareWave&);
  };
  const Case cases[] = {
      {"never started", [](SquareWave&) {}},
      {"stopped after a tone",
       [](SquareWave& wave) {
         wave.StartTone(1000);
         wave.Wait(3, [](std::span<const int16_t>) {});
         wave.StopTone();
       }},
      // The end of every cue: the pitch set to 2000 Hz and stopped at once.
      {"set and stopped with no wait",
       [](SquareWave& wave) {
         wave.StartTone(2000);
         wave.StopTone();
       }},
      {"a pitch of 0 Hz", [](SquareWave& wave) { wave.StartTone(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder recorder;
    c.steps(recorder.wave);
    recorder.Wait(20);
    ASSERT_EQ(recorder.samples.size(), 960u);
    EXPECT_EQ(recorder.Runs(), (std::vector<SampleRun>{{0, 960}}));
  }
}

}  // namespace
}  // namespace teno

namespace teno {
namespace {

TEST(SquareWaveVolume, ScalesTheAmplitudeAndKeepsTheTime) {
  struct Case {
    int percent;
    int16_t amplitude;
  };
  const Case cases[] = {
      {100, SquareWave::kAmplitude}, {50, SquareWave::kAmplitude / 2}, {1, 81}, {0, 0}, {-5, 0},
      {250, SquareWave::kAmplitude},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    SquareWave wave;
    wave.SetVolume(c.percent);
    EXPECT_EQ(wave.Amplitude(), c.amplitude);
    wave.StartTone(1000);
    std::vector<int16_t> samples;
    wave.Wait(10, [&](std::span<const int16_t> block) {
      samples.insert(samples.end(), block.begin(), block.end());
    });
    // Silent or not, the wait is as long: 10 ms at 48 kHz.
    ASSERT_EQ(samples.size(), 480u);
    EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), c.amplitude);
    EXPECT_EQ(*std::min_element(samples.begin(), samples.end()), -c.amplitude);
  }
}

TEST(SquareWaveVolume, AChangeKeepsThePhase) {
  SquareWave loud;
  SquareWave soft;
  soft.SetVolume(100);
  std::vector<int16_t> a;
  std::vector<int16_t> b;
  for (SquareWave* wave : {&loud, &soft}) wave->StartTone(440);
  loud.Wait(7,
            [&](std::span<const int16_t> block) { a.insert(a.end(), block.begin(), block.end()); });
  soft.Wait(3,
            [&](std::span<const int16_t> block) { b.insert(b.end(), block.begin(), block.end()); });
  soft.SetVolume(25);
  soft.Wait(4,
            [&](std::span<const int16_t> block) { b.insert(b.end(), block.begin(), block.end()); });
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    const int16_t expected = i < 144 ? a[i] : static_cast<int16_t>(a[i] / 4);
    ASSERT_EQ(b[i], expected) << "frame " << i;
  }
}

}  // namespace
}  // namespace teno
