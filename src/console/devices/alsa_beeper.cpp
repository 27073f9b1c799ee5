// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/devices/alsa_beeper.h"

#include <alsa/asoundlib.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <utility>

namespace teno {
namespace {

constexpr unsigned kBufferUs = 20'000;  // the most a tone waits in the buffer
// Short, so a sound server asks for frames often and the lead can stay small.
constexpr unsigned kPeriodUs = 1'000;
// Drain returns once the device holds no more than this of the cue, so the
// next cue joins it in the same stream.
constexpr int kJoinMs = 5;
// The silence kept queued between cues: what a cue waits behind before it
// sounds, and what covers the feeder's late wake-ups. The feeder looks at
// the device every tick and tops it up by a little more than the lead.
constexpr int kLeadMs = 3;
constexpr auto kFeederTick = std::chrono::microseconds(1'000);
constexpr std::array<int16_t, 1024> kSilence{};
// Failed writes in a row that the stream may recover from before it counts as lost.
constexpr int kMaxRecoveries = 3;

// ALSA prints its own complaints on stderr, which would land on the screen.
void IgnoreAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                       const char* /*format*/, ...) {}

struct Granted {
  unsigned rate = SquareWave::kDefaultRate;
  snd_pcm_uframes_t period = 0;
  snd_pcm_uframes_t buffer = 0;
};

// Sets up the stream; returns what the device refused, or "" when it took all.
std::string Configure(snd_pcm_t* pcm, Granted& granted) {
  const auto refused = [](const char* what, int error) {
    return std::string(what) + ": " + snd_strerror(error);
  };
  int error = snd_pcm_nonblock(pcm, 0);  // opened without blocking, used blocking
  if (error < 0) return refused("blocking mode", error);

  snd_pcm_hw_params_t* hw = nullptr;
  snd_pcm_hw_params_alloca(&hw);
  unsigned buffer_us = kBufferUs;
  unsigned period_us = kPeriodUs;
  if ((error = snd_pcm_hw_params_any(pcm, hw)) < 0 ||
      (error = snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED)) < 0 ||
      (error = snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16)) < 0 ||
      (error = snd_pcm_hw_params_set_channels(pcm, hw, 1)) < 0) {
    return refused("16-bit mono", error);
  }
  if ((error = snd_pcm_hw_params_set_rate_resample(pcm, hw, 1)) < 0 ||
      (error = snd_pcm_hw_params_set_rate_near(pcm, hw, &granted.rate, nullptr)) < 0) {
    return refused("48000 Hz", error);
  }
  if ((error = snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &buffer_us, nullptr)) < 0 ||
      (error = snd_pcm_hw_params_set_period_time_near(pcm, hw, &period_us, nullptr)) < 0 ||
      (error = snd_pcm_hw_params(pcm, hw)) < 0 ||
      (error = snd_pcm_get_params(pcm, &granted.buffer, &granted.period)) < 0) {
    return refused("a 20 ms buffer", error);
  }

  snd_pcm_sw_params_t* sw = nullptr;
  snd_pcm_sw_params_alloca(&sw);
  // Starts once a period is queued; a cue shorter than that starts at its drain.
  if ((error = snd_pcm_sw_params_current(pcm, sw)) < 0 ||
      (error = snd_pcm_sw_params_set_start_threshold(pcm, sw, granted.period)) < 0 ||
      (error = snd_pcm_sw_params(pcm, sw)) < 0) {
    return refused("start threshold", error);
  }
  return "";
}

}  // namespace

