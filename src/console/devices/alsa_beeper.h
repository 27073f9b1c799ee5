// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "console/square_wave_beeper.h"

typedef struct _snd_pcm snd_pcm_t;

namespace teno {

struct AlsaLibrary;

// The beeper on an ALSA playback device: one stream for the run, S16 mono
// near 48 kHz with a buffer of about 20 ms. Wait writes the frames of its
// stretch at once (blocking only while the buffer is full); Drain waits, on
// the device's own clock, until only the last few milliseconds of the cue
// are left to play, so the next cue follows in the same stream without a
// gap. While cues come a feeder thread keeps a few milliseconds of silence
// queued, so the stream never runs dry: a sound server would otherwise
// open a new stream for the next cue, with its delay and its allocations.
// On a device of its own (not a sound server's plugin) a cue takes back
// that silence, so it sounds at once, and long after the last cue the
// stream is paused (or stopped where it cannot pause) and the feeder
// sleeps until the next cue. A plugin (PulseAudio's, which PipeWire serves
// too) can take nothing back and makes a new server stream at every stop
// or underrun: there the lead stays short, and the stream is paused (the
// server's stream corked) as soon as the last cue has played.
// A device that does not keep real time (ALSA's "null") needs no silence
// and is paced by the monotonic clock. A device that fails for good is
// closed, and the cues go on silently in real time.
class AlsaBeeper : public SquareWaveBeeper {
 public:
  // Opens `device` ("default", "null", "plughw:1", ...). Returns nullptr and
  // sets `error` (one line, no program name) when it cannot. The open does
  // not block on a device that another program holds. `about_to_block` (may
  // be empty) runs right before a write that will wait for the device, a
  // drain, or a sleep.
  static std::unique_ptr<AlsaBeeper> Open(const std::string& device, std::string& error,
                                          std::function<void()> about_to_block = {});
  ~AlsaBeeper() override;
  AlsaBeeper(const AlsaBeeper&) = delete;
  AlsaBeeper& operator=(const AlsaBeeper&) = delete;

  void Drain() override;

  // What the device granted (Rate() too), which dmix may make larger than asked.
  long PeriodFrames() const { return period_frames_; }
  long BufferFrames() const { return buffer_frames_; }
  // One line for a debug log: device, rate, period and buffer.
  std::string Description() const;

  // Frames of the cues (not the silence between them) the device has accepted.
  int64_t FramesWritten() const;
  // True once the device failed beyond recovery and was closed.
  bool DeviceLost() const override;
  // True while the stream is paused or stopped between cues.
  bool Resting() const;
  // The open stream (nullptr once lost), for tests that disturb it.
  snd_pcm_t* Handle() const;

 private:
  AlsaBeeper(const AlsaLibrary& alsa, snd_pcm_t* pcm, std::string device, int rate,
             long period_frames, long buffer_frames, bool can_pause, bool rests,
             std::function<void()> about_to_block);

  void Write(std::span<const int16_t> frames) override;
  // The first frames of a cue: wakes a resting stream and takes back the
  // silence queued after the last cue.
  // On a paused plugin it writes what it can of `frames` before the stream
  // plays, and takes that off `frames`.
  void BeginCue(std::span<const int16_t>& frames);
  // Counts `written` frames of a cue and takes them off `frames`.
  void Accept(std::span<const int16_t>& frames, long written);
  // Fills the buffer with silence, as a sound server starts a stream only
  // once it holds nearly a buffer; false if the device failed.
  bool Prime();
  // The feeder thread: tops the stream up with silence until told to stop.
  void Feed();
  // Writes silence while the device holds less than the lead; true when
  // what it holds is silence only.
  bool TopUp();
  // Pauses (or stops) the stream between cues.
  void Rest();
  // Returns when the device holds no more than a few milliseconds of the
  // cue; false when it held nothing at once, as a device that keeps no time.
  bool WaitUntilJoinable();
  // Brings the stream back after a failed write or drain; false if it will not.
  bool Recover(long error);
  void LoseDevice();

  // Held for every call on the device: the key loop and the feeder share it.
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the feeder's: to stop, or a cue after a rest
  bool stopping_ = false;
  bool resting_ = false;
  bool cue_open_ = false;  // frames of a cue written since the last Drain
  std::thread feeder_;     // only for a device that keeps time

  const AlsaLibrary& alsa_;
  snd_pcm_t* pcm_;
  std::string device_;
  long period_frames_;
  long buffer_frames_;
  bool can_pause_;
  bool rests_;  // not a sound server's plugin
  int64_t frames_written_ = 0;
  int64_t frames_this_cue_ = 0;    // what the next Drain has to wait for
  long lead_frames_;               // the silence kept queued between cues
  int64_t silence_after_cue_ = 0;  // written since the last frame of a cue
  int64_t last_top_up_us_ = 0;     // the feeder's last write, on the monotonic clock
};

}  // namespace teno
