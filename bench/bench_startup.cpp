// SPDX-License-Identifier: LGPL-2.1-or-later
// From exec to the ready screen: teno (and, for scale, `vim -u NONE`) on a
// pseudo-terminal of 80 x 25, timed until the program's first screen has
// arrived, then killed. HOME and the XDG folders point into a temporary
// folder, so no one's own files are read. teno starts silent, with the
// default sound choice on this machine, and with the default choice beside
// a sound server of the bench's own (PulseAudio on a null sink, found where
// a desktop session keeps it: $XDG_RUNTIME_DIR/pulse/native).
//
// The four starts take turns, round after round, so a change in the
// machine's load falls on all of them alike; each row's median (ms) and its
// ratio to vim's are the counters, beside the load average at the end.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Program {
  std::vector<std::string> argv;
  std::vector<std::string> environment;  // NAME=value, added to a bare environment
  std::string_view ready;                // text that only the finished first screen holds
};

double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A folder of the bench's own, removed when the bench ends.
struct TemporaryFolder {
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "teno-startup-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

const fs::path& BenchFolder() {
  static const TemporaryFolder folder;
  return folder.path;
}

fs::path BuildFolder() {
  char path[PATH_MAX] = {};
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? fs::path(std::string(path, length)).parent_path() : fs::path(".");
}

// Seconds from the fork to the ready text, or a negative number when it did
// not come within two seconds.
double TimeToReady(const Program& program) {
  std::vector<std::string> environment = {"TERM=xterm-256color",
                                          "LANG=C.UTF-8",
                                          "HOME=" + BenchFolder().string(),
                                          "XDG_CONFIG_HOME=" + (BenchFolder() / "config").string(),
                                          "XDG_STATE_HOME=" + (BenchFolder() / "state").string(),
                                          "PATH=/usr/bin:/bin"};
  environment.insert(environment.end(), program.environment.begin(), program.environment.end());
  std::vector<char*> argv;
  for (const std::string& word : program.argv) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);

  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int primary = -1;
  const double start = MonotonicSeconds();
  const pid_t child = forkpty(&primary, nullptr, nullptr, &size);
  if (child < 0) return -1;
  if (child == 0) {
    if (chdir(BenchFolder().c_str()) != 0) _exit(127);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  std::string seen;
  double seconds = -1;
  for (;;) {
    pollfd wait{primary, POLLIN, 0};
    if (poll(&wait, 1, 2000) <= 0) break;
    char bytes[4096];
    const ssize_t count = read(primary, bytes, sizeof bytes);
    if (count <= 0) break;
    seen.append(bytes, static_cast<size_t>(count));
    if (seen.find(program.ready) != std::string::npos) {
      seconds = MonotonicSeconds() - start;
      break;
    }
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(primary);
  return seconds;
}

// The mode line's head: curses sends the rows of the first screen top to
// bottom, so it arrives last. As the terminal receives it: UTF-8, whatever
// the program's own literals are.
const std::string_view kTenoReady(reinterpret_cast<const char*>(u8"現在モード"));

// A PulseAudio of the bench's own with a null sink, its runtime folder and
// home in the bench's folder, ended when the bench ends.
class SoundServer {
 public:
  SoundServer() : runtime_(BenchFolder() / "server" / "runtime") {
    const fs::path home = BenchFolder() / "server" / "home";
    std::error_code ignored;
    fs::create_directories(runtime_, ignored);
    fs::create_directories(home, ignored);
    chmod(runtime_.c_str(), 0700);
    pid_ = fork();
    if (pid_ == 0) {
      setenv("HOME", home.c_str(), 1);
      setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
      unsetenv("PULSE_SERVER");
      const int quiet = open("/dev/null", O_WRONLY);
      if (quiet >= 0) dup2(quiet, STDERR_FILENO);
      execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
             "--use-pid-file=no", "--load=module-native-protocol-unix auth-anonymous=1",
             "--load=module-null-sink sink_name=teno_null rate=48000 channels=1",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int tries = 0; tries < 200 && !Answers(); ++tries) usleep(25'000);
  }
  ~SoundServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  // The server takes connections on its socket.
  bool Answers() const {
    if (pid_ <= 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = (runtime_ / "pulse" / "native").string();
    if (socket_path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool answered =
        fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) close(fd);
    return answered;
  }
  const fs::path& RuntimeFolder() const { return runtime_; }

 private:
  fs::path runtime_;
  pid_t pid_ = -1;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double LoadAverage() {
  double load = -1;
  if (FILE* file = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(file, "%lf", &load) != 1) load = -1;
    std::fclose(file);
  }
  return load;
}

struct Row {
  std::string name;
  Program program;
  std::vector<double> seconds;
};

void BM_StartSideBySide(benchmark::State& state) {
  if (access("/usr/bin/vim", X_OK) != 0) {
    state.SkipWithError("vim is not installed");
    return;
  }
  static const SoundServer server;
  if (!server.Answers()) {
    state.SkipWithError("no sound server: pulseaudio did not start");
    return;
  }
  const std::string teno = (BuildFolder() / "teno").string();
  std::vector<Row> rows = {
      {"silent", {{teno}, {"TENO_BEEPER=none"}, kTenoReady}, {}},
      {"sound", {{teno}, {}, kTenoReady}, {}},
      {"server", {{teno}, {"XDG_RUNTIME_DIR=" + server.RuntimeFolder().string()}, kTenoReady}, {}},
      {"vim", {{"/usr/bin/vim", "-u", "NONE", "-i", "NONE"}, {}, "Vi IMproved"}, {}},
  };
  size_t first = 0;
  for (auto _ : state) {
    double round = 0;
    for (size_t turn = 0; turn < rows.size(); ++turn) {
      Row& row = rows[(first + turn) % rows.size()];
      const double seconds = TimeToReady(row.program);
      if (seconds < 0) {
        state.SkipWithError(("no ready screen from " + row.name).c_str());
        return;
      }
      row.seconds.push_back(seconds);
      round += seconds;
    }
    first = (first + 1) % rows.size();
    state.SetIterationTime(round);
  }
  const double vim = Median(rows.back().seconds);
  for (const Row& row : rows) {
    state.counters[row.name + "_ms"] = Median(row.seconds) * 1e3;
    if (&row != &rows.back()) state.counters[row.name + "_x_vim"] = Median(row.seconds) / vim;
  }
  state.counters["load"] = LoadAverage();
}
BENCHMARK(BM_StartSideBySide)->UseManualTime()->Iterations(101)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
