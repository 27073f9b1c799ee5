// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/devices/beeper_factory.h"

#include <array>
#include <cstdio>
#include <utility>

#include "console/devices/alsa_beeper.h"
#include "console/devices/opening_beeper.h"
#include "console/devices/pulse_beeper.h"
#include "console/log_beeper.h"
#include "console/silent_beeper.h"

namespace teno {
namespace {

// Turns a sound setting into a beeper. Parse splits the text into a Kind and an argument, and
// MakeBeeper opens the matching device or ends with a SilentBeeper and a warning. StartBeeper
// parses first only to choose the moment: it calls MakeBeeper at once, or wraps the call in a
// closure for an OpeningBeeper, and that closure parses the setting again when it runs.
enum class Kind { kAutomatic, kAlsa, kPulse, kLog, kNone, kUnknown };

struct Form {
  std::string_view word;
  Kind kind;
  // When false, a colon makes the word unknown: "none:x" matches no form.
  bool takes_argument;  // after a ":"
};

constexpr std::array kForms{
    Form{"alsa", Kind::kAlsa, true},
    Form{"pulse", Kind::kPulse, true},
    Form{"log", Kind::kLog, true},
    Form{"none", Kind::kNone, false},
};

constexpr std::string_view kDefaultDevice = "default";

// `argument` points into the parsed setting, so a Choice must not outlive that text.
struct Choice {
  Kind kind;
  std::string_view argument;
};

Choice Parse(std::string_view setting) {
  if (setting.empty()) return {Kind::kAutomatic, ""};
  // Only the first colon splits, so "alsa:plughw:1" gives "alsa" and "plughw:1". Without a colon,
  // npos makes substr take the whole setting as the word.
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

bool ChoosesBySound(Kind kind) { return kind == Kind::kAutomatic || kind == Kind::kUnknown; }

// Passes a null device through as a null Beeper, so callers can test the result directly.
template <typename Device>
std::unique_ptr<Beeper> Opened(std::unique_ptr<Device> device) {
#ifndef NDEBUG
  if (device != nullptr) std::fprintf(stderr, "teno: %s\n", device->Description().c_str());
#endif
  return device;
}

}  // namespace

std::unique_ptr<Beeper> MakeBeeper(std::string_view setting, std::string& warning,
                                   std::function<void()> about_to_block,
                                   const SoundContext& context) {
  warning.clear();
  const Choice choice = Parse(setting);
  std::string note;     // said even when a beeper was had
  std::string problem;  // why the cues will be silent
  switch (choice.kind) {
    case Kind::kNone:
      return std::make_unique<SilentBeeper>(std::move(about_to_block));
    case Kind::kLog: {
      // Both "log" and "log:" arrive here with an empty argument.
      if (choice.argument.empty()) {
        problem = std::string(context.named_as) + "log: names no file";
        break;
      }
      const std::string path(choice.argument);
      std::string error;
      if (auto log = LogBeeper::Open(path, error)) return log;
      problem = "cannot write the cue log \"" + path + "\": " + error;
      break;
    }
    case Kind::kPulse: {
      std::string error;
      // `about_to_block` is copied, not moved: if opening fails, the silent beeper at the end
      // still needs it.
      if (auto pulse =
              Opened(PulseBeeper::Open(std::string(choice.argument), error, about_to_block))) {
        return pulse;
      }
      problem = error;
      break;
    }
    case Kind::kUnknown:
      note = std::string(context.named_as) + "\"" + std::string(setting) +
             "\" is none of alsa, alsa:DEVICE, pulse, pulse:SINK, log:FILE, none; using the "
             "sound server or the default sound device";
      [[fallthrough]];
    case Kind::kAutomatic:
    case Kind::kAlsa: {
      // Stands as the reason when neither probe finds anything; a failed try at the sound server
      // can replace it.
      std::string error = "no sound server or sound card was found";
      const bool by_sound = ChoosesBySound(choice.kind);
      const std::optional<SoundPresence>& known = context.presence;
      // A sound server where one answers: it can take back queued silence
      // and keeps the stream through a late write. Else the device itself.
      if (by_sound && (known ? known->server_may_answer : SoundServerMayAnswer())) {
        if (auto pulse = Opened(PulseBeeper::Open("", error, about_to_block))) {
          if (!note.empty()) warning = "teno: " + note + ".";
          return pulse;
        }
      }
      // A plain "alsa" or "alsa:DEVICE" skips both probes and goes straight to opening the device.
      if (by_sound && !(known ? known->card_may_open : SoundCardMayOpen())) {
        problem = error;
        break;
      }
      const std::string device(choice.argument.empty() ? kDefaultDevice : choice.argument);
      if (auto alsa = Opened(AlsaBeeper::Open(device, error, about_to_block))) {
        if (!note.empty()) warning = "teno: " + note + ".";
        return alsa;
      }
      problem = error;
      break;
    }
  }
  // With TENO_BEEPER=foo and no sound found, the note comes first, then "; ", the problem, and the
  // silent ending. Each path that gets here has set `problem`.
  warning = "teno: " + (note.empty() ? "" : note + "; ") + problem + "; the cues will be silent.";
  return std::make_unique<SilentBeeper>(std::move(about_to_block));
}

std::unique_ptr<Beeper> StartBeeper(std::string_view setting,
                                    std::function<void(const std::string&)> warn,
                                    std::function<void()> about_to_block,
                                    const SoundContext& context) {
  const Kind kind = Parse(setting).kind;
  if (kind == Kind::kNone || kind == Kind::kLog) {
    std::string warning;
    auto beeper = MakeBeeper(setting, warning, std::move(about_to_block), context);
    if (!warning.empty() && warn) warn(warning);
    return beeper;
  }
  // The closure may run after the caller's text is gone, so it owns strings in place of the views.
  // It also copies `about_to_block`, which is moved from just below.
  auto open = [setting = std::string(setting), named_as = std::string(context.named_as),
               presence = context.presence, about_to_block](std::string& warning) {
    return MakeBeeper(setting, warning, about_to_block, {named_as, presence});
  };
  return std::make_unique<OpeningBeeper>(std::move(open), std::move(about_to_block),
                                         std::move(warn));
}

}  // namespace teno
