#include "console/log_beeper.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstring>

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
  // A line at a time, so the log is complete however the run ends.
  std::setvbuf(file, nullptr, _IOLBF, 0);
  return std::unique_ptr<LogBeeper>(new LogBeeper(file));
}

LogBeeper::~LogBeeper() { std::fclose(file_); }

void LogBeeper::StartTone(int hz) { std::fprintf(file_, "%" PRId64 " tone %d\n", now_ms_, hz); }

void LogBeeper::StopTone() { std::fprintf(file_, "%" PRId64 " stop\n", now_ms_); }

void LogBeeper::Wait(int ms) {
  std::fprintf(file_, "%" PRId64 " wait %d\n", now_ms_, ms);
  if (ms > 0) now_ms_ += ms;
}

// Nothing is queued, so there is nothing to drain.
void LogBeeper::Drain() {}

void LogBeeper::Mark(int cue) { std::fprintf(file_, "%" PRId64 " cue T%02d\n", now_ms_, cue); }

}  // namespace teno
