// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/devices/brlapi_display.h"

#include <brlapi.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace teno {
namespace {

constexpr const char* kLibrary = "libbrlapi.so.0.8";
// ms the start waits for an answer: a server on this machine answers in
// well under one; a slower one is taken up once it has answered.
constexpr int kConnectWaitMs = 30;
constexpr int kProbeWaitMs = 1;
constexpr int kLinuxConsoleMajor = 4;  // /dev/tty1 ... /dev/tty63

// The few calls of libbrlapi the display makes, found when it is loaded.
struct Brlapi {
  decltype(&brlapi_getHandleSize) getHandleSize;
  decltype(&brlapi__openConnection) openConnection;
  decltype(&brlapi__closeConnection) closeConnection;
  decltype(&brlapi__setExceptionHandler) setExceptionHandler;
  decltype(&brlapi__enterTtyModeWithPath) enterTtyModeWithPath;
  decltype(&brlapi__getDisplaySize) getDisplaySize;
  decltype(&brlapi__writeDots) writeDots;
  decltype(&brlapi__readKey) readKey;
  decltype(&brlapi__ignoreKeys) ignoreKeys;
  decltype(&brlapi__acceptKeys) acceptKeys;
};

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// The library stays loaded for the run: it is never unloaded under a
// connection that may still be closing.
std::optional<Brlapi> LoadBrlapi() {
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  Brlapi api{};
  if (!Find(library, "brlapi_getHandleSize", api.getHandleSize) ||
      !Find(library, "brlapi__openConnection", api.openConnection) ||
      !Find(library, "brlapi__closeConnection", api.closeConnection) ||
      !Find(library, "brlapi__setExceptionHandler", api.setExceptionHandler) ||
      !Find(library, "brlapi__enterTtyModeWithPath", api.enterTtyModeWithPath) ||
      !Find(library, "brlapi__getDisplaySize", api.getDisplaySize) ||
      !Find(library, "brlapi__writeDots", api.writeDots) ||
      !Find(library, "brlapi__readKey", api.readKey) ||
      !Find(library, "brlapi__ignoreKeys", api.ignoreKeys) ||
      !Find(library, "brlapi__acceptKeys", api.acceptKeys)) {
    return std::nullopt;
  }
  return api;
}

// Whether the server the library looks for by default may be there: its
// local socket, else something on its port of this machine. No server is
// the ordinary case, and finding so here costs microseconds where loading
// the library and asking it would cost milliseconds.
bool DefaultServerMayAnswer() {
  struct stat socket_file;
  if (stat(BRLAPI_SOCKETPATH "/0", &socket_file) == 0 && S_ISSOCK(socket_file.st_mode)) return true;
  const int probe = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (probe < 0) return true;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(BRLAPI_SOCKETPORTNUM);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int error = 0;
  if (connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    error = errno;
  }
  // Some network stacks tell a refusal on this machine only a moment later.
  pollfd answer{probe, POLLOUT, 0};
  if (error == EINPROGRESS && poll(&answer, 1, kProbeWaitMs) == 1) {
    socklen_t size = sizeof error;
    getsockopt(probe, SOL_SOCKET, SO_ERROR, &error, &size);
  }
  close(probe);
  return error != ECONNREFUSED;
}

// Set by the library's exception handler, which would otherwise abort the
// program: the server refused something, and the display is given up.
std::atomic<bool> g_server_refused{false};

void BRLAPI_STDCALL OnServerException(brlapi_handle_t*, int, brlapi_packetType_t, const void*,
                                      size_t) {
  g_server_refused = true;
}

// Where this terminal stands in the tree of ttys, as brltty's clients tell
// it: the library puts WINDOWPATH or XDG_VTNR in front; an X terminal adds
// its window, a Linux console its VT. Empty: the root, the default path.
std::vector<int> TtyPath(const System& system) {
  std::vector<int> path;
  const auto number = [](const std::string& text) -> std::optional<int> {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0' || value < 0 || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
  };
  if (const auto window = system.GetEnvironment("WINDOWID")) {
    if (const auto id = number(*window)) path.push_back(*id);
    return path;
  }
  if (system.GetEnvironment("WINDOWPATH") || system.GetEnvironment("XDG_VTNR")) return path;
  struct stat terminal;
  if (fstat(STDIN_FILENO, &terminal) == 0 && S_ISCHR(terminal.st_mode) &&
      major(terminal.st_rdev) == kLinuxConsoleMajor && minor(terminal.st_rdev) > 0) {
    path.push_back(static_cast<int>(minor(terminal.st_rdev)));
  }
  return path;
}

// A connection being made on a thread of its own, so a server that does not
// answer never holds the start; whoever finishes last frees it.
struct Connection {
  Brlapi api;
  std::vector<int> tty_path;
  brlapi_handle_t* handle = nullptr;
  int descriptor = -1;
  unsigned width = 0;
  std::string error;

  std::mutex mutex;
  bool done = false;
  bool abandoned = false;
  int finished[2] = {-1, -1};  // a pipe: its end closes when the attempt is over

  ~Connection() {
    std::free(handle);
    for (const int end : finished) {
      if (end >= 0) close(end);
    }
  }

  void Close() {
    if (descriptor >= 0) api.closeConnection(handle);
    descriptor = -1;
  }

