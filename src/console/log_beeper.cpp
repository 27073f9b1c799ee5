// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/log_beeper.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <optional>

#include "console/system.h"

namespace teno {

std::unique_ptr<LogBeeper> LogBeeper::Open(const std::string& path, std::string& error) {
  const int fd = OpenOutsideFile(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "w");
  if (file == nullptr) {
    error = errno == kNotARegularFile ? "not a regular file" : std::strerror(errno);
    if (fd >= 0) close(fd);
    return nullptr;
  }
  // Written out cue by cue (see Put), in one write even for the longest cue.
  std::setvbuf(file, nullptr, _IOFBF, 64 * 1024);
  return std::unique_ptr<LogBeeper>(new LogBeeper(file));
}

LogBeeper::~LogBeeper() { std::fclose(file_); }

void LogBeeper::StartTone(int hz) { Put("tone", hz); }

void LogBeeper::StopTone() { Put("stop"); }

void LogBeeper::Wait(int ms) {
  Put("wait", ms);
  if (ms > 0) now_ms_ += ms;
}

// The end of a cue: its lines go out together.
void LogBeeper::Drain() {
  std::fflush(file_);
  in_cue_ = false;
}

void LogBeeper::Mark(int cue) {
  in_cue_ = true;
  std::fprintf(file_, "%" PRId64 " cue T%02d\n", now_ms_, cue);
}

void LogBeeper::Put(const char* what, std::optional<int> value) {
  if (value) {
    std::fprintf(file_, "%" PRId64 " %s %d\n", now_ms_, what, *value);
  } else {
    std::fprintf(file_, "%" PRId64 " %s\n", now_ms_, what);
  }
  // A call outside any cue has no end to wait for: the program may sit on a
  // key read next.
  if (!in_cue_) std::fflush(file_);
}

}  // namespace teno
