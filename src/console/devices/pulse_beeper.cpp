// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/devices/pulse_beeper.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "console/audio_thread_priority.h"
#include "console/devices/pulse_library.h"

namespace teno {
namespace {

constexpr int kBytesPerFrame = 2;  // S16 mono
// The most queued ahead of the server: what covers a key loop that the
// machine's load keeps from running.
constexpr int kBufferMs = 40;
// The server asks for more in steps this small, which is also the sink's
// latency while a cue plays: a cue's first frame is heard about this soon.
constexpr int kRequestMs = 1;
// Drain returns once the server holds no more than this of the cue, so the
// next cue joins it in the same stream.
constexpr int kJoinMs = 5;
// A cue that begins while this little of the last one is left starts at
// the server's read position instead, offset by what is left.
constexpr int kAppendMs = 2;
// The stream is corked this long after a cue's last frame was played. Keys
// typed closer than this find it playing silence: a cue then costs the
// server one message instead of two (an uncork, which waits on the sink's
// thread, and the write), which halved the median key to first frame.
constexpr int kRestAfterMs = 1000;
// How often a cue longer than the buffer asks the server what it holds.
constexpr int kMeasureEveryMs = 1000;
// A server that does not answer for this long (connecting, or a wait that
// should have ended) is given up.
constexpr int kGiveUpMs = 2000;

int64_t BytesOf(int ms, int rate) {
  return static_cast<int64_t>(rate) * ms / 1000 * kBytesPerFrame;
}

}  // namespace

std::unique_ptr<PulseBeeper> PulseBeeper::Open(const std::string& sink, std::string& error,
                                               std::function<void()> about_to_block) {
  const PulseLibrary* pulse = LoadPulseLibrary(error);
  if (pulse == nullptr) {
    error = "cannot reach the sound server: " + error;
    return nullptr;
  }
  std::unique_ptr<PulseBeeper> beeper(new PulseBeeper(*pulse, std::move(about_to_block)));
  if (!beeper->Connect(sink, error)) return nullptr;
  return beeper;
}

PulseBeeper::PulseBeeper(const PulseLibrary& pulse, std::function<void()> about_to_block)
    : SquareWaveBeeper(SquareWave::kDefaultRate, std::move(about_to_block)), pulse_(pulse) {}

bool PulseBeeper::Connect(const std::string& sink, std::string& error) {
  const auto refused = [&](const char* what) {
    const int code = context_ == nullptr ? PA_ERR_INTERNAL : pulse_.pa_context_errno(context_);
    error = std::string("the sound server ") + what + ": " +
            (code == PA_OK ? "no answer" : pulse_.pa_strerror(code));
    return false;
  };
  mainloop_ = pulse_.pa_threaded_mainloop_new();
  if (mainloop_ == nullptr) return refused("cannot be reached");
  context_ = pulse_.pa_context_new(pulse_.pa_threaded_mainloop_get_api(mainloop_), "teno");
  if (context_ == nullptr) return refused("cannot be reached");
  pulse_.pa_context_set_state_callback(context_, &PulseBeeper::OnContextState, this);
  // Never starts a server of its own: without one, the ALSA device is next.
  if (pulse_.pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    return refused("cannot be reached");
  }
  pulse_.pa_threaded_mainloop_lock(mainloop_);
  const bool started = pulse_.pa_threaded_mainloop_start(mainloop_) == 0;
  give_up_timer_ =
      pulse_.pa_context_rttime_new(context_, PA_USEC_INVALID, &PulseBeeper::OnTimer, this);
  rest_timer_ =
      pulse_.pa_context_rttime_new(context_, PA_USEC_INVALID, &PulseBeeper::OnTimer, this);
  wake_timer_ =
      pulse_.pa_context_rttime_new(context_, PA_USEC_INVALID, &PulseBeeper::OnTimer, this);
  Arm(give_up_timer_, kGiveUpMs * 1000L);
  bool ready = started && WaitFor([this] {
                 return pulse_.pa_context_get_state(context_) == PA_CONTEXT_READY;
               });
  if (!ready) {
    pulse_.pa_threaded_mainloop_unlock(mainloop_);
    return refused("cannot be reached");
  }
  const pa_sample_spec spec{PA_SAMPLE_S16NE, static_cast<uint32_t>(Rate()), 1};
  stream_ = pulse_.pa_stream_new(context_, "cues", &spec, nullptr);
  if (stream_ != nullptr) {
    pulse_.pa_stream_set_state_callback(stream_, &PulseBeeper::OnStreamState, this);
    pulse_.pa_stream_set_write_callback(stream_, &PulseBeeper::OnWritable, this);
    // No prebuffering: a stream that runs dry goes on (the server plays
    // silence) instead of stopping; early requests keep the sink's
    // latency down to the request size while a cue plays.
    const pa_buffer_attr attributes{
        .maxlength = static_cast<uint32_t>(-1),
        .tlength = static_cast<uint32_t>(BytesOf(kBufferMs, Rate())),
        .prebuf = 0,
        .minreq = static_cast<uint32_t>(BytesOf(kRequestMs, Rate())),
        .fragsize = static_cast<uint32_t>(-1),
    };
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_EARLY_REQUESTS);
    ready = pulse_.pa_stream_connect_playback(stream_, sink.empty() ? nullptr : sink.c_str(),
                                              &attributes, flags, nullptr, nullptr) == 0 &&
            WaitFor([this] { return pulse_.pa_stream_get_state(stream_) == PA_STREAM_READY; });
  }
  Arm(give_up_timer_, -1);
  if (ready) {
    buffer_bytes_ = pulse_.pa_stream_get_buffer_attr(stream_)->tlength;
  }
  pulse_.pa_threaded_mainloop_unlock(mainloop_);
  return ready || refused("refuses a 48 kHz mono stream");
}

