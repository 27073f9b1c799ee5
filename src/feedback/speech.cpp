// SPDX-License-Identifier: LGPL-2.1-or-later
#include "feedback/speech.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "feedback/status_line.h"
#include "feedback/tone_cues.h"

namespace teno {
namespace {

constexpr std::string_view kProgramName = "vdctrl";
constexpr char kPathSeparator = ':';
// Where the install puts vdctrl, from the program's own folder: off the PATH,
// where a name this generic does not belong.
constexpr std::string_view kInstalledFolder = "/../libexec/teno";

struct SpeechSwitch {
  std::string_view word;
  int message;
  bool message_after_run;  // voice on: the message is spoken by the voice just switched on
  bool SwitchedOffSpeech::*setting;
  bool turns_off;
};

constexpr std::array<SpeechSwitch, 4> kSwitches = {{
    {"sw12off", msg::kKeyEchoOff, false, &SwitchedOffSpeech::key_echo, true},
    {"sw12on", msg::kKeyEchoOn, false, &SwitchedOffSpeech::key_echo, false},
    {"sw1off", msg::kVoiceOff, false, &SwitchedOffSpeech::voice, true},
    {"sw1on", msg::kVoiceOn, true, &SwitchedOffSpeech::voice, false},
}};

// Tries `run` on the vdctrl of each folder that holds one, in order, until a
// run succeeds: the PATH entries, then beside the program. With `ticks`, a
// tick for every character of PATH looked at and one for its end, and one
// for each folder after it. True when a run succeeded.
bool TryEachVdctrl(Teno& t, bool ticks, const std::function<bool(const std::string&)>& run) {
  const auto try_folder = [&](const std::string& folder) {
    const std::string program = folder + "/" + std::string(kProgramName);
    return t.dos().IsExecutableFile(program) && run(program);
  };
  const std::string path = t.dos().GetEnvironment("PATH").value_or("");
  std::string folder;
  for (size_t at = 0; at <= path.size(); ++at) {
    if (ticks) PlayCue(t, Cue::kKeyTick);
    if (at < path.size() && path[at] != kPathSeparator) {
      folder += path[at];
      continue;
    }
    // An empty entry names the root directory.
    if (try_folder(folder)) return true;
    folder.clear();
  }
  const std::string program = t.dos().ProgramPath();
  const size_t slash = program.rfind('/');
  if (slash == std::string::npos) return false;
  const std::string beside = program.substr(0, slash);
  for (const std::string& candidate : {beside, beside + std::string(kInstalledFolder)}) {
    if (ticks) PlayCue(t, Cue::kKeyTick);
    if (try_folder(candidate)) return true;
  }
  return false;
}

// Runs `program` with the switch word, the message shown in its order; false
// when it could not be started.
bool RunSwitch(Teno& t, const std::string& program, const SpeechSwitch& choice) {
  const int message_before = t.MessageNumber;
  t.MessageNumber = choice.message;
  if (!choice.message_after_run) ShowStatusLine(t);
  // Marked before the run: a vdctrl cut short may have switched some readers.
  if (choice.turns_off) t.SpeechOff.*choice.setting = true;
  if (!t.dos().RunProgram(program, {std::string(choice.word)})) {
    t.MessageNumber = message_before;
    return false;
  }
  if (!choice.turns_off) t.SpeechOff.*choice.setting = false;
  if (choice.message_after_run) ShowStatusLine(t);
  PlayCue(t, Cue::kSpeechSwitched);
  return true;
}

}  // namespace

void SwitchSpeech(Teno& t, int key) {
  if (key < '1' || key > '4') return ErrorBuzz(t);
  const SpeechSwitch& choice = kSwitches[key - '1'];
  if (TryEachVdctrl(t, true,
                    [&](const std::string& program) { return RunSwitch(t, program, choice); })) {
    return;
  }
  PlayCue(t, Cue::kReadAloudDone);
  ErrorBuzz(t);
}

void SwitchSpeechBackOn(Teno& t) {
  for (const SpeechSwitch& choice : kSwitches) {
    if (choice.turns_off || !(t.SpeechOff.*choice.setting)) continue;
    TryEachVdctrl(t, false, [&](const std::string& program) {
      return t.dos().RunProgram(program, {std::string(choice.word)});
    });
    t.SpeechOff.*choice.setting = false;
  }
}

}  // namespace teno
