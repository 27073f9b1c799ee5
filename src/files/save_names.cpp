// SPDX-License-Identifier: LGPL-2.1-or-later
#include "files/save_names.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "console/name_encoding.h"
#include "feedback/critical_error.h"
#include "feedback/status_line.h"
#include "feedback/tone_cues.h"
#include "files/save_name_cut.h"

namespace teno {
namespace {

constexpr const char* kEnvironmentVariable = "TENOTXT";
constexpr std::string_view kStartupStandardName = "TENOMEMO.TXT";
constexpr int kWarningMs = 1000;  // a save-time warning stays this long

// TENOTXT, else the settings file's save-file.
std::optional<std::string> EnvironmentName(Teno& t) {
  std::optional<std::string> name = t.dos().GetEnvironment(kEnvironmentVariable);
  return name ? name : t.user_settings.SaveFile;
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

// A source that was refused at its own test: three Cue::kNameRefused before the buzz.
void RefuseRefusedName(Teno& t, int message) {
  for (int i = 0; i < 3; ++i) PlayCue(t, Cue::kNameRefused);
  BuzzMessage(t, message);
}

void SaveTimeWarning(Teno& t, int message) {
  PlayCue(t, Cue::kFileProblem);
  ShowMessage(t, message);
  t.tones().Wait(kWarningMs);
  ClearStatusLine(t);
}

}  // namespace

bool IsSwitchWord(std::string_view word) {
  if (word.empty()) return false;
  if (word[0] == '-') return true;
  // "/home/me/memo.txt" and "/memo.txt" are Linux paths, never switches.
  return word[0] == '/' && word.find_first_of("/.", 1) == std::string_view::npos;
}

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
    t.save.SaveFileName.Assign(kStartupStandardName);
    t.save.SaveNameState = save_name_state::kStandard;
    t.save.DefaultNameReason = default_name_reason::kNoEnvironmentName;
    return;
  }
  if (ProbeSaveName(t, *value)) {
    t.save.SaveFileName.Assign(*value);
    t.save.SaveNameState = save_name_state::kChosen;
    return;
  }
  t.MessageNumber = msg::kEnvironmentNameWarning;
  t.save.EnvironmentNameRefused = 1;
  t.save.SaveNameState = save_name_state::kStandard;
}

void ResolveArgumentSaveName(Teno& t, const std::string& argument) {
  if (ProbeSaveName(t, argument)) {
    t.save.SaveFileName.Assign(argument);
    t.save.SaveNameState = save_name_state::kChosen;
    return;
  }
  t.MessageNumber = msg::kCommandLineNameWarning;
  t.save.DefaultNameReason = default_name_reason::kCommandLineRefused;
  t.save.SaveNameState = save_name_state::kStandard;
}

void UseStandardName(Teno& t) {
  t.save.SaveNameState = save_name_state::kStandard;
  PlayCue(t, Cue::kStandardName);
  ShowMessage(t, msg::kStandardName);
  if (t.settings.NabccActive) PlayCue(t, Cue::kNabccName);
}

void UseDateTimeName(Teno& t) {
  PlayCue(t, Cue::kDateTimeName);
  t.save.SaveNameState = save_name_state::kDateTime;
  ShowMessage(t, msg::kDateTimeNameOk);
}

namespace {

// A name source the user can put into use with a "." command.
struct NameSource {
  bool (*refused)(const Teno&);  // refused at its own test before
  std::optional<std::string> (*name)(Teno&);
  int refused_message;
  int missing_message;
  std::array<Cue, 2> cues;  // kNoCue where there is no second one
  int message;
};

constexpr Cue kNoCue{};

// The three Cue::kNameRefused and the buzz for a name refused before, the buzz alone
// for a source without a name; otherwise the name is the SaveFileName.
void UseNameFrom(Teno& t, const NameSource& source) {
  if (source.refused(t)) return RefuseRefusedName(t, source.refused_message);
  const std::optional<std::string> name = source.name(t);
  if (!name) return BuzzMessage(t, source.missing_message);
  for (const Cue cue : source.cues) {
    if (cue != kNoCue) PlayCue(t, cue);
  }
  t.save.SaveFileName.Assign(*name);
  t.save.SaveNameState = save_name_state::kChosen;
  ShowMessage(t, source.message);
}

// A command-line name is only refused when it was given, so the order of the
// two tests does not matter there.
constexpr NameSource kCommandLineSource{
    [](const Teno& t) {
      return t.save.DefaultNameReason == default_name_reason::kCommandLineRefused;
    },
    [](Teno& t) { return ArgumentName(t); },
    msg::kCommandLineNameInvalid,
    msg::kNoCommandLineName,
    {Cue::kCommandLineName, kNoCue},
    msg::kCommandLineNameOk,
};

constexpr NameSource kEnvironmentSource{
    [](const Teno& t) { return t.save.EnvironmentNameRefused != 0; },
    [](Teno& t) { return EnvironmentName(t); },
    msg::kEnvironmentNameInvalid,
    msg::kNoEnvironmentName,
    {Cue::kEnvironmentName, kNoCue},
    msg::kEnvironmentNameOk,
};

constexpr NameSource kEnteredSource{
    [](const Teno& t) { return t.save.EnteredNameRefused != 0; },
    [](Teno& t) -> std::optional<std::string> {
      if (t.save.EnteredName.empty()) return std::nullopt;
      return std::string(t.save.EnteredName.view());
    },
    msg::kEnteredNameInvalid,
    msg::kNoEnteredName,
    {Cue::kSaveNameTaken, Cue::kEnteredNameInUse},
    msg::kEnteredNameOk,
};

}  // namespace

void UseCommandLineName(Teno& t) { UseNameFrom(t, kCommandLineSource); }
void UseEnvironmentName(Teno& t) { UseNameFrom(t, kEnvironmentSource); }
void UseEnteredName(Teno& t) { UseNameFrom(t, kEnteredSource); }

void ResolveSaveTimeName(Teno& t) {
  if (t.save.SaveNameState == save_name_state::kDateTime) {
    const LocalDateTime now = t.dos().Now();
    char name[48];
    std::snprintf(name, sizeof name, "%02d%02d%02d%02d%s", now.month, now.day, now.hour, now.minute,
                  t.settings.NabccActive ? ".txn" : ".txt");
    t.save.SaveFileName.Assign(name);
  } else if (t.save.SaveNameState == save_name_state::kStandard) {
    if (t.save.DefaultNameReason == default_name_reason::kCommandLineRefused) {
      SaveTimeWarning(t, msg::kCommandLineNameFallback);
    } else if (t.save.DefaultNameReason == default_name_reason::kNone) {
      // Probed rather than only opened, so a test of a missing file leaves
      // no empty file behind.
      const std::optional<std::string> value = EnvironmentName(t);
      if (value && !ProbeSaveName(t, *value)) SaveTimeWarning(t, msg::kEnvironmentNameFallback);
    }
    t.save.SaveFileName.Assign(StandardSaveName(t));
  }
  t.save.SaveFileName.Truncate(
      SaveNameCutLength(t.save.SaveFileName.view(), OutsideCharacterWidth(t.dos())));
}

}  // namespace teno
