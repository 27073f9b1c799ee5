// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// The one way tests build a platform: a Pc98Screen, scripted keys, a beeper
// that records on a virtual clock, a fixed date and time, a temporary
// directory, and an exit that ends the run.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform.h"
#include "core/state.h"
#include "harness/fake_braille_display.h"

namespace teno::testing {

struct BeepEvent {
  enum class Kind { kMark, kStart, kStop, kWait, kDrain };
  Kind kind;
  int value;      // cue number, Hz, or ms; 0 otherwise
  int64_t at_ms;  // virtual time when the event happened
  bool operator==(const BeepEvent&) const = default;
};

// Records every beeper call, each at the virtual time it was made; Wait
// advances the clock, nothing sleeps. The calls are kept as made and turned
// into events when they are read, so recording costs a copy.
class RecordingBeeper final : public Beeper {
 public:
  void StartTone(int hz) override { Record({BeeperCall::Kind::kStartTone, hz}); }
  void StopTone() override { Record({BeeperCall::Kind::kStopTone, 0}); }
  void Wait(int ms) override { Record({BeeperCall::Kind::kWait, ms}); }
  void Drain() override { Record({BeeperCall::Kind::kDrain, 0}); }
  void Mark(int cue) override { Record({BeeperCall::Kind::kMark, cue}); }
  void Play(std::span<const BeeperCall> calls) override;

  const std::vector<BeepEvent>& Events() const;
  // The numbered cues in order, as "T01 T31 T02".
  std::string CueLog() const;
  int64_t NowMs() const;
  void Clear();

  // Runs at every Wait before the clock moves on, so a test can see what the
  // screen showed while the time passed.
  std::function<void()> on_wait;

 private:
  void Record(BeeperCall call);
  // Turns the calls not yet read into events.
  void Catch() const;

  std::vector<BeeperCall> calls_;
  mutable size_t caught_ = 0;  // calls_ already in events_
  mutable std::vector<BeepEvent> events_;
  mutable int64_t now_ms_ = 0;  // after the last call in events_
};

// Keys as typed. A key pushed with an arrival time is seen by PollKey only
// once the beeper's clock has reached it; ReadKey takes keys in order, as if
// it had waited for them, and ends the run (KeysExhausted) when none are left.
class FakeKeyboard : public Keyboard {
 public:
  explicit FakeKeyboard(const RecordingBeeper& clock) : clock_(clock) {}
  // Keys written as typed: "16\r", "..\r", "\x1b" for ESC.
  void Push(std::string_view keys, int64_t arrives_at_ms = 0);
  void PushKey(int code, int64_t arrives_at_ms = 0);
  int ReadKey() override;
  int PollKey() override;
  size_t Remaining() const { return keys_.size() - next_; }
  // The next key is a termination request that has arrived, or one has been
  // read: the signal is there while the program is busy, and stays.
  bool TerminationWaiting() const;

 private:
  struct Pending {
    int code;
    int64_t arrives_at_ms;
  };
  // The next key, which is there.
  int Take();

  const RecordingBeeper& clock_;
  std::vector<Pending> keys_;
  size_t next_ = 0;  // keys_ before it are read
  bool terminated_ = false;
};

// Thrown by FakeKeyboard::ReadKey when the script has no key left.
struct KeysExhausted {};
// Thrown by FakePlatform::Exit.
struct ExitRequest {
  int code;
  bool keep_text;
};

// Real files, in a fresh temporary directory that is removed afterwards; a
// fixed clock, a private environment, and the program at <dir>/teno unless a
// test moves it. Nothing is created, written or removed outside the
// directory (a name typed as "/x" is refused as a folder without write
// permission is), except the devices that swallow writes (/dev/null,
// /dev/full).
class FakeSystem : public System {
 public:
  FakeSystem();
  ~FakeSystem() override;
  FakeSystem(const FakeSystem&) = delete;
  FakeSystem& operator=(const FakeSystem&) = delete;

  std::optional<std::string> GetEnvironment(const std::string& name) const override;
  LocalDateTime Now() const override { return now; }
  std::string ProgramPath() const override { return program_path; }
  std::string NameCodeset() const override { return name_codeset; }

  // A path inside the temporary directory.
  std::string PathOf(std::string_view name) const;
  // Writes a file (bytes as given) inside the temporary directory.
  void WriteFile(std::string_view name, std::string_view bytes) const;
  // The bytes of a file, or nullopt when it does not exist.
  std::optional<std::string> ReadFile(std::string_view name) const;

  std::string directory;  // also the working directory while this lives
  std::string program_path = directory + "/teno";
  std::map<std::string, std::string> environment;
  LocalDateTime now{2026, 5, 12, 13, 45, 0};
  std::string name_codeset;  // "" as in the C locale: names stay bytes

 protected:
  bool MayChange(const std::string& path) const override;

 private:
  std::string previous_directory_;
};

class FakePlatform : public Platform {
 public:
  FakePlatform() : keyboard(beeper) {
    system.SetTerminationCheck([this] { return keyboard.TerminationWaiting(); });
  }
  Pc98Screen& Screen() override { return screen; }
  Beeper& Tones() override { return *tones; }
  Keyboard& Keys() override { return keyboard; }
  System& Dos() override { return system; }
  BrailleDisplay& Braille() override { return braille; }
  [[noreturn]] void Exit(int code, bool keep_text) override;

  Pc98Screen screen;
  FakeBrailleDisplay braille;
  RecordingBeeper beeper;
  // What the program plays on: `beeper`, unless a benchmark hands it a
  // cheaper double. The keyboard's clock stays `beeper`'s.
  Beeper* tones = &beeper;
  FakeKeyboard keyboard;
  FakeSystem system;
};

struct RunResult {
  bool exited = false;  // false: the keys ran out first, or the routine returned
  int exit_code = 0;
  bool keep_text = false;
  bool keys_exhausted = false;  // a key was read after the last scripted one
};

// A whole run of the real start-up and key loop on the fake platform.
// The state stays for the test to inspect after Run.
class TenoRun {
 public:
  TenoRun() : teno(platform) {}
  // `words` are the command-line words after the program name.
  RunResult Run(std::vector<std::string> words, std::string_view keys);
  // More keys for the run in progress, through the key loop.
  RunResult Continue(std::string_view keys);
  // Runs `body` with the state as a program routine would; the run ends
  // when it calls Exit or reads past the scripted keys.
  template <typename Body>
  RunResult Call(Body body);

  FakePlatform platform;
  Teno teno;

 private:
  RunResult Guard(void (*body)(void*), void* context);
};

template <typename Body>
RunResult TenoRun::Call(Body body) {
  return Guard([](void* context) { (*static_cast<Body*>(context))(); }, &body);
}

}  // namespace teno::testing