PulseBeeper::~PulseBeeper() {
  if (mainloop_ == nullptr) return;
  pulse_.pa_threaded_mainloop_lock(mainloop_);
  if (stream_ != nullptr) {
    // The end of the last cue is still in the server.
    if (!lost_ && !corked_ && QueuedBytes() > 0) {
      Arm(give_up_timer_, kGiveUpMs * 1000L);
      done_ = false;
      pa_operation* drain = pulse_.pa_stream_drain(stream_, &PulseBeeper::OnDone, this);
      if (drain != nullptr) {
        WaitFor([this] { return done_; });
        pulse_.pa_operation_unref(drain);
      }
    }
    pulse_.pa_stream_disconnect(stream_);
    pulse_.pa_stream_unref(stream_);
  }
  if (context_ != nullptr) {
    pulse_.pa_context_disconnect(context_);
    pulse_.pa_context_unref(context_);
  }
  pulse_.pa_threaded_mainloop_unlock(mainloop_);
  pulse_.pa_threaded_mainloop_stop(mainloop_);
  pulse_.pa_threaded_mainloop_free(mainloop_);
}

template <typename Ready>
bool PulseBeeper::WaitFor(Ready ready) {
  while (!ready() && !lost_) pulse_.pa_threaded_mainloop_wait(mainloop_);
  return ready();
}

void PulseBeeper::Drain() {
  bool keeps_time = false;
  pulse_.pa_threaded_mainloop_lock(mainloop_);
  if (cue_open_) keeps_time = WaitUntilJoinable();
  cue_open_ = false;
  if (!lost_)
    Arm(rest_timer_, QueuedBytes() * 1'000'000 / kBytesPerFrame / Rate() + kRestAfterMs * 1000L);
  pulse_.pa_threaded_mainloop_unlock(mainloop_);
  EndCue(keeps_time);  // a stream that is gone is paced by the clock
}

bool PulseBeeper::WaitUntilJoinable() {
  Measure();
  if (!lost_ && QueuedBytes() > BytesOf(kJoinMs, Rate())) {
    // Drawing the screen must not hold up the server's messages.
    pulse_.pa_threaded_mainloop_unlock(mainloop_);
    AboutToBlock();
    pulse_.pa_threaded_mainloop_lock(mainloop_);
  }
  WaitUntilQueued(BytesOf(kJoinMs, Rate()));
  return !lost_;
}

