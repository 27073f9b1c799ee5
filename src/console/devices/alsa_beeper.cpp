// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/devices/alsa_beeper.h"

#include <alloca.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "console/audio_thread_priority.h"
#include "console/devices/alsa_library.h"

namespace teno {
namespace {

constexpr unsigned kBufferUs = 20'000;  // the most a tone waits in the buffer
// Short, so a sound server asks for frames often and the lead can stay small.
constexpr unsigned kPeriodUs = 1'000;
// Drain returns once the device holds no more than this of the cue, so the
// next cue joins it in the same stream.
constexpr int kJoinMs = 5;
// The silence kept queued while cues come: what covers the feeder's late
// wake-ups. A cue takes its place where the device lets the silence be
// taken back; elsewhere the cue waits behind it. The feeder looks at the
// device every tick and tops it up by a little more than the lead.
constexpr int kLeadMs = 3;
constexpr auto kFeederTick = std::chrono::microseconds(1'000);
// Ticks with no cue before the stream is paused, long after a cue's last
// frame was heard; a paused feeder sleeps until the next cue. A plugin's
// stream is paused as soon as it holds silence only: while it plays, a late
// tick of the feeder may let the server's stream run dry.
constexpr int kRestTicks = 50;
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
  bool can_pause = false;
  bool rests = false;  // takes back queued silence and rests between cues
};

// Sets up the stream; returns what the device refused, or "" when it took all.
std::string Configure(const AlsaLibrary& alsa, snd_pcm_t* pcm, Granted& granted) {
  const auto refused = [&alsa](const char* what, int error) {
    return std::string(what) + ": " + alsa.snd_strerror(error);
  };
  int error = alsa.snd_pcm_nonblock(pcm, 0);  // opened without blocking, used blocking
  if (error < 0) return refused("blocking mode", error);

  auto* hw = static_cast<snd_pcm_hw_params_t*>(alloca(alsa.snd_pcm_hw_params_sizeof()));
  std::memset(hw, 0, alsa.snd_pcm_hw_params_sizeof());
  unsigned buffer_us = kBufferUs;
  unsigned period_us = kPeriodUs;
  if ((error = alsa.snd_pcm_hw_params_any(pcm, hw)) < 0 ||
      (error = alsa.snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED)) < 0 ||
      (error = alsa.snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16)) < 0 ||
      (error = alsa.snd_pcm_hw_params_set_channels(pcm, hw, 1)) < 0) {
    return refused("16-bit mono", error);
  }
  if ((error = alsa.snd_pcm_hw_params_set_rate_resample(pcm, hw, 1)) < 0 ||
      (error = alsa.snd_pcm_hw_params_set_rate_near(pcm, hw, &granted.rate, nullptr)) < 0) {
    return refused("48000 Hz", error);
  }
  if ((error = alsa.snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &buffer_us, nullptr)) < 0 ||
      (error = alsa.snd_pcm_hw_params_set_period_time_near(pcm, hw, &period_us, nullptr)) < 0 ||
      (error = alsa.snd_pcm_hw_params(pcm, hw)) < 0 ||
      (error = alsa.snd_pcm_get_params(pcm, &granted.buffer, &granted.period)) < 0) {
    return refused("a 20 ms buffer", error);
  }
  // A sound server's plugin takes no frames back and reopens its stream
  // when stopped: it keeps the silence flowing, as it always did.
  const snd_pcm_type_t type = alsa.snd_pcm_type(pcm);
  granted.rests = type != SND_PCM_TYPE_IOPLUG && type != SND_PCM_TYPE_EXTPLUG;
  granted.can_pause = alsa.snd_pcm_hw_params_can_pause(hw) == 1;

  auto* sw = static_cast<snd_pcm_sw_params_t*>(alloca(alsa.snd_pcm_sw_params_sizeof()));
  std::memset(sw, 0, alsa.snd_pcm_sw_params_sizeof());
  // Starts once a period is queued; a cue shorter than that starts at its drain.
  if ((error = alsa.snd_pcm_sw_params_current(pcm, sw)) < 0 ||
      (error = alsa.snd_pcm_sw_params_set_start_threshold(pcm, sw, granted.period)) < 0 ||
      (error = alsa.snd_pcm_sw_params(pcm, sw)) < 0) {
    return refused("start threshold", error);
  }
  return "";
}

}  // namespace

std::unique_ptr<AlsaBeeper> AlsaBeeper::Open(const std::string& device, std::string& error,
                                             std::function<void()> about_to_block) {
  const AlsaLibrary* alsa = LoadAlsaLibrary(error);
  if (alsa == nullptr) {
    error = "cannot open sound device \"" + device + "\": " + error;
    return nullptr;
  }
  alsa->snd_lib_error_set_handler(IgnoreAlsaMessage);
  snd_pcm_t* pcm = nullptr;
  // Without blocking: a device that another program holds fails at once.
  const int opened =
      alsa->snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (opened < 0) {
    error = "cannot open sound device \"" + device + "\": " + alsa->snd_strerror(opened);
    return nullptr;
  }
  Granted granted;
  const std::string refused = Configure(*alsa, pcm, granted);
  if (!refused.empty()) {
    alsa->snd_pcm_close(pcm);
    error = "sound device \"" + device + "\" refuses " + refused;
    return nullptr;
  }
  return std::unique_ptr<AlsaBeeper>(
      new AlsaBeeper(*alsa, pcm, device, static_cast<int>(granted.rate),
                     static_cast<long>(granted.period), static_cast<long>(granted.buffer),
                     granted.can_pause, granted.rests, std::move(about_to_block)));
}