std::unique_ptr<AlsaBeeper> AlsaBeeper::Open(const std::string& device, std::string& error,
                                             std::function<void()> about_to_block) {
  snd_lib_error_set_handler(IgnoreAlsaMessage);
  snd_pcm_t* pcm = nullptr;
  // Without blocking: a device that another program holds fails at once.
  const int opened = snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (opened < 0) {
    error = "cannot open sound device \"" + device + "\": " + snd_strerror(opened);
    return nullptr;
  }
  Granted granted;
  const std::string refused = Configure(pcm, granted);
  if (!refused.empty()) {
    snd_pcm_close(pcm);
    error = "sound device \"" + device + "\" refuses " + refused;
    return nullptr;
  }
  return std::unique_ptr<AlsaBeeper>(
      new AlsaBeeper(pcm, device, static_cast<int>(granted.rate), static_cast<long>(granted.period),
                     static_cast<long>(granted.buffer), std::move(about_to_block)));
}

AlsaBeeper::AlsaBeeper(snd_pcm_t* pcm, std::string device, int rate, long period_frames,
                       long buffer_frames, std::function<void()> about_to_block)
    : pcm_(pcm),
      device_(std::move(device)),
      period_frames_(period_frames),
      buffer_frames_(buffer_frames),
      wave_(rate),
      pacer_(std::move(about_to_block)),
      lead_frames_(static_cast<long>(rate) * kLeadMs / 1000) {
  std::lock_guard lock(mutex_);
  if (!Prime()) {
    LoseDevice();
    return;
  }
  // A device that took the whole buffer at once and holds nothing keeps no time.
  snd_pcm_sframes_t delay = 0;
  if (snd_pcm_delay(pcm_, &delay) == 0 && delay > 0) feeder_ = std::thread(&AlsaBeeper::Feed, this);
}

AlsaBeeper::~AlsaBeeper() {
  if (feeder_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    stop_.notify_all();
    feeder_.join();
  }
  if (pcm_ == nullptr) return;
  // The end of the last cue is still in the device.
  if (snd_pcm_state(pcm_) == SND_PCM_STATE_RUNNING) snd_pcm_drain(pcm_);
  snd_pcm_close(pcm_);
}

void AlsaBeeper::StartTone(int hz) {
  pacer_.Begin();
  wave_.StartTone(hz);
}

void AlsaBeeper::StopTone() {
  pacer_.Begin();
  wave_.StopTone();
}

void AlsaBeeper::SetVolume(int percent) { wave_.SetVolume(percent); }

void AlsaBeeper::Wait(int ms) {
  pacer_.Advance(ms);
  wave_.Wait(ms, [this](std::span<const int16_t> block) { Write(block); });
  if (DeviceLost()) pacer_.SleepUntilDeadline();
}

// Neither drains nor prepares: a sound server would open a new stream for
// every cue, with its delay and its allocations, and put silence between
// cues that follow each other.
void AlsaBeeper::Drain() {
  bool keeps_time = false;
  if (frames_this_cue_ > 0) {
    {
      // A cue shorter than the start threshold after a recovery starts here.
      std::lock_guard lock(mutex_);
      if (pcm_ != nullptr && snd_pcm_state(pcm_) == SND_PCM_STATE_PREPARED) snd_pcm_start(pcm_);
    }
    keeps_time = WaitUntilJoinable();
  }
  frames_this_cue_ = 0;
  // A device that takes every frame at once ("null") is paced by the clock.
  if (!keeps_time) pacer_.SleepUntilDeadline();
  pacer_.End();
}

bool AlsaBeeper::WaitUntilJoinable() {
  const long join_frames = static_cast<long>(Rate()) * kJoinMs / 1000;
  bool told = false;
  for (bool first = true;; first = false) {
    snd_pcm_sframes_t delay = 0;
    {
      // An error is a stream that ran dry: nothing is left to wait for.
      std::lock_guard lock(mutex_);
      if (pcm_ == nullptr || snd_pcm_delay(pcm_, &delay) < 0) return !first;
    }
    if (delay <= join_frames) return !first || delay > 0;
    if (!told) pacer_.AboutToBlock();
    told = true;
    const long wait_us = (delay - join_frames) * 1'000'000L / Rate();
    const timespec pause{0, std::max(wait_us, 500L) * 1000};
    nanosleep(&pause, nullptr);
  }
}