void PulseBeeper::Measure() {
  done_ = false;
  pa_operation* update = pulse_.pa_stream_update_timing_info(stream_, &PulseBeeper::OnDone, this);
  if (update == nullptr) return;
  Arm(give_up_timer_, kGiveUpMs * 1000L);
  const bool answered = WaitFor([this] { return done_; });
  Arm(give_up_timer_, -1);
  pulse_.pa_operation_unref(update);
  const pa_timing_info* timing = pulse_.pa_stream_get_timing_info(stream_);
  if (!answered || timing == nullptr || timing->read_index_corrupt || timing->write_index_corrupt) {
    return;
  }
  queued_bytes_ = std::max<int64_t>(timing->write_index - timing->read_index, 0);
  queued_since_us_ = measured_us_ = static_cast<int64_t>(pulse_.pa_rtclock_now());
}

void PulseBeeper::WaitUntilQueued(int64_t bytes) {
  Arm(give_up_timer_, QueuedBytes() * 1'000'000 / kBytesPerFrame / Rate() + kGiveUpMs * 1000L);
  for (int64_t queued; !lost_ && (queued = QueuedBytes()) > bytes;) {
    Arm(wake_timer_, (queued - bytes) * 1'000'000 / kBytesPerFrame / Rate());
    pulse_.pa_threaded_mainloop_wait(mainloop_);
  }
  Arm(give_up_timer_, -1);
}

int64_t PulseBeeper::FramesWritten() const {
  pulse_.pa_threaded_mainloop_lock(mainloop_);
  const int64_t frames = bytes_written_ / kBytesPerFrame;
  pulse_.pa_threaded_mainloop_unlock(mainloop_);
  return frames;
}

bool PulseBeeper::DeviceLost() const {
  pulse_.pa_threaded_mainloop_lock(mainloop_);
  const bool lost = lost_;
  pulse_.pa_threaded_mainloop_unlock(mainloop_);
  return lost;
}

bool PulseBeeper::Corked() const {
  pulse_.pa_threaded_mainloop_lock(mainloop_);
  const bool corked = corked_;
  pulse_.pa_threaded_mainloop_unlock(mainloop_);
  return corked;
}

std::string PulseBeeper::Description() const {
  pulse_.pa_threaded_mainloop_lock(mainloop_);
  const char* sink = lost_ ? nullptr : pulse_.pa_stream_get_device_name(stream_);
  char line[200];
  std::snprintf(line, sizeof line, "sound server, sink \"%s\": %d Hz S16 mono, buffer %.1f ms",
                sink == nullptr ? "?" : sink, Rate(),
                buffer_bytes_ * 1000.0 / kBytesPerFrame / Rate());
  pulse_.pa_threaded_mainloop_unlock(mainloop_);
  return line;
}

int64_t PulseBeeper::QueuedBytes() const {
  if (corked_) return queued_bytes_;
  const int64_t read_us = static_cast<int64_t>(pulse_.pa_rtclock_now()) - queued_since_us_;
  return std::max<int64_t>(queued_bytes_ - read_us * Rate() / 1'000'000 * kBytesPerFrame, 0);
}

void PulseBeeper::Write(std::span<const int16_t> frames) {
  pulse_.pa_threaded_mainloop_lock(mainloop_);
  if (!lost_ && !cue_open_) BeginCue();
  const auto* bytes = reinterpret_cast<const uint8_t*>(frames.data());
  int64_t left = static_cast<int64_t>(frames.size_bytes());
  bool told = false;
  while (!lost_ && left > 0) {
    int64_t room = buffer_bytes_ - QueuedBytes();
    if (room < kBytesPerFrame) {
      if (!told) {
        pulse_.pa_threaded_mainloop_unlock(mainloop_);
        AboutToBlock();
        pulse_.pa_threaded_mainloop_lock(mainloop_);
        told = true;
      }
      // A long cue is measured again now and then, so the monotonic clock
      // never strays far from the sink's.
      if (static_cast<int64_t>(pulse_.pa_rtclock_now()) - measured_us_ > kMeasureEveryMs * 1000L) {
        Measure();
      }
      WaitUntilQueued(buffer_bytes_ / 2);
      continue;
    }
    const int64_t count = std::min(left, room - room % kBytesPerFrame);
    if (pulse_.pa_stream_write(stream_, bytes, static_cast<size_t>(count), nullptr, offset_,
                               static_cast<pa_seek_mode_t>(seek_)) < 0) {
      lost_ = true;
      break;
    }
    seek_ = PA_SEEK_RELATIVE;
    offset_ = 0;
    bytes += count;
    left -= count;
    bytes_written_ += count;
    queued_bytes_ = QueuedBytes() + count;
    queued_since_us_ = static_cast<int64_t>(pulse_.pa_rtclock_now());
  }
  pulse_.pa_threaded_mainloop_unlock(mainloop_);
}