AlsaBeeper::AlsaBeeper(const AlsaLibrary& alsa, snd_pcm_t* pcm, std::string device, int rate,
                       long period_frames, long buffer_frames, bool can_pause, bool rests,
                       std::function<void()> about_to_block)
    : SquareWaveBeeper(rate, std::move(about_to_block)),
      alsa_(alsa),
      pcm_(pcm),
      device_(std::move(device)),
      period_frames_(period_frames),
      buffer_frames_(buffer_frames),
      can_pause_(can_pause),
      rests_(rests),
      lead_frames_(static_cast<long>(rate) * kLeadMs / 1000) {
  std::lock_guard lock(mutex_);
  if (!Prime()) {
    LoseDevice();
    return;
  }
  // A device that took the whole buffer at once and holds nothing keeps no time.
  snd_pcm_sframes_t delay = 0;
  if (alsa_.snd_pcm_delay(pcm_, &delay) == 0 && delay > 0) {
    feeder_ = std::thread(&AlsaBeeper::Feed, this);
  }
}

AlsaBeeper::~AlsaBeeper() {
  if (feeder_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    feeder_.join();
  }
  if (pcm_ == nullptr) return;
  // The end of the last cue is still in the device.
  if (alsa_.snd_pcm_state(pcm_) == SND_PCM_STATE_RUNNING) alsa_.snd_pcm_drain(pcm_);
  alsa_.snd_pcm_close(pcm_);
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
      if (pcm_ != nullptr && alsa_.snd_pcm_state(pcm_) == SND_PCM_STATE_PREPARED) {
        alsa_.snd_pcm_start(pcm_);
      }
    }
    keeps_time = WaitUntilJoinable();
  }
  frames_this_cue_ = 0;
  {
    std::lock_guard lock(mutex_);
    cue_open_ = false;
  }
  EndCue(keeps_time);  // a device that takes every frame at once ("null")
}

bool AlsaBeeper::WaitUntilJoinable() {
  const long join_frames = static_cast<long>(Rate()) * kJoinMs / 1000;
  bool told = false;
  for (bool first = true;; first = false) {
    snd_pcm_sframes_t delay = 0;
    {
      // An error is a stream that ran dry: nothing is left to wait for.
      std::lock_guard lock(mutex_);
      if (pcm_ == nullptr || alsa_.snd_pcm_delay(pcm_, &delay) < 0) return !first;
    }
    if (delay <= join_frames) return !first || delay > 0;
    if (!told) AboutToBlock();
    told = true;
    const long wait_us = (delay - join_frames) * 1'000'000L / Rate();
    const timespec pause{0, std::max(wait_us, 500L) * 1000};
    nanosleep(&pause, nullptr);
  }
}

int64_t AlsaBeeper::FramesWritten() const {
  std::lock_guard lock(mutex_);
  return frames_written_;
}

bool AlsaBeeper::DeviceLost() const { return Handle() == nullptr; }

bool AlsaBeeper::Resting() const {
  std::lock_guard lock(mutex_);
  return resting_;
}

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
  std::unique_lock lock(mutex_);
  if (pcm_ != nullptr && !cue_open_) BeginCue(frames);
  int failures = 0;
  while (pcm_ != nullptr && !frames.empty()) {
    const auto wanted = static_cast<snd_pcm_sframes_t>(frames.size());
    if (alsa_.snd_pcm_avail_update(pcm_) < wanted) {
      // Drawing the screen must not hold up the feeder (with the buffer this
      // full it has nothing to add, but it must not wait to find that out).
      lock.unlock();
      AboutToBlock();
      lock.lock();
      if (pcm_ == nullptr) break;  // lost meanwhile
    }
    const snd_pcm_sframes_t written = alsa_.snd_pcm_writei(pcm_, frames.data(), frames.size());
    if (written >= 0) {
      Accept(frames, written);
      failures = 0;
    } else if (++failures > kMaxRecoveries || !Recover(written)) {
      LoseDevice();
    }
  }
}

void AlsaBeeper::Accept(std::span<const int16_t>& frames, long written) {
  frames = frames.subspan(static_cast<size_t>(written));
  frames_written_ += written;
  frames_this_cue_ += written;
  silence_after_cue_ = 0;
}

