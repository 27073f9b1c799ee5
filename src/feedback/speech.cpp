// SPDX-License-Identifier: LGPL-2.1-or-later
#include "feedback/speech.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// What came of the search, or of one vdctrl's run.
enum class Found {
  kNothing,     // not there, or it could not be started: the next folder is tried
  kRan,         // it ran and ended
  kFailed,      // it ran and was ended at the time limit
  kTerminated,  // a termination request came
};

Found FoundOf(ProgramRun run) {
  switch (run) {
    case ProgramRun::kEnded:
      return Found::kRan;
    case ProgramRun::kNotStarted:
      return Found::kNothing;
    case ProgramRun::kTimedOut:
      return Found::kFailed;
    case ProgramRun::kTerminated:
      return Found::kTerminated;
  }
  return Found::kNothing;
}

// The folders to look in, in order: the PATH entries (an empty one names the
// root directory), beside the program, then where the install puts vdctrl.
std::vector<std::string> VdctrlFolders(Teno& t) {
  std::vector<std::string> folders;
  const std::string path = t.dos().GetEnvironment("PATH").value_or("");
  for (size_t start = 0; start <= path.size();) {
    const size_t end = std::min(path.find(kPathSeparator, start), path.size());
    folders.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  const std::string program = t.dos().ProgramPath();
  const size_t slash = program.rfind('/');
  if (slash != std::string::npos) {
    const std::string beside = program.substr(0, slash);
    folders.push_back(beside);
    folders.push_back(beside + std::string(kInstalledFolder));
  }
  return folders;
}

// How a search goes: aloud, with a tick for every folder examined and a
// termination request heard between them; or at the way out, silent, and
// bounded by the time limit of each run alone.
enum class Search { kAloud, kAtExit };

// Tries `run` on the vdctrl of each folder that holds one, in order, until a
// run comes to something other than kNothing.
Found TryEachVdctrl(Teno& t, Search search, const std::function<Found(const std::string&)>& run) {
  for (const std::string& folder : VdctrlFolders(t)) {
    if (search == Search::kAloud) {
      if (t.dos().TerminationRequested()) return Found::kTerminated;
      PlayCue(t, Cue::kKeyTick);
    }
    const std::string program = folder + "/" + std::string(kProgramName);
    if (!t.dos().IsExecutableFile(program)) continue;
    const Found found = run(program);
    if (found != Found::kNothing) return found;
  }
  return Found::kNothing;
}

// Runs `program` with the switch word, the message shown in its order.
Found RunSwitch(Teno& t, const std::string& program, const SpeechSwitch& choice) {
  const int message_before = t.MessageNumber;
  t.MessageNumber = choice.message;
  if (!choice.message_after_run) ShowStatusLine(t);
  // Marked before the run: a vdctrl cut short may have switched some readers.
  if (choice.turns_off) t.SpeechOff.*choice.setting = true;
  const Found found = FoundOf(t.dos().RunProgram(program, {std::string(choice.word)}));
  if (found != Found::kRan) {
    if (found != Found::kTerminated) t.MessageNumber = message_before;
    return found;
  }
  if (!choice.turns_off) t.SpeechOff.*choice.setting = false;
  if (choice.message_after_run) ShowStatusLine(t);
  PlayCue(t, Cue::kSpeechSwitched);
  return Found::kRan;
}

}  // namespace

void SwitchSpeech(Teno& t, int key) {
  if (key < '1' || key > '4') return ErrorBuzz(t);
  const SpeechSwitch& choice = kSwitches[key - '1'];
  switch (TryEachVdctrl(t, Search::kAloud, [&](const std::string& program) {
    return RunSwitch(t, program, choice);
  })) {
    case Found::kRan:
    // The key read that follows answers the request and saves the text.
    case Found::kTerminated:
      return;
    case Found::kNothing:
    case Found::kFailed:
      break;
  }
  PlayCue(t, Cue::kReadAloudDone);
  ErrorBuzz(t);
}

void SwitchSpeechBackOn(Teno& t) {
  for (const SpeechSwitch& choice : kSwitches) {
    if (choice.turns_off || !(t.SpeechOff.*choice.setting)) continue;
    // At the way out a termination request has come already: only the time
    // limit bounds these runs.
    TryEachVdctrl(t, Search::kAtExit, [&](const std::string& program) {
      return FoundOf(t.dos().RunProgram(program, {std::string(choice.word)},
                                        System::ProgramWait::kTimeLimitOnly));
    });
    t.SpeechOff.*choice.setting = false;
  }
}

}  // namespace teno
