#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "console/beeper.h"
#include "console/pacer.h"
#include "console/square_wave.h"

typedef struct _snd_pcm snd_pcm_t;

namespace teno {

// The beeper on an ALSA playback device, kept open for the run: S16 mono
// near 48 kHz with a buffer of about 20 ms, so a tone reaches the device
// within 25 ms. Wait writes the frames of its stretch at once (blocking
// only while the buffer is full); Drain waits, on the device's own clock,
// until only the last few milliseconds of the cue are left to play, so the
// next cue follows in the same stream without a gap; between keys the
// stream runs dry and the next cue starts it again. A device that does not
// keep real time (ALSA's "null") is paced by the monotonic clock. A device
// that fails for good is closed, and the cues go on silently in real time.
class AlsaBeeper : public Beeper {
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

  void StartTone(int hz) override;
  void StopTone() override;
  void Wait(int ms) override;
  void Drain() override;
  void Mark(int cue) override;

  // What the device granted, which dmix may make larger than asked.
  int Rate() const { return wave_.Rate(); }
  long PeriodFrames() const { return period_frames_; }
  long BufferFrames() const { return buffer_frames_; }
  // One line for a debug log: device, rate, period and buffer.
  std::string Description() const;

  // Frames the device has accepted since the open.
  int64_t FramesWritten() const { return frames_written_; }
  // True once the device failed beyond recovery and was closed.
  bool DeviceLost() const { return pcm_ == nullptr; }
  // The open stream (nullptr once lost), for tests that disturb it.
  snd_pcm_t* Handle() const { return pcm_; }

 private:
  AlsaBeeper(snd_pcm_t* pcm, std::string device, int rate, long period_frames, long buffer_frames,
             std::function<void()> about_to_block);

  void Write(std::span<const int16_t> frames);
  // Returns when the device holds no more than a few milliseconds of the
  // cue; false when it held nothing at once, as a device that keeps no time.
  bool WaitUntilJoinable();
  // Brings the stream back after a failed write or drain; false if it will not.
  bool Recover(long error);
  void LoseDevice();

  snd_pcm_t* pcm_;
  std::string device_;
  long period_frames_;
  long buffer_frames_;
  SquareWave wave_;
  Pacer pacer_;
  int64_t frames_written_ = 0;
  int64_t frames_this_cue_ = 0;  // what the next Drain has to wait for
};

}  // namespace teno