void AlsaBeeper::BeginCue(std::span<const int16_t>& frames) {
  cue_open_ = true;
  if (resting_) {
    resting_ = false;
    wake_.notify_all();
    const snd_pcm_state_t state = alsa_.snd_pcm_state(pcm_);
    if (state == SND_PCM_STATE_PAUSED && !rests_) {
      // A server's stream that ran dry while it was being paused would be
      // reported at the first look at the running stream; a write while
      // paused clears that, and the whole stretch is queued before the
      // stream plays, so its first frames cannot run out either.
      const snd_pcm_sframes_t written = alsa_.snd_pcm_writei(pcm_, frames.data(), frames.size());
      if (written > 0) Accept(frames, written);
      alsa_.snd_pcm_pause(pcm_, 0);
    } else if (state == SND_PCM_STATE_PAUSED) {
      alsa_.snd_pcm_pause(pcm_, 0);
    } else if (state == SND_PCM_STATE_SETUP) {
      alsa_.snd_pcm_prepare(pcm_);
      silence_after_cue_ = 0;
      return;  // nothing queued; it starts at its first period
    }
  }
  if (!rests_) return;
  // Takes back the silence queued after the last cue, never the cue itself,
  // keeping a period for what the device may be reading already.
  const snd_pcm_sframes_t rewindable = alsa_.snd_pcm_rewindable(pcm_) - period_frames_;
  const auto silence = static_cast<snd_pcm_uframes_t>(
      std::min<int64_t>(std::max<snd_pcm_sframes_t>(rewindable, 0), silence_after_cue_));
  if (silence > 0) alsa_.snd_pcm_rewind(pcm_, silence);
}

bool AlsaBeeper::Prime() {
  // A plugin starts its server's stream at once: more would be heard late.
  const long target = rests_ ? buffer_frames_ : lead_frames_ + period_frames_;
  for (long primed = 0; primed < target;) {
    const snd_pcm_sframes_t room = alsa_.snd_pcm_avail_update(pcm_);
    if (room < 0) return false;
    if (room < period_frames_) break;
    const long count =
        std::min({static_cast<long>(room), target - primed, static_cast<long>(kSilence.size())});
    const snd_pcm_sframes_t written = alsa_.snd_pcm_writei(pcm_, kSilence.data(), count);
    if (written < 0) return false;
    primed += written;
    silence_after_cue_ += written;
  }
  return true;
}

void AlsaBeeper::Feed() {
  RaiseAudioThread();
  std::unique_lock lock(mutex_);
  int idle_ticks = 0;
  while (!stopping_) {
    if (resting_) {
      wake_.wait(lock, [this] { return stopping_ || !resting_; });
      idle_ticks = 0;
      continue;
    }
    if (wake_.wait_for(lock, kFeederTick, [this] { return stopping_; })) break;
    const bool only_silence = TopUp();
    idle_ticks = cue_open_ ? 0 : idle_ticks + 1;
    if (rests_ ? idle_ticks >= kRestTicks : can_pause_ && !cue_open_ && only_silence) Rest();
  }
}

bool AlsaBeeper::TopUp() {
  if (pcm_ == nullptr) return false;
  snd_pcm_sframes_t delay = 0;
  snd_pcm_sframes_t room = 0;
  long result = alsa_.snd_pcm_delay(pcm_, &delay);
  // A plugin tells of an underrun only in the stream's state.
  if (result == 0 && alsa_.snd_pcm_state(pcm_) == SND_PCM_STATE_XRUN) result = -EPIPE;
  if (result == 0 && delay >= lead_frames_) return delay <= silence_after_cue_;
  if (result == 0 && (result = room = alsa_.snd_pcm_avail_update(pcm_)) >= 0) {
    // A plugin's delay may read short for a while after its stream is made
    // again: the silence never goes in faster than the clock plays it.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t now_us = now.tv_sec * 1'000'000LL + now.tv_nsec / 1000;
    const long played = static_cast<long>((now_us - last_top_up_us_) * Rate() / 1'000'000);
    last_top_up_us_ = now_us;
    const long count = std::min({static_cast<long>(room), lead_frames_ + period_frames_ - delay,
                                 played + period_frames_, static_cast<long>(kSilence.size())});
    if (count > 0) result = alsa_.snd_pcm_writei(pcm_, kSilence.data(), count);
    if (result > 0) silence_after_cue_ += result;
  }
  // Recovered, the stream starts again once primed.
  if (result < 0 && !(Recover(result) && Prime())) LoseDevice();
  return false;
}

void AlsaBeeper::Rest() {
  if (pcm_ == nullptr) return;
  // A paused stream keeps its queued silence and its place in a sound server.
  if (!(can_pause_ && alsa_.snd_pcm_pause(pcm_, 1) == 0)) {
    if (!rests_) return;  // a plugin's stop would make a new server stream
    alsa_.snd_pcm_drop(pcm_);
    silence_after_cue_ = 0;
  }
  resting_ = true;
}

bool AlsaBeeper::Recover(long error) {
  // A stopped stream (after a drop or a device reset) takes writes once prepared;
  // snd_pcm_recover handles underruns (EPIPE), suspends (ESTRPIPE) and signals.
  const int result = error == -EBADFD ? alsa_.snd_pcm_prepare(pcm_)
                                      : alsa_.snd_pcm_recover(pcm_, static_cast<int>(error), 1);
  return result >= 0;
}

void AlsaBeeper::LoseDevice() {
  alsa_.snd_pcm_close(pcm_);
  pcm_ = nullptr;
}

}  // namespace teno