void PulseBeeper::BeginCue() {
  cue_open_ = true;
  Arm(rest_timer_, -1);
  // A corked stream has played all of ours.
  const int64_t queued = corked_ ? 0 : QueuedBytes();
  if (corked_) {
    pa_operation* uncork = pulse_.pa_stream_cork(stream_, 0, nullptr, nullptr);
    if (uncork != nullptr) pulse_.pa_operation_unref(uncork);
    corked_ = false;
  }
  if (queued > BytesOf(kAppendMs, Rate())) {
    seek_ = PA_SEEK_RELATIVE;  // right behind the last cue
    offset_ = 0;
    return;
  }
  // Over the silence the server would play next, not behind it; just
  // after the end of the last cue when a little of it is left.
  seek_ = PA_SEEK_RELATIVE_ON_READ;
  offset_ = queued;
  queued_bytes_ = queued;
  queued_since_us_ = static_cast<int64_t>(pulse_.pa_rtclock_now());
}

void PulseBeeper::Arm(pa_time_event* timer, int64_t after_us) {
  if (timer == nullptr) return;
  pulse_.pa_context_rttime_restart(
      context_, timer,
      after_us < 0 ? PA_USEC_INVALID : pulse_.pa_rtclock_now() + static_cast<pa_usec_t>(after_us));
}

void PulseBeeper::Rest() {
  if (cue_open_ || corked_ || lost_) return;
  pa_operation* cork = pulse_.pa_stream_cork(stream_, 1, nullptr, nullptr);
  if (cork != nullptr) pulse_.pa_operation_unref(cork);
  corked_ = true;
  queued_bytes_ = 0;
}

void PulseBeeper::OnContextState(pa_context* context, void* self) {
  auto* beeper = static_cast<PulseBeeper*>(self);
  // The first call on libpulse's own thread (connecting calls it on ours).
  if (!beeper->raised_ && beeper->pulse_.pa_threaded_mainloop_in_thread(beeper->mainloop_)) {
    beeper->raised_ = true;
    RaiseAudioThread();
  }
  const pa_context_state_t state = beeper->pulse_.pa_context_get_state(context);
  if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) beeper->lost_ = true;
  beeper->pulse_.pa_threaded_mainloop_signal(beeper->mainloop_, 0);
}

void PulseBeeper::OnStreamState(pa_stream* stream, void* self) {
  auto* beeper = static_cast<PulseBeeper*>(self);
  const pa_stream_state_t state = beeper->pulse_.pa_stream_get_state(stream);
  if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) beeper->lost_ = true;
  beeper->pulse_.pa_threaded_mainloop_signal(beeper->mainloop_, 0);
}

void PulseBeeper::OnWritable(pa_stream* /*stream*/, size_t /*bytes*/, void* self) {
  auto* beeper = static_cast<PulseBeeper*>(self);
  beeper->pulse_.pa_threaded_mainloop_signal(beeper->mainloop_, 0);
}

void PulseBeeper::OnTimer(pa_mainloop_api* /*api*/, pa_time_event* event,
                          const struct timeval* /*when*/, void* self) {
  auto* beeper = static_cast<PulseBeeper*>(self);
  if (event == beeper->rest_timer_) {
    beeper->Rest();
    return;
  }
  if (event == beeper->wake_timer_) {
    beeper->pulse_.pa_threaded_mainloop_signal(beeper->mainloop_, 0);
    return;
  }
  beeper->lost_ = true;  // the server stopped answering
  beeper->pulse_.pa_threaded_mainloop_signal(beeper->mainloop_, 0);
}

void PulseBeeper::OnDone(pa_stream* /*stream*/, int /*success*/, void* self) {
  auto* beeper = static_cast<PulseBeeper*>(self);
  beeper->done_ = true;
  beeper->pulse_.pa_threaded_mainloop_signal(beeper->mainloop_, 0);
}

}  // namespace teno
