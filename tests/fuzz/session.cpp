// SPDX-License-Identifier: LGPL-2.1-or-later
#include "fuzz/session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "console/keyboard.h"
#include "console/shift_jis.h"
#include "core/state.h"
#include "feedback/tone_cues.h"
#include "harness/fake_platform.h"
#include "shell/startup.h"

namespace teno::fuzz {
namespace {

namespace fs = std::filesystem;
using testing::BeepEvent;
using testing::ExitRequest;
using testing::FakeSystem;
using testing::RecordingBeeper;

constexpr int kNoticeRow = 2;
constexpr int kFirstTextRow = 3;
constexpr int kLastTextRow = 23;
constexpr int kModeRow = 25;
constexpr size_t kModeLinePrefix = 14;  // bytes of "  現在モード ＝"

struct Fault {
  std::string what;
};
struct KeysDone {};

// What the alarm prints when a run hangs.
const Scenario* g_hanging_setup = nullptr;
const std::vector<int>* g_hanging_keys = nullptr;

void OnHang(int) {
  std::fputs("fuzz: no key was asked for in a long time: the run hangs. The run so far:\n", stderr);
  if (g_hanging_setup != nullptr && g_hanging_keys != nullptr) {
    Scenario run = *g_hanging_setup;
    run.keys = *g_hanging_keys;
    std::fputs(FormatScenario(run).c_str(), stderr);
  }
  _exit(1);
}

std::string WithCrLf(std::string_view text) {
  std::string bytes;
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

// The bytes of a regular file (symbolic links followed), or nullopt.
std::optional<std::string> RegularFileBytes(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::string Hex(int byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", byte & 0xFF);
  return text;
}

// Holds the run to its promises; every check that fails throws a Fault.
class Checker {
 public:
  explicit Checker(RecordingBeeper& beeper) : beeper_(beeper) {}
  void Attach(const Teno& teno) { teno_ = &teno; }

  // The program asks for a key: everything the last one did is done. A key
  // cut short by a termination request may end without its cue.
  void BeforeKey(const Pc98Screen& screen, bool termination_waiting) {
    if (terminated_) Fail("a termination request did not end the run");
    std::vector<int> cues;
    for (const BeepEvent& event : beeper_.Events()) {
      if (event.kind == BeepEvent::Kind::kMark) cues.push_back(event.value);
    }
    beeper_.Clear();
    if (keys_read_ > 0 && cues.empty() && !termination_waiting)
      Fail("the key " + FormatKeys({last_key_}) + " gave no cue");
    // What the terminal sent that no key means is refused in every state
    // but a question or a view that any key answers.
    if (last_key_ == key::kUnusable && !answered_prompt_ && !termination_waiting &&
        !Heard(cues, Cue::kErrorBuzz)) {
      Fail("an unusable key gave no error buzz");
    }
    prompted_ = Heard(cues, Cue::kQuitQuestion) || Heard(cues, Cue::kCommandList);
    CheckPad();
    CheckNothingTaken(cues);
    CheckScreen(screen);
    CheckNameEntry();
    if (failed_pad_ && teno_->text.view() != *failed_pad_) Fail("a failed save changed the pad");
    failed_pad_.reset();
    if (saved_ && !teno_->text.empty()) Fail("a good save left text in the pad");
    saved_ = false;
  }

  void AfterKey(int key) {
    ++keys_read_;
    last_key_ = key;
    answered_prompt_ = prompted_;
    if (key == key::kTerminate) terminated_ = true;
  }

  // A termination request taken during a wait.
  void Terminated() { terminated_ = true; }

  // Every save writes exactly the pad, with a final line end.
  // The default save: Shift-JIS as the pad holds it, each LF as CR LF.
  void BeforeAppend(std::string_view bytes) const {
    std::string pad(teno_->text.view());
    if (!pad.empty() && pad.back() != '\n') pad += '\n';
    if (bytes != WithCrLf(pad)) Fail("a save wrote something other than the pad");
  }

  void AfterAppend(bool ok) {
    if (ok) {
      saved_ = true;
      saved_since_entry_ = true;
      failed_pad_.reset();
    } else {
      failed_pad_ = std::string(teno_->text.view());
    }
  }

  void AtExit() const {
    if (terminated_ && !teno_->text.empty()) {
      Fail("a termination request lost " + std::to_string(teno_->text.size()) +
           " bytes of the pad");
    }
  }

  [[noreturn]] static void Fail(std::string what) { throw Fault{std::move(what)}; }

 private:
  void CheckPad() const {
    const TextBuffer& text = teno_->text;
    if (text.c_str()[text.size()] != '\0') Fail("the pad is not NUL-terminated");
    const std::string_view bytes = text.view();
    for (size_t i = 0; i < bytes.size(); ++i) {
      const unsigned char byte = static_cast<unsigned char>(bytes[i]);
      if ((byte < 0x20 && byte != '\n') || byte == 0x7F) {
        Fail("control byte " + Hex(byte) + " in the pad at " + std::to_string(i));
      }
    }
    // Taken in pairs from each line's start, as the backspace takes them, no
    // line ends in the first half of a double-byte character.
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (!IsShiftJisLeadByte(static_cast<unsigned char>(bytes[i]))) continue;
      if (i + 1 == bytes.size() || bytes[i + 1] == '\n') {
        Fail("half a double-byte character ends a line of the pad at " + std::to_string(i));
      }
      ++i;
    }
    if (teno_->search.SearchOpen) return;
    const size_t line_end = bytes.rfind('\n');
    const size_t line =
        line_end == std::string_view::npos ? bytes.size() : bytes.size() - line_end - 1;
    if (static_cast<size_t>(teno_->ColumnCount) != line) {
      Fail("ColumnCount is " + std::to_string(teno_->ColumnCount) + " but the line holds " +
           std::to_string(line) + " bytes");
    }
  }

  static bool Heard(const std::vector<int>& cues, Cue cue) {
    return std::find(cues.begin(), cues.end(), static_cast<int>(cue)) != cues.end();
  }

  // Text leaves the pad only through a command that says so with its cue.
  void CheckNothingTaken(const std::vector<int>& cues) {
    const std::string_view pad = teno_->text.view();
    const bool kept = pad.substr(0, pad_before_.size()) == pad_before_;
    const bool in_entry = in_entry_ || teno_->name.NameEntryActive != 0;
    if (!kept && !in_entry && !saved_) {
      const bool announced = std::any_of(std::begin(kTakingCues), std::end(kTakingCues),
                                         [&](Cue cue) { return Heard(cues, cue); });
      if (!announced) {
        std::string heard;
        for (int cue : cues) heard += " T" + std::to_string(cue);
        Fail("the key " + FormatKeys({last_key_}) + " took text out of the pad with the cues" +
             heard);
      }
    }
    pad_before_ = std::string(pad);
  }
  static constexpr Cue kTakingCues[] = {
      Cue::kBackspace,   Cue::kPhraseDeleted, Cue::kLineDeleted, Cue::kTwoLinesDeleted,
      Cue::kTextCleared, Cue::kLinesJoined,   Cue::kSaved};

  // The title and the mode line stay where they are, the cursor in the
  // text area.
  void CheckScreen(const Pc98Screen& screen) {
    const std::string title = screen.RowBytes(1);
    const std::string mode = screen.RowBytes(kModeRow).substr(0, kModeLinePrefix);
    if (keys_read_ == 0) {
      title_ = title;
      mode_prefix_ = mode;
    }
    if (title != title_) {
      // A view of its own (the command list) takes the screen until a key.
      if (in_view_) Fail("row 1 no longer holds the title: \"" + title + "\"");
      in_view_ = true;
      return;
    }
    in_view_ = false;
    if (mode != mode_prefix_) Fail("row 25 no longer holds the mode line");
    const int row = screen.CursorRow();
    // The search entry is typed on the notice row.
    if (teno_->search.SearchOpen && row == kNoticeRow) return;
    if (row < kFirstTextRow || row > kLastTextRow) {
      Fail("the cursor stands on row " + std::to_string(row) + " at a key");
    }
  }

  // A name entry takes out of the pad exactly what it put in.
  void CheckNameEntry() {
    const bool active = teno_->name.NameEntryActive != 0;
    if (active && !in_entry_) {
      entry_pad_ = std::string(teno_->text.view());
      saved_since_entry_ = false;
    }
    if (!active && in_entry_ && !saved_since_entry_ && teno_->text.view() != entry_pad_) {
      Fail("the name entry left the pad changed");
    }
    in_entry_ = active;
  }

  RecordingBeeper& beeper_;
  const Teno* teno_ = nullptr;
  size_t keys_read_ = 0;
  int last_key_ = 0;
  bool prompted_ = false;         // the last key asked for any key
  bool answered_prompt_ = false;  // the last key was that answer
  bool terminated_ = false;
  bool saved_ = false;
  std::optional<std::string> failed_pad_;
  std::string title_;
  std::string mode_prefix_;
  bool in_view_ = false;
  bool in_entry_ = false;
  bool saved_since_entry_ = false;
  std::string entry_pad_;
  std::string pad_before_;
};

// Real files, with every append checked against the pad and the file.
class CheckedSystem : public FakeSystem {
 public:
  explicit CheckedSystem(Checker& checker) : checker_(checker) {}

  AppendResult AppendBytes(const std::string& path, std::string_view bytes) override {
    checker_.BeforeAppend(bytes);
    const std::optional<std::string> before = RegularFileBytes(path);
    const AppendResult result = FakeSystem::AppendBytes(path, bytes);
    const std::optional<std::string> after = RegularFileBytes(path);
    if (!result.ok && before != after) Checker::Fail("a failed save changed " + path);
    if (result.ok && after && *after != before.value_or("") + std::string(bytes)) {
      Checker::Fail("a save wrote other bytes than the pad's to " + path);
    }
    checker_.AfterAppend(result.ok);
    return result;
  }

 private:
  Checker& checker_;
};

class CheckedKeyboard : public Keyboard {
 public:
  CheckedKeyboard(KeySource& source, Checker& checker, const Pc98Screen& screen)
      : source_(source), checker_(checker), screen_(screen) {}

  int ReadKey() override {
    checker_.BeforeKey(screen_, TerminationWaiting());
    const std::optional<int> code = source_.Next();
    if (!code) throw KeysDone{};
    alarm(kHangSeconds);
    keys.push_back(*code);
    // A key meant for a wait that none took is read as any key.
    const int plain = WithoutWait(*code);
    checker_.AfterKey(plain);
    if (plain == key::kTerminate) terminated_ = true;
    return plain;
  }
  // The read-aloud, the cue preview: only a key meant for a wait comes.
  int PollKey() override {
    const std::optional<int> code = source_.Peek();
    if (!code || !IsDuringWait(*code)) return key::kNone;
    source_.Next();
    keys.push_back(*code);
    const int plain = WithoutWait(*code);
    if (plain == key::kTerminate) {
      terminated_ = true;
      checker_.Terminated();
    }
    return plain;
  }
  // A termination request is there once it has been read, or while it is
  // the next key: then a child program or a long read is cut short.
  bool TerminationWaiting() {
    const std::optional<int> code = source_.Peek();
    return terminated_ || (code && WithoutWait(*code) == key::kTerminate);
  }

  std::vector<int> keys;

 private:
  bool terminated_ = false;
  KeySource& source_;
  Checker& checker_;
  const Pc98Screen& screen_;
};

class CheckedPlatform : public Platform {
 public:
  explicit CheckedPlatform(KeySource& source)
      : checker(beeper), system(checker), keyboard(source, checker, screen) {
    system.SetTerminationCheck([this] { return keyboard.TerminationWaiting(); });
  }
  Pc98Screen& Screen() override { return screen; }
  Beeper& Tones() override { return beeper; }
  Keyboard& Keys() override { return keyboard; }
  System& Dos() override { return system; }
  [[noreturn]] void Exit(int code, bool keep_text) override { throw ExitRequest{code, keep_text}; }

  Pc98Screen screen;
  RecordingBeeper beeper;
  Checker checker;
  CheckedSystem system;
  CheckedKeyboard keyboard;
};

std::string Expanded(std::string value, const std::string& directory) {
  for (size_t at = value.find("$DIR"); at != std::string::npos; at = value.find("$DIR", at)) {
    value.replace(at, 4, directory);
    at += directory.size();
  }
  return value;
}

void Prepare(const Scenario& setup, FakeSystem& system) {
  system.environment["TMPDIR"] = system.directory + "/tmp";
  fs::create_directory(system.environment["TMPDIR"]);
  for (const std::string& setting : setup.environment) {
    const size_t equals = setting.find('=');
    system.environment[setting.substr(0, equals)] =
        Expanded(setting.substr(equals + 1), system.directory);
  }
  for (const Placed& placed : setup.placed) {
    const std::string path = system.PathOf(placed.name);
    std::error_code error;
    fs::remove_all(path, error);  // a later line wins
    fs::create_directories(fs::path(path).parent_path(), error);
    switch (placed.kind) {
      case Placed::Kind::kFile:
        system.WriteFile(placed.name, placed.bytes);
        break;
      case Placed::Kind::kFifo:
        mkfifo(path.c_str(), 0600);
        break;
      case Placed::Kind::kDirectory:
        fs::create_directories(path, error);
        break;
      case Placed::Kind::kProgram:
        system.WriteFile(placed.name, placed.bytes);
        fs::permissions(path, fs::perms::owner_all, error);
        break;
    }
  }
  if (setup.working_directory_gone) {
    const std::string gone = system.PathOf("gone");
    mkdir(gone.c_str(), 0700);
    if (chdir(gone.c_str()) == 0) rmdir(gone.c_str());
  }
}

}  // namespace

std::optional<int> ListedKeys::Peek() {
  if (next_ == keys_.size()) return std::nullopt;
  return keys_[next_];
}

std::optional<int> ListedKeys::Next() {
  if (next_ == keys_.size()) return std::nullopt;
  return keys_[next_++];
}

Outcome RunScenario(const Scenario& setup, KeySource& keys) {
  CheckedPlatform platform(keys);
  g_hanging_setup = &setup;
  g_hanging_keys = &platform.keyboard.keys;
  std::signal(SIGALRM, OnHang);
  alarm(kHangSeconds);
  Prepare(setup, platform.system);
  Teno teno(platform);
  platform.checker.Attach(teno);
  teno.Arguments = setup.words;
  Outcome outcome;
  try {
    try {
      RunTeno(teno);
    } catch (const ExitRequest&) {
      platform.checker.AtExit();
    } catch (const KeysDone&) {
    }
  } catch (const Fault& fault) {
    outcome.fault = fault.what;
  }
  alarm(0);
  g_hanging_setup = nullptr;
  g_hanging_keys = nullptr;
  outcome.keys = std::move(platform.keyboard.keys);
  outcome.pad = std::string(teno.text.view());
  for (int row = 1; row <= Pc98Screen::kRows; ++row) {
    outcome.screen += platform.screen.RowText(row) + "\n";
  }
  return outcome;
}

}  // namespace teno::fuzz
