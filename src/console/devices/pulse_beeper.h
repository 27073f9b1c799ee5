// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "console/square_wave_beeper.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_time_event;
struct pa_mainloop_api;

namespace teno {

struct PulseLibrary;

// The beeper as a client of a sound server (PulseAudio, or PipeWire through
// its pulse server): one stream for the run, S16 mono at 48 kHz, on
// libpulse's own thread. The server keeps the stream going when it runs
// dry, so no silence is fed between cues: a cue that follows silence is
// written at the server's read position and sounds at once, and a cue that
// follows another joins it in the stream. Wait writes the frames of its
// stretch (blocking only while about 20 ms are queued); Drain waits on the
// server's clock until only the cue's last few milliseconds are left to
// play. A second after a cue's last frame was heard the stream is corked,
// so at rest neither the program nor the server wakes for it; the next cue
// uncorks it. A server that goes away is noticed, and the cues go on
// silently in real time.
class PulseBeeper : public SquareWaveBeeper {
 public:
  // Connects to the default server (PULSE_SERVER, the user's session) and
  // plays on `sink` ("" for the default). Returns nullptr and sets `error`
  // (one line) when there is no server or it refuses; never starts one.
  // `about_to_block` as for the ALSA beeper.
  static std::unique_ptr<PulseBeeper> Open(const std::string& sink, std::string& error,
                                           std::function<void()> about_to_block = {});
  ~PulseBeeper() override;
  PulseBeeper(const PulseBeeper&) = delete;
  PulseBeeper& operator=(const PulseBeeper&) = delete;

  void Drain() override;

  // One line for a debug log: the sink and the buffer the server granted.
  std::string Description() const;
  // Frames of the cues the server has accepted.
  int64_t FramesWritten() const;
  // True once the server went away or failed the stream.
  bool DeviceLost() const override;
  // True while the stream is corked between cues.
  bool Corked() const;

 private:
  PulseBeeper(const PulseLibrary& pulse, std::function<void()> about_to_block);
  bool Connect(const std::string& sink, std::string& error);
  // Waits (the mainloop locked) until `ready` or a failure or the time
  // limit; false unless ready.
  template <typename Ready>
  bool WaitFor(Ready ready);

  void Write(std::span<const int16_t> frames) override;
  // The first frames of a cue: uncorks the stream and says where they go.
  void BeginCue();
  // Asks the server how much it holds of ours and waits for the answer.
  void Measure();
  // What of ours the server has yet to read: the last measure (or the
  // write position set since) less what the sink has read since, on the
  // monotonic clock.
  int64_t QueuedBytes() const;
  // Waits until at most `bytes` are queued, or the stream is lost.
  void WaitUntilQueued(int64_t bytes);
  // Returns when the server holds no more than a few milliseconds of the
  // cue; false when the stream is lost.
  bool WaitUntilJoinable();
  // Sets `timer` to fire `after_us` from now; a negative time disarms it.
  void Arm(pa_time_event* timer, int64_t after_us);
  void Rest();

  static void OnContextState(pa_context* context, void* self);
  static void OnStreamState(pa_stream* stream, void* self);
  static void OnWritable(pa_stream* stream, size_t bytes, void* self);
  static void OnTimer(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when,
                      void* self);
  static void OnDone(pa_stream* stream, int success, void* self);

  const PulseLibrary& pulse_;
  pa_threaded_mainloop* mainloop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  pa_time_event* rest_timer_ = nullptr;
  // Ends a wait on a server that stopped answering: the stream counts as lost.
  pa_time_event* give_up_timer_ = nullptr;
  pa_time_event* wake_timer_ = nullptr;  // ends a wait for the queue to shrink
  // Held under the mainloop's lock.
  bool lost_ = false;
  bool raised_ = false;  // libpulse's thread is ahead of ordinary work
  bool done_ = false;    // the last operation waited for has ended
  bool corked_ = true;
  bool cue_open_ = false;  // frames of a cue written since the last Drain
  int seek_ = 0;           // where the next write goes (a pa_seek_mode_t)
  int64_t offset_ = 0;     // and its offset
  int64_t bytes_written_ = 0;
  int64_t queued_bytes_ = 0;  // of ours in the server at queued_since_us_
  int64_t queued_since_us_ = 0;
  int64_t measured_us_ = 0;   // when the server last said what it holds
  int64_t buffer_bytes_ = 0;  // the most kept queued
};

}  // namespace teno
