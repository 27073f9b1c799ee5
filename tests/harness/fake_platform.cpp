// SPDX-License-Identifier: LGPL-2.1-or-later
#include "harness/fake_platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace teno::testing {

namespace fs = std::filesystem;

// Keeps beeper calls raw until someone reads them, hands out scripted keys by their arrival times,
// and confines file changes to a temporary directory. The beeper's virtual clock ties sound and
// keys together: a recorded wait moves the time that decides which keys PollKey and
// TerminationWaiting can see. A run ends by exception, thrown from ReadKey when the script is
// empty or from Exit, and Guard turns either into a RunResult.
void RecordingBeeper::Record(BeeperCall call) {
  // The hook runs before the wait is stored, so NowMs read inside it still gives the time at which
  // the wait begins.
  if (call.kind == BeeperCall::Kind::kWait && on_wait) on_wait();
  calls_.push_back(call);
}

void RecordingBeeper::Play(std::span<const BeeperCall> calls) {
  // A watcher has to see the calls before each wait but not those after it, so they go in singly;
  // without one a bulk copy records the same.
  if (on_wait) {
    for (const BeeperCall& call : calls) Record(call);
  } else {
    calls_.insert(calls_.end(), calls.begin(), calls.end());
  }
}

void RecordingBeeper::Catch() const {
  for (; caught_ < calls_.size(); ++caught_) {
    const BeeperCall& call = calls_[caught_];
    switch (call.kind) {
      case BeeperCall::Kind::kMark:
        events_.push_back({BeepEvent::Kind::kMark, call.value, now_ms_});
        break;
      case BeeperCall::Kind::kStartTone:
        events_.push_back({BeepEvent::Kind::kStart, call.value, now_ms_});
        break;
      case BeeperCall::Kind::kStopTone:
        events_.push_back({BeepEvent::Kind::kStop, 0, now_ms_});
        break;
      case BeeperCall::Kind::kWait:
        events_.push_back({BeepEvent::Kind::kWait, call.value, now_ms_});
        // The event above keeps the start of the wait: Wait(20) at 0 is logged at 0 and the next
        // call at 20. A zero or negative wait is logged but never moves the clock.
        if (call.value > 0) now_ms_ += call.value;
        break;
      case BeeperCall::Kind::kDrain:
        events_.push_back({BeepEvent::Kind::kDrain, 0, now_ms_});
        break;
    }
  }
}

const std::vector<BeepEvent>& RecordingBeeper::Events() const {
  Catch();
  return events_;
}

int64_t RecordingBeeper::NowMs() const {
  Catch();
  return now_ms_;
}

void RecordingBeeper::Clear() {
  Catch();  // the clock goes on
  calls_.clear();
  // Must go back to 0 together with `calls_`, or Catch would skip the calls recorded next.
  caught_ = 0;
  events_.clear();
}

std::string RecordingBeeper::CueLog() const {
  std::string log;
  for (const BeepEvent& event : Events()) {
    if (event.kind != BeepEvent::Kind::kMark) continue;
    char id[16];
    std::snprintf(id, sizeof id, "T%02d", event.value);
    if (!log.empty()) log += ' ';
    log += id;
  }
  return log;
}

void FakeKeyboard::Push(std::string_view keys, int64_t arrives_at_ms) {
  // Without the cast a byte such as 0xB6 would become a negative code where char is signed.
  for (char c : keys) PushKey(static_cast<unsigned char>(c), arrives_at_ms);
}

void FakeKeyboard::PushKey(int code, int64_t arrives_at_ms) {
  if (next_ == keys_.size()) {
    keys_.clear();
    next_ = 0;
  }
  keys_.push_back({code, arrives_at_ms});
}

int FakeKeyboard::Take() {
  const int code = keys_[next_++].code;
  // Remembered for good, so TerminationWaiting stays true after the key itself has been taken.
  if (code == key::kTerminate) terminated_ = true;
  return code;
}

int FakeKeyboard::ReadKey() {
  if (next_ == keys_.size()) throw KeysExhausted{};
  return Take();
}

int FakeKeyboard::PollKey() {
  // Only the front key is looked at: one that has already arrived still waits behind one that has
  // not.
  if (next_ == keys_.size() || keys_[next_].arrives_at_ms > clock_.NowMs()) return key::kNone;
  return Take();
}

bool FakeKeyboard::TerminationWaiting() const {
  if (terminated_) return true;
  return next_ < keys_.size() && keys_[next_].code == key::kTerminate &&
         keys_[next_].arrives_at_ms <= clock_.NowMs();
}

namespace {

std::string MakeTemporaryDirectory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/teno-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so `pattern` holds the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
  // Links are resolved here because MayChange compares resolved paths with `directory` as text.
  return fs::canonical(pattern).string();
}

}  // namespace

FakeSystem::FakeSystem()
    : directory(MakeTemporaryDirectory()), previous_directory_(fs::current_path()) {
  fs::current_path(directory);
}

FakeSystem::~FakeSystem() {
  std::error_code error;
  // Step out before the directory is deleted. Errors here and below go into `error` instead of
  // being thrown from a destructor.
  fs::current_path(previous_directory_, error);
  // A test may have taken away write permission; removal needs it back.
  for (fs::recursive_directory_iterator entry(directory, error), end; !error && entry != end;
       entry.increment(error)) {
    // is_directory follows links, so without the second test a link to a folder would change the
    // permissions of its target.
    if (entry->is_directory(error) && !entry->is_symlink(error)) {
      fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
  }
  fs::remove_all(directory, error);
}

bool FakeSystem::MayChange(const std::string& path) const {
  // An empty name opens nothing anywhere.
  if (path.empty()) return true;
  // Lexically, then through the links of the folders that exist.
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error).lexically_normal();
  if (error) return false;
  const fs::path resolved = fs::weakly_canonical(absolute, error);
  const std::string checked = error ? absolute.string() : resolved.string();
  if (checked == "/dev/null" || checked == "/dev/full") return true;
  // The slash keeps a sibling such as "<dir>-outside" from passing as inside; the directory itself
  // is refused as well.
  const std::string inside = directory + "/";
  // Both forms must lie inside: the resolved one catches a link that leads out, the lexical one a
  // name that is written as outside.
  return checked.starts_with(inside) && absolute.string().starts_with(inside);
}

std::optional<std::string> FakeSystem::GetEnvironment(const std::string& name) const {
  const auto found = environment.find(name);
  if (found == environment.end()) return std::nullopt;
  return found->second;
}

std::string FakeSystem::PathOf(std::string_view name) const {
  return directory + "/" + std::string(name);
}

void FakeSystem::WriteFile(std::string_view name, std::string_view bytes) const {
  const fs::path path = PathOf(name);
  fs::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

std::optional<std::string> FakeSystem::ReadFile(std::string_view name) const {
  const fs::path path = PathOf(name);
  std::error_code error;
  // A folder of that name gives nullopt too, as does anything else that is not a regular file.
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void FakePlatform::Exit(int code, bool keep_text) { throw ExitRequest{code, keep_text}; }

// Any other exception passes through to the test. When `body` simply returns, both flags stay
// false.
RunResult TenoRun::Guard(void (*body)(void*), void* context) {
  RunResult result;
  try {
    body(context);
  } catch (const ExitRequest& exit) {
    result.exited = true;
    result.exit_code = exit.code;
    result.keep_text = exit.keep_text;
  } catch (const KeysExhausted&) {
    result.keys_exhausted = true;
  }
  return result;
}

}  // namespace teno::testing