void AlsaBeeper::Mark(int /*cue*/) { pacer_.Begin(); }

int64_t AlsaBeeper::FramesWritten() const {
  std::lock_guard lock(mutex_);
  return frames_written_;
}

bool AlsaBeeper::DeviceLost() const { return Handle() == nullptr; }

snd_pcm_t* AlsaBeeper::Handle() const {
  std::lock_guard lock(mutex_);
  return pcm_;
}

std::string AlsaBeeper::Description() const {
  char line[160];
  const double frames_per_ms = Rate() / 1000.0;
  std::snprintf(line, sizeof line,
                "ALSA \"%s\": %d Hz S16 mono, period %ld frames (%.1f ms), buffer %ld frames "
                "(%.1f ms)",
                device_.c_str(), Rate(), period_frames_, period_frames_ / frames_per_ms,
                buffer_frames_, buffer_frames_ / frames_per_ms);
  return line;
}

void AlsaBeeper::Write(std::span<const int16_t> frames) {
  std::lock_guard lock(mutex_);
  int failures = 0;
  while (pcm_ != nullptr && !frames.empty()) {
    const auto wanted = static_cast<snd_pcm_sframes_t>(frames.size());
    if (snd_pcm_avail_update(pcm_) < wanted) pacer_.AboutToBlock();
    const snd_pcm_sframes_t written = snd_pcm_writei(pcm_, frames.data(), frames.size());
    if (written >= 0) {
      frames = frames.subspan(static_cast<size_t>(written));
      frames_written_ += written;
      frames_this_cue_ += written;
      failures = 0;
    } else if (++failures > kMaxRecoveries || !Recover(written)) {
      LoseDevice();
    }
  }
}

bool AlsaBeeper::Prime() {
  for (long primed = 0; primed < buffer_frames_;) {
    const snd_pcm_sframes_t room = snd_pcm_avail_update(pcm_);
    if (room < 0) return false;
    if (room < period_frames_) break;
    const long count = std::min(
        {static_cast<long>(room), buffer_frames_ - primed, static_cast<long>(kSilence.size())});
    const snd_pcm_sframes_t written = snd_pcm_writei(pcm_, kSilence.data(), count);
    if (written < 0) return false;
    primed += written;
  }
  return true;
}

void AlsaBeeper::Feed() {
  // Ahead of the program's own work where the system allows it (it may not).
  sched_param priority{};
  priority.sched_priority = sched_get_priority_min(SCHED_FIFO);
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
  std::unique_lock lock(mutex_);
  while (!stop_.wait_for(lock, kFeederTick, [this] { return stopping_; })) TopUp();
}

void AlsaBeeper::TopUp() {
  if (pcm_ == nullptr) return;
  snd_pcm_sframes_t delay = 0;
  snd_pcm_sframes_t room = 0;
  long result = snd_pcm_delay(pcm_, &delay);
  if (result == 0 && delay >= lead_frames_) return;
  if (result == 0 && (result = room = snd_pcm_avail_update(pcm_)) >= 0) {
    const long count = std::min({static_cast<long>(room), lead_frames_ + period_frames_ - delay,
                                 static_cast<long>(kSilence.size())});
    if (count > 0) result = snd_pcm_writei(pcm_, kSilence.data(), count);
  }
  // Recovered, the stream starts again only with nearly a buffer queued.
  if (result < 0 && !(Recover(result) && Prime())) LoseDevice();
}

bool AlsaBeeper::Recover(long error) {
  // A stopped stream (after a drop or a device reset) takes writes once prepared;
  // snd_pcm_recover handles underruns (EPIPE), suspends (ESTRPIPE) and signals.
  const int result =
      error == -EBADFD ? snd_pcm_prepare(pcm_) : snd_pcm_recover(pcm_, static_cast<int>(error), 1);
  return result >= 0;
}

void AlsaBeeper::LoseDevice() {
  snd_pcm_close(pcm_);
  pcm_ = nullptr;
}

}  // namespace teno
