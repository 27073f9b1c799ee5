// SPDX-License-Identifier: LGPL-2.1-or-later
#include "feedback/speech.h"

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

// Runs vdctrl from `directory` when it holds one; false when it does not or
// the program could not be started.
bool RunFrom(Teno& t, const std::string& directory, const SpeechSwitch& choice) {
  const std::string program = directory + "/" + std::string(kProgramName);
  if (!t.dos().IsExecutableFile(program)) return false;
  const int message_before = t.MessageNumber;
  t.MessageNumber = choice.message;
  if (!choice.message_after_run) ShowStatusLine(t);
  if (!t.dos().RunProgram(program, {std::string(choice.word)})) {
    t.MessageNumber = message_before;
    return false;
  }
  if (choice.message_after_run) ShowStatusLine(t);
  PlayCue(t, Cue::T19);
  return true;
}

}  // namespace

void SwitchSpeech(Teno& t, int key) {
  if (key < '1' || key > '4') return ErrorBuzz(t);
  const SpeechSwitch& choice = kSwitches[key - '1'];
  const std::string path = t.dos().GetEnvironment("PATH").value_or("");
  std::string directory;
  // A tick for every character looked at, and one for the end.
  for (size_t at = 0; at <= path.size(); ++at) {
    PlayCue(t, Cue::T02);
    if (at < path.size() && path[at] != kPathSeparator) {
      directory += path[at];
      continue;
    }
    // An empty entry names the root directory.
    if (RunFrom(t, directory, choice)) return;
    directory.clear();
  }
  PlayCue(t, Cue::T67);
  ErrorBuzz(t);
}

}  // namespace teno
