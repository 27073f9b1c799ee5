// SPDX-License-Identifier: LGPL-2.1-or-later
#include "feedback/speech.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "feedback/status_line.h"
#include "feedback/tone_cues.h"

namespace teno {
namespace {

constexpr std::string_view kProgramName = "vdctrl";
constexpr char kPathSeparator = ':';

struct SpeechSwitch {
  std::string_view word;
  int message;
  bool message_after_run;  // voice on: the message is spoken by the voice just switched on
};

constexpr std::array<SpeechSwitch, 4> kSwitches = {{
    {"sw12off", msg::kKeyEchoOff, false},
    {"sw12on", msg::kKeyEchoOn, false},
    {"sw1off", msg::kVoiceOff, false},
    {"sw1on", msg::kVoiceOn, true},
}};

// What came of looking for vdctrl in one directory.
enum class Found { kNothing, kRan, kFailed, kTerminated };

// Runs vdctrl from `directory` when it holds one.
Found RunFrom(Teno& t, const std::string& directory, const SpeechSwitch& choice) {
  const std::string program = directory + "/" + std::string(kProgramName);
  if (!t.dos().IsExecutableFile(program)) return Found::kNothing;
  const int message_before = t.MessageNumber;
  t.MessageNumber = choice.message;
  if (!choice.message_after_run) ShowStatusLine(t);
  switch (t.dos().RunProgram(program, {std::string(choice.word)})) {
    case ProgramRun::kEnded:
      break;
    case ProgramRun::kNotStarted:
      t.MessageNumber = message_before;
      return Found::kNothing;
    case ProgramRun::kTimedOut:
      t.MessageNumber = message_before;
      return Found::kFailed;
    case ProgramRun::kTerminated:
      return Found::kTerminated;
  }
  if (choice.message_after_run) ShowStatusLine(t);
  PlayCue(t, Cue::T19);
  return Found::kRan;
}

}  // namespace

void SwitchSpeech(Teno& t, int key) {
  if (key < '1' || key > '4') return ErrorBuzz(t);
  const SpeechSwitch& choice = kSwitches[key - '1'];
  const std::string path = t.dos().GetEnvironment("PATH").value_or("");
  // A tick for every directory examined; a termination request is answered
  // between them, by the key read that follows.
  for (size_t start = 0; start <= path.size();) {
    if (t.dos().TerminationRequested()) return;
    PlayCue(t, Cue::T02);
    const size_t end = std::min(path.find(kPathSeparator, start), path.size());
    // An empty entry names the root directory.
    switch (RunFrom(t, path.substr(start, end - start), choice)) {
      case Found::kNothing:
        start = end + 1;
        continue;
      case Found::kRan:
      case Found::kTerminated:
        return;
      case Found::kFailed:
        start = path.size() + 1;
        break;
    }
  }
  if (t.dos().TerminationRequested()) return;
  PlayCue(t, Cue::T67);
  ErrorBuzz(t);
}

}  // namespace teno
