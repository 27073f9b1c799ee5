// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/child_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

extern char** environ;

namespace teno {
namespace {

constexpr int kPollIntervalMs = 10;  // between looks at the child and the request
// How long a group asked to end with SIGTERM has before SIGKILL.
constexpr int kGraceMs = 200;
constexpr char kShell[] = "/bin/sh";

int64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void SleepMs(int ms) {
  const timespec pause{ms / 1000, (ms % 1000) * 1000000L};
  // A signal cuts it short, which only makes the next look sooner.
  nanosleep(&pause, nullptr);
}

// The spawn settings: quiet stdio, a fresh process group, signals as new.
class SpawnSettings {
 public:
  SpawnSettings() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions_, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_init(&attributes_);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes_, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes_, &signals);
    posix_spawnattr_setpgroup(&attributes_, 0);
    posix_spawnattr_setflags(
        &attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  }
  ~SpawnSettings() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  // 0, or the errno of the failure.
  int Spawn(pid_t& child, const char* path, std::vector<char*>& argv) {
    return posix_spawn(&child, path, &actions_, &attributes_, argv.data(), environ);
  }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

std::vector<char*> ArgumentVector(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Whether the child has ended, leaving it unreaped: as a zombie it keeps its
// process group's id from being given to another process.
bool HasEnded(pid_t child) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == child;
}

void Reap(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

// Ends the child's whole group, politely first, and reaps the child.
void EndGroup(pid_t child) {
  kill(-child, SIGTERM);
  kill(-child, SIGCONT);  // a stopped group cannot act on SIGTERM
  const int64_t deadline = MonotonicMs() + kGraceMs;
  while (!HasEnded(child) && MonotonicMs() < deadline) SleepMs(kPollIntervalMs);
  kill(-child, SIGKILL);
  Reap(child);
}

}  // namespace

ProgramRun RunChildProgram(const std::string& path, const std::vector<std::string>& arguments,
                           int time_limit_ms, const std::function<bool()>& termination_requested) {
  std::vector<std::string> words{path};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = ArgumentVector(words);
  SpawnSettings settings;
  pid_t child = 0;
  int error = settings.Spawn(child, path.c_str(), argv);
  if (error == ENOEXEC) {
    words.insert(words.begin(), kShell);
    argv = ArgumentVector(words);
    error = settings.Spawn(child, kShell, argv);
  }
  if (error != 0) return ProgramRun::kNotStarted;

  const int64_t deadline = MonotonicMs() + time_limit_ms;
  for (;;) {
    int status = 0;
    const pid_t waited = waitpid(child, &status, WNOHANG | WUNTRACED);
    if (waited == child && !WIFSTOPPED(status)) return ProgramRun::kEnded;
    if (waited < 0 && errno != EINTR) return ProgramRun::kEnded;
    if (termination_requested && termination_requested()) {
      EndGroup(child);
      return ProgramRun::kTerminated;
    }
    // A child stopped by SIGTTIN or SIGTTOU waits for a terminal it will not get.
    if ((waited == child && WIFSTOPPED(status)) || MonotonicMs() >= deadline) {
      EndGroup(child);
      return ProgramRun::kTimedOut;
    }
    SleepMs(kPollIntervalMs);
  }
}

}  // namespace teno
