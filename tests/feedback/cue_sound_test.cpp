// SPDX-License-Identifier: LGPL-2.1-or-later
// A cue as the sound card hears it: the beeper calls of a real cue rendered
// by the square-wave oscillator, then measured from the samples alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "console/square_wave.h"
#include "feedback/tone_cues.h"
#include "harness/fake_platform.h"

namespace teno {
namespace {

using testing::BeepEvent;
using testing::TenoRun;

// The frames of each wait of the cue, in order.
std::vector<std::vector<int16_t>> Render(const std::vector<BeepEvent>& events, SquareWave& wave) {
  std::vector<std::vector<int16_t>> segments;
  for (const BeepEvent& event : events) {
    switch (event.kind) {
      case BeepEvent::Kind::kStart:
        wave.StartTone(event.value);
        break;
      case BeepEvent::Kind::kStop:
        wave.StopTone();
        break;
      case BeepEvent::Kind::kWait: {
        std::vector<int16_t>& frames = segments.emplace_back();
        wave.Wait(event.value, [&](std::span<const int16_t> block) {
          frames.insert(frames.end(), block.begin(), block.end());
        });
        break;
      }
      case BeepEvent::Kind::kMark:
      case BeepEvent::Kind::kDrain:
        break;
    }
  }
  return segments;
}

// Hz from the distance between the first and the last rising edge.
double MeasuredHz(const std::vector<int16_t>& frames, int rate) {
  std::vector<size_t> rising;
  for (size_t i = 1; i < frames.size(); ++i) {
    if (frames[i - 1] <= 0 && frames[i] > 0) rising.push_back(i);
  }
  if (rising.size() < 2) return 0;
  return static_cast<double>(rising.size() - 1) * rate /
         static_cast<double>(rising.back() - rising.front());
}

TEST(CueSoundTest, ErrorBuzzAlternates1100And1150HzIn20MsSegments) {
  TenoRun run;
  run.Call([&] { PlayCue(run.teno, Cue::kErrorBuzz); });
  SquareWave wave(48000);
  const auto segments = Render(run.platform.beeper.Events(), wave);
  ASSERT_EQ(segments.size(), 8u);
  for (size_t i = 0; i < segments.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(segments[i].size(), 960u);  // 20 ms at 48 kHz
    EXPECT_NEAR(MeasuredHz(segments[i], 48000), i % 2 == 0 ? 1100.0 : 1150.0, 5.0);
  }
  // The end reset leaves the beeper silent without adding any sound.
  EXPECT_EQ(wave.FramesSoFar(), 8 * 960);
}

}  // namespace
}  // namespace teno
