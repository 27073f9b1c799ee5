// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/devices/beeper_factory.h"

#include <array>
#include <cstdio>
#include <utility>

#include "console/devices/alsa_beeper.h"
#include "console/log_beeper.h"
#include "console/silent_beeper.h"

namespace teno {
namespace {

enum class Kind { kAlsa, kLog, kNone, kUnknown };

struct Form {
  std::string_view word;
  Kind kind;
  bool takes_argument;  // after a ":"
};

constexpr std::array kForms{
    Form{"alsa", Kind::kAlsa, true},
    Form{"log", Kind::kLog, true},
    Form{"none", Kind::kNone, false},
};

constexpr std::string_view kDefaultDevice = "default";

struct Choice {
  Kind kind;
  std::string_view argument;
};

Choice Parse(std::string_view setting) {
  if (setting.empty()) return {Kind::kAlsa, ""};
  const size_t colon = setting.find(':');
  const bool has_argument = colon != std::string_view::npos;
  const std::string_view word = setting.substr(0, colon);
  for (const Form& form : kForms) {
    if (word == form.word && (form.takes_argument || !has_argument)) {
      return {form.kind, has_argument ? setting.substr(colon + 1) : ""};
    }
  }
  return {Kind::kUnknown, ""};
}

}  // namespace

std::unique_ptr<Beeper> MakeBeeper(std::string_view setting, std::string& warning,
                                   std::function<void()> about_to_block) {
  warning.clear();
  const Choice choice = Parse(setting);
  std::string note;     // said even when a beeper was had
  std::string problem;  // why the cues will be silent
  switch (choice.kind) {
    case Kind::kNone:
      return std::make_unique<SilentBeeper>(std::move(about_to_block));
    case Kind::kLog: {
      if (choice.argument.empty()) {
        problem = "TENO_BEEPER=log: names no file";
        break;
      }
      const std::string path(choice.argument);
      std::string error;
      if (auto log = LogBeeper::Open(path, error)) return log;
      problem = "cannot write the cue log \"" + path + "\": " + error;
      break;
    }
    case Kind::kUnknown:
      note = "TENO_BEEPER=\"" + std::string(setting) +
             "\" is none of alsa, alsa:DEVICE, log:FILE, none; using the default sound device";
      [[fallthrough]];
    case Kind::kAlsa: {
      const std::string device(choice.argument.empty() ? kDefaultDevice : choice.argument);
      std::string error;
      if (auto alsa = AlsaBeeper::Open(device, error, about_to_block)) {
#ifndef NDEBUG
        std::fprintf(stderr, "teno: %s\n", alsa->Description().c_str());
#endif
        if (!note.empty()) warning = "teno: " + note + ".";
        return alsa;
      }
      problem = error;
      break;
    }
  }
  warning = "teno: " + (note.empty() ? "" : note + "; ") + problem + "; the cues will be silent.";
  return std::make_unique<SilentBeeper>(std::move(about_to_block));
}

}  // namespace teno
