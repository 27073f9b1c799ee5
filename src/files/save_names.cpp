#include "files/save_names.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "feedback/status_line.h"
#include "feedback/tone_cues.h"
#include "files/save_name_cut.h"
#include "shell/entry_settings.h"
#include "shell/startup.h"

namespace teno {
namespace {

constexpr const char* kEnvironmentVariable = "TENOTXT";
constexpr std::string_view kStartupStandardName = "TENOMEMO.TXT";
constexpr int kWarningMs = 1000;  // a save-time warning stays this long

std::optional<std::string> EnvironmentName(Teno& t) {
  return t.dos().GetEnvironment(kEnvironmentVariable);
}

// The first argument, when it is a save name rather than the switch word.
std::optional<std::string> ArgumentName(const Teno& t) {
  if (t.Arguments.empty()) return std::nullopt;
  const std::string& first = t.Arguments.front();
  if (IsSwitchWord(first)) return std::nullopt;
  return first;
}

// Whether anything, a dangling symbolic link included, has this name.
bool NameIsTaken(const std::string& name) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(name, error));
}

// A source that was refused at its own test: three T83 cues before the buzz.
void RefuseRefusedName(Teno& t, int message) {
  for (int i = 0; i < 3; ++i) PlayCue(t, Cue::T83);
  BuzzMessage(t, message);
}

void SaveTimeWarning(Teno& t, int message) {
  PlayCue(t, Cue::T04);
  ShowMessage(t, message);
  t.tones().Wait(kWarningMs);
  ClearStatusLine(t);
}

}  // namespace

std::string_view StandardSaveName(const Teno& t) {
  return t.settings.NabccActive ? "tenomemo.txn" : "tenomemo.txt";
}

bool ProbeSaveName(Teno& t, const std::string& name) {
  // A name that SaveFileName cannot hold whole would save somewhere else.
  if (name.size() > SaveName::kCapacity) return false;
  System& dos = t.dos();
  if (dos.CanOpenForReading(name)) return true;
  if (TakeCriticalErrorSignal(t)) return false;
  // A file can exist and still refuse reading (write-only): only a file the
  // probe made itself is removed again.
  const bool existed = NameIsTaken(name);
  if (dos.CanOpenForAppending(name)) {
    if (!existed) dos.DeleteFile(name);
    return true;
  }
  TakeCriticalErrorSignal(t);
  return false;
}

void ResolveEnvironmentSaveName(Teno& t) {
  const std::optional<std::string> value = EnvironmentName(t);
  if (!value) {
    t.SaveFileName.Assign(kStartupStandardName);
    t.state.SaveNameState = 0;
    t.state.DefaultNameReason = 2;
    return;
  }
  if (ProbeSaveName(t, *value)) {
    t.SaveFileName.Assign(*value);
    t.state.SaveNameState = 1;
    return;
  }
  t.MessageNumber = 81;
  t.state.EnvironmentNameRefused = 1;
  t.state.SaveNameState = 0;
}

void ResolveArgumentSaveName(Teno& t, const std::string& argument) {
  if (ProbeSaveName(t, argument)) {
    t.SaveFileName.Assign(argument);
    t.state.SaveNameState = 1;
    return;
  }
  t.MessageNumber = 72;
  t.state.DefaultNameReason = 1;
  t.state.SaveNameState = 0;
}

void UseStandardName(Teno& t) {
  t.state.DotPrefixCount = 0;
  t.state.SaveNameState = 0;
  PlayCue(t, Cue::T58);
  ShowMessage(t, 28);
  if (t.settings.NabccActive) PlayCue(t, Cue::T59);
}

void UseDateTimeName(Teno& t) {
  t.state.DotPrefixCount = 0;
  PlayCue(t, Cue::T81);
  t.state.SaveNameState = 2;
  ShowMessage(t, 60);
}

void UseCommandLineName(Teno& t) {
  t.state.DotPrefixCount = 0;
  const std::optional<std::string> argument = ArgumentName(t);
  if (!argument) return BuzzMessage(t, 73);
  if (t.state.DefaultNameReason == 1) return RefuseRefusedName(t, 75);
  PlayCue(t, Cue::T82);
  t.SaveFileName.Assign(*argument);
  t.state.SaveNameState = 1;
  ShowMessage(t, 74);
}

void UseEnvironmentName(Teno& t) {
  t.state.DotPrefixCount = 0;
  if (t.state.EnvironmentNameRefused) return RefuseRefusedName(t, 77);
  const std::optional<std::string> value = EnvironmentName(t);
  if (!value) return BuzzMessage(t, 79);
  PlayCue(t, Cue::T89);
  t.SaveFileName.Assign(*value);
  t.state.SaveNameState = 1;
  ShowMessage(t, 78);
}

void UseEnteredName(Teno& t) {
  t.state.DotPrefixCount = 0;
  if (t.state.EnteredNameRefused) return RefuseRefusedName(t, 87);
  if (t.EnteredName.empty()) return BuzzMessage(t, 84);
  t.SaveFileName.Assign(t.EnteredName.view());
  t.state.SaveNameState = 1;
  PlayCue(t, Cue::T57);
  PlayCue(t, Cue::T79);
  ShowMessage(t, 83);
}

void ResolveSaveTimeName(Teno& t) {
  if (t.state.SaveNameState == 2) {
    const LocalDateTime now = t.dos().Now();
    char name[48];
    std::snprintf(name, sizeof name, "%02d%02d%02d%02d%s", now.month, now.day, now.hour, now.minute,
                  t.settings.NabccActive ? ".txn" : ".txt");
    t.SaveFileName.Assign(name);
  } else if (t.state.SaveNameState == 0) {
    if (t.state.DefaultNameReason == 1) {
      SaveTimeWarning(t, 76);
    } else if (t.state.DefaultNameReason == 0) {
      // Probed rather than only opened, so a test of a missing file leaves
      // no empty file behind.
      const std::optional<std::string> value = EnvironmentName(t);
      if (value && !ProbeSaveName(t, *value)) SaveTimeWarning(t, 80);
    }
    t.SaveFileName.Assign(StandardSaveName(t));
  }
  t.SaveFileName.Truncate(SaveNameCutLength(t.SaveFileName.view()));
}

}  // namespace teno