  void Make() {
    handle = static_cast<brlapi_handle_t*>(std::malloc(api.getHandleSize()));
    if (handle == nullptr) return Fail("no memory");
    // Settings left empty: the library reads BRLAPI_HOST and BRLAPI_AUTH.
    descriptor = api.openConnection(handle, nullptr, nullptr);
    if (descriptor < 0) return Fail("no BrlAPI server answered");
    fcntl(descriptor, F_SETFD, FD_CLOEXEC);  // no child program holds the display
    api.setExceptionHandler(handle, OnServerException);
    if (api.enterTtyModeWithPath(handle, tty_path.data(), static_cast<int>(tty_path.size()),
                                 nullptr) < 0) {
      return Fail("the BrlAPI server did not give the display");
    }
    unsigned columns = 0;
    unsigned rows = 0;
    if (api.getDisplaySize(handle, &columns, &rows) < 0 || columns * rows == 0) {
      return Fail("the BrlAPI server has no display");
    }
    width = columns * rows;
    // The panning keys come here; every other key stays brltty's.
    const brlapi_keyCode_t panning[] = {BRLAPI_KEY_TYPE_CMD | BRLAPI_KEY_CMD_FWINLT,
                                        BRLAPI_KEY_TYPE_CMD | BRLAPI_KEY_CMD_FWINRT};
    api.ignoreKeys(handle, brlapi_rangeType_all, nullptr, 0);
    api.acceptKeys(handle, brlapi_rangeType_command, panning, 2);
  }

  void Fail(const char* why) {
    error = why;
    Close();
  }
};

void MakeConnection(const std::shared_ptr<Connection>& connection) {
  connection->Make();
  std::lock_guard lock(connection->mutex);
  connection->done = true;
  if (connection->abandoned) connection->Close();
  close(std::exchange(connection->finished[1], -1));
}

class BrlapiDisplay : public BrailleDisplay {
 public:
  explicit BrlapiDisplay(std::shared_ptr<Connection> connection)
      : connection_(std::move(connection)) {}
  ~BrlapiDisplay() override {
    std::lock_guard lock(connection_->mutex);
    // An attempt still under way closes its connection when it ends.
    connection_->abandoned = true;
    if (connection_->done) connection_->Close();
  }

  // Also while the attempt goes on, so the cells are ready when it ends.
  bool Present() const override { return !adopted_ || Connected(); }

  void Show(const BrailleContent& content) override {
    window_.Set(content);
    if (Connected()) Write(window_.Visible());
  }

  void Flash() override {
    if (Connected()) Write(BrailleCells(window_.Width(), braille_dots::kAll));
  }

  // While the attempt goes on, the end of its pipe: the wait ends when the
  // attempt does, and the display is brought up to date.
  int KeyDescriptor() const override {
    if (!adopted_ && !Connected()) return connection_->finished[0];
    return connection_->descriptor;
  }

  void TakeKeys() override {
    if (!adopted_) {
      if (Connected()) Write(window_.Visible());
      return;
    }
    if (!Connected()) return;
    brlapi_keyCode_t code = 0;
    int read = 0;
    bool panned = false;
    while ((read = connection_->api.readKey(connection_->handle, 0, &code)) > 0) {
      const brlapi_keyCode_t command =
          code & (BRLAPI_KEY_TYPE_MASK | BRLAPI_KEY_CMD_BLK_MASK | BRLAPI_KEY_CMD_ARG_MASK);
      if (command == (BRLAPI_KEY_TYPE_CMD | BRLAPI_KEY_CMD_FWINLT)) window_.PanLeft();
      if (command == (BRLAPI_KEY_TYPE_CMD | BRLAPI_KEY_CMD_FWINRT)) window_.PanRight();
      panned = true;
    }
    if (read < 0 || g_server_refused) return GiveUp();
    if (panned) Write(window_.Visible());
  }

 private:
  // True once the attempt has made a connection that still stands. An
  // attempt slower than the start's wait is taken up when it ends.
  bool Connected() const {
    if (!adopted_) {
      std::lock_guard lock(connection_->mutex);
      if (!connection_->done) return false;
      adopted_ = true;
      window_.Resize(connection_->width);
    }
    return connection_->descriptor >= 0;
  }

  // A server that cannot take the cells now gets the next ones; one that is
  // gone or refused them is given up.
  void Write(const BrailleCells& cells) {
    pollfd room{connection_->descriptor, POLLOUT, 0};
    const int ready = poll(&room, 1, 0);
    if (ready == 1 && (room.revents & (POLLERR | POLLHUP))) return GiveUp();
    if (ready != 1) return;
    if (connection_->api.writeDots(connection_->handle, cells.data()) < 0 || g_server_refused) {
      GiveUp();
    }
  }

  void GiveUp() { connection_->Close(); }

  std::shared_ptr<Connection> connection_;
  mutable bool adopted_ = false;
  mutable BrailleWindow window_{0};  // sized once the server has told the display's width
};

}  // namespace

std::unique_ptr<BrailleDisplay> OpenBrlapiDisplay(const System& system, std::string& warning) {
  const bool server_named = !system.GetEnvironment("BRLAPI_HOST").value_or("").empty();
  if (!server_named && !DefaultServerMayAnswer()) return nullptr;
  const auto tell = [&](const std::string& why) {
    if (server_named) warning = "braille display: " + why;
  };
  std::optional<Brlapi> api = LoadBrlapi();
  if (!api) {
    tell(std::string(kLibrary) + " is not installed");
    return nullptr;
  }
  auto connection = std::make_shared<Connection>();
  connection->api = *api;
  connection->tty_path = TtyPath(system);
  if (pipe2(connection->finished, O_CLOEXEC) != 0) return nullptr;
  // The connecting thread takes no signal: they stay the main thread's.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  std::thread(MakeConnection, connection).detach();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  pollfd over{connection->finished[0], POLLIN, 0};
  while (poll(&over, 1, kConnectWaitMs) < 0 && errno == EINTR) {
  }
  std::lock_guard lock(connection->mutex);
  if (connection->done && connection->descriptor < 0) {
    tell(connection->error);
    return nullptr;
  }
  return std::make_unique<BrlapiDisplay>(std::move(connection));
}

}  // namespace teno
