// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/system.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <utility>

#include "console/text_encoding.h"

namespace teno {
namespace {

constexpr size_t kReadChunk = 64 << 10;  // bytes per read(2)
// bytes of a file read whole to be converted; a data file is far smaller.
constexpr size_t kWholeFileLimit = 16 << 20;
constexpr int kAppendFlags = O_WRONLY | O_APPEND;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask
// A file of the program's own that nobody else may have made first.
constexpr int kNewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
constexpr mode_t kPrivateFileMode = 0600;
constexpr mode_t kPrivateFolderMode = 0700;

struct CriticalMapping {
  int error;  // errno
  int code;   // DOS critical-error code
};

// Device faults and the nearest DOS code; every other errno is an ordinary
// failure.
constexpr std::array kCriticalErrors{
    CriticalMapping{EROFS, 0},      // write protect
    CriticalMapping{ENOMEDIUM, 2},  // drive not ready
    CriticalMapping{ENXIO, 2},      // drive not ready
    CriticalMapping{ENODEV, 2},     // drive not ready
    CriticalMapping{ENOSPC, 10},    // write fault
    CriticalMapping{EDQUOT, 10},    // write fault
    CriticalMapping{EIO, 12},       // general failure
};

template <typename Call>
auto RetryOnInterrupt(Call call) {
  decltype(call()) result;
  do {
    result = call();
  } while (result == -1 && errno == EINTR);
  return result;
}

// The memory devices that never wait: /dev/null, /dev/zero and /dev/full
// (whose write fault is the way to try a full disk).
constexpr unsigned kMemoryDevices = 1;  // major number
constexpr unsigned kNeverWaitingMinors[] = {3, 5, 7};

bool IsNeverWaitingDevice(const struct stat& status) {
  if (!S_ISCHR(status.st_mode) || major(status.st_rdev) != kMemoryDevices) return false;
  for (unsigned minor_number : kNeverWaitingMinors) {
    if (minor(status.st_rdev) == minor_number) return true;
  }
  return false;
}

}  // namespace

// A FIFO with no writer, or a terminal, would hold a blocking open or read
// for good: such a file is refused as one that cannot be opened.
int OpenOutsideFile(const char* name, int flags, mode_t mode) {
  const int fd =
      RetryOnInterrupt([&] { return open(name, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode); });
  if (fd < 0) {
    // A FIFO with no reader refuses a non-blocking write open as a device
    // that is not there, which is no fault of a drive.
    struct stat status;
    if (errno == ENXIO && stat(name, &status) == 0 && S_ISFIFO(status.st_mode)) {
      errno = kNotARegularFile;
    }
    return -1;
  }
  struct stat status;
  int error = 0;
  if (fstat(fd, &status) != 0) {
    error = errno;
  } else if (S_ISDIR(status.st_mode)) {
    error = EISDIR;
  } else if (!S_ISREG(status.st_mode) && !IsNeverWaitingDevice(status)) {
    error = kNotARegularFile;
  }
  if (error == 0) return fd;
  close(fd);
  errno = error;
  return -1;
}

namespace {

// A device, even one that never waits, can be endless to read (/dev/zero).
int OpenForReading(const std::string& path) {
  const int fd = OpenOutsideFile(path.c_str(), O_RDONLY);
  struct stat status;
  if (fd < 0 || (fstat(fd, &status) == 0 && S_ISREG(status.st_mode))) return fd;
  close(fd);
  errno = kNotARegularFile;
  return -1;
}

// Opens for appending, creating the file when missing; `created` tells
// whether this call made it, so a failed write can take it away again.
int OpenForAppending(const std::string& path, bool& created) {
  created = false;
  const char* name = path.c_str();
  int fd = OpenOutsideFile(name, kAppendFlags);
  if (fd >= 0 || errno != ENOENT) return fd;
  fd = OpenOutsideFile(name, kAppendFlags | O_CREAT | O_EXCL, kNewFileMode);
  if (fd >= 0) {
    created = true;
    return fd;
  }
  if (errno != EEXIST) return -1;
  // Made by someone else meanwhile, or a dangling symlink: create through it.
  return OpenOutsideFile(name, kAppendFlags | O_CREAT, kNewFileMode);
}

}  // namespace

std::string WithCrLf(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

namespace {

// 0, or the errno of the failure.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = RetryOnInterrupt([&] { return write(fd, bytes.data(), bytes.size()); });
    if (written < 0) return errno;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

int SyncToDisk(int fd) {
  if (RetryOnInterrupt([&] { return fsync(fd); }) == 0) return 0;
  // A device or pipe has nothing to flush.
  if (errno == EINVAL || errno == EROFS) return 0;
  return errno;
}

// Undoes the octal escapes of /proc/self/mountinfo ("\040" for a space).
std::string UnescapeMountField(std::string_view field) {
  std::string text;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string_view digits = field.substr(i + 1, 3);
      if (digits.find_first_not_of("01234567") == std::string_view::npos) {
        text +=
            static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
        i += 3;
        continue;
      }
    }
    text += field[i];
  }
  return text;
}

bool IsPathPrefix(std::string_view prefix, std::string_view path) {
  if (prefix == "/") return true;
  return path.starts_with(prefix) && (path.size() == prefix.size() || path[prefix.size()] == '/');
}

constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace

TextReader::~TextReader() { Close(); }

bool TextReader::Open(const std::string& path, TextSource source) {
  Close();
  fd_ = OpenForReading(path);
  if (fd_ < 0) return false;
  if (source == TextSource::kShiftJis) return true;
  // Only a file that begins with the mark is read whole for it; the others
  // are read a chunk at a time, as a Shift-JIS file is.
  if (source == TextSource::kMarkedUtf8 &&
      (!Fill() || !std::string_view(reinterpret_cast<const char*>(buffer_.data()), buffer_.size())
                       .starts_with(kUtf8ByteOrderMark))) {
    return true;
  }
  TakeUtf8(source);
  return true;
}

void TextReader::TakeUtf8(TextSource source) {
  // The whole file, as a character may span two reads; a never-ending
  // device ends at the limit.
  std::string bytes(buffer_.begin() + static_cast<std::ptrdiff_t>(position_), buffer_.end());
  while (bytes.size() < kWholeFileLimit && Fill()) {
    bytes.append(reinterpret_cast<const char*>(buffer_.data()), buffer_.size());
  }
  const bool marked = bytes.starts_with(kUtf8ByteOrderMark);
  const std::string_view text =
      std::string_view(bytes).substr(marked ? kUtf8ByteOrderMark.size() : 0);
  // Shift-JIS bytes are never taken for UTF-8: the mark is no Shift-JIS
  // text, and an unmarked file must be well-formed UTF-8 to the end.
  whole_ =
      marked || (bytes.size() < kWholeFileLimit && source == TextSource::kUtf8 && IsUtf8(text));
  // Not converted, the rest of a long file is read on as usual.
  const std::string kept = whole_ ? Utf8ToShiftJis(text) : bytes;
  buffer_.assign(kept.begin(), kept.end());
  position_ = 0;
  FindEndOfText();
}

bool TextReader::IsOpen() const { return fd_ >= 0; }

void TextReader::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  ended_ = false;
  whole_ = false;
  stopped_ = false;
  buffer_.clear();
  position_ = 0;
  text_end_ = 0;
}

bool TextReader::Fill() {
  if (whole_) return false;
  if (stop_ && stop_()) {
    stopped_ = true;
    buffer_.clear();
    position_ = 0;
    text_end_ = 0;
    return false;
  }
  buffer_.resize(kReadChunk);
  position_ = 0;
  const ssize_t count = RetryOnInterrupt([&] { return read(fd_, buffer_.data(), buffer_.size()); });
  // A read error ends the file as its end does.
  buffer_.resize(count > 0 ? static_cast<size_t>(count) : 0);
  FindEndOfText();
  return count > 0;
}

void TextReader::FindEndOfText() {
  const void* mark = std::memchr(buffer_.data(), kEndOfFileMark, buffer_.size());
  text_end_ = mark == nullptr
                  ? buffer_.size()
                  : static_cast<size_t>(static_cast<const unsigned char*>(mark) - buffer_.data());
}

int TextReader::PeekRaw() {
  if (fd_ < 0 || ended_) return -1;
  if (position_ == buffer_.size() && !Fill()) {
    ended_ = true;
    return -1;
  }
  if (buffer_[position_] == TextReader::kEndOfFileMark) {
    ended_ = true;
    return -1;
  }
  return buffer_[position_];
}

int TextReader::NextRaw() {
  const int byte = PeekRaw();
  if (byte >= 0) ++position_;
  return byte;
}

int TextReader::ReadByteWithRules() {
  const int byte = NextRaw();
  if (byte == '\r' && PeekRaw() == '\n') return NextRaw();
  return byte;
}

bool TextReader::ReadLine(char* buffer, size_t size) {
  if (size == 0) return false;
  size_t length = 0;
  while (length + 1 < size) {
    const int byte = ReadByte();
    if (byte < 0) break;
    buffer[length++] = static_cast<char>(byte);
    if (byte == '\n') break;
  }
  buffer[length] = '\0';
  return length > 0;
}

namespace {

// Whether [begin, end) holds `bytes`: their first byte is looked for at
// memchr's pace, the few others compared in place.
bool Holds(const char* begin, const char* end, std::string_view bytes) {
  const auto size = static_cast<ptrdiff_t>(bytes.size());
  for (const char* at = begin; end - at >= size; ++at) {
    at = static_cast<const char*>(
        std::memchr(at, bytes[0], static_cast<size_t>(end - at - size + 1)));
    if (at == nullptr) return false;
    ptrdiff_t same = 1;
    while (same < size && at[same] == bytes[same]) ++same;
    if (same == size) return true;
  }
  return false;
}

}  // namespace

bool TextReader::ReadLineView(std::string_view& line, std::span<char> spill,
                              std::string_view holding) {
  // Bytes that hold a line end or the end mark would cross the rules.
  const bool passes_over =
      !holding.empty() && std::none_of(holding.begin(), holding.end(), [](char byte) {
        return byte == '\r' || byte == '\n' || byte == static_cast<char>(kEndOfFileMark);
      });
  // At a line's start: a read here splits no line.
  if (passes_over && position_ == buffer_.size()) PeekRaw();
  // Only lines that end before the end mark are views.
  if (position_ < text_end_) {
    const auto* data = reinterpret_cast<const char*>(buffer_.data());
    const char* text_end = data + text_end_;
    const auto next_line_end = [&](const char* from) {
      return static_cast<const char*>(
          std::memchr(from, '\n', static_cast<size_t>(text_end - from)));
    };
    const char* begin = data + position_;
    const char* line_end = next_line_end(begin);
    if (passes_over && line_end != nullptr && !Holds(begin, line_end, holding)) {
      // Past the whole lines before the first that holds the bytes; past
      // all of them when none does (the unended rest may go on in the next read).
      const std::string_view text(line_end + 1, static_cast<size_t>(text_end - line_end - 1));
      const size_t found = text.find(holding);
      const size_t last_end = text.rfind('\n', found);
      begin = line_end + 1 + (last_end == std::string_view::npos ? 0 : last_end + 1);
      position_ = static_cast<size_t>(begin - data);
      line_end = found == std::string_view::npos ? nullptr : next_line_end(line_end + 1 + found);
    }
    if (line_end != nullptr) {
      const size_t length = static_cast<size_t>(line_end - begin);
      const size_t kept = length > 0 && begin[length - 1] == '\r' ? length - 1 : length;
      // A line within the buffer is a view: a lone CR stays in it as in a
      // copy, but a copy of a line longer than the spill would be cut.
      if (kept <= spill.size() || std::memchr(begin, '\r', kept) == nullptr) {
        position_ += length + 1;
        line = std::string_view(begin, kept);
        return true;
      }
    }
  }
  // Across a read, at the end-of-file mark, or long with a lone CR: byte by byte.
  size_t length = 0;
  int byte = ReadByte();
  for (; byte >= 0 && byte != '\n'; byte = ReadByte()) {
    if (length < spill.size()) spill[length++] = static_cast<char>(byte);
  }
  line = std::string_view(spill.data(), length);
  return byte == '\n';
}

std::optional<int> CriticalErrorCode(int error) {
  for (const CriticalMapping& mapping : kCriticalErrors) {
    if (mapping.error == error) return mapping.code;
  }
  return std::nullopt;
}

std::string MountPointOf(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path file = fs::absolute(path, error);
  if (!error) file = fs::weakly_canonical(file, error);
  const std::string directory = error ? std::string("/") : file.parent_path().string();

  std::ifstream mounts("/proc/self/mountinfo");
  std::string best = "/";
  std::string line;
  while (std::getline(mounts, line)) {
    // Fields: mount id, parent id, major:minor, root, mount point, ...
    size_t start = 0;
    for (int field = 0; field < 4 && start != std::string::npos; ++field) {
      start = line.find(' ', start);
      if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) continue;
    const size_t end = line.find(' ', start);
    const std::string mount_point = UnescapeMountField(
        std::string_view(line).substr(start, end == std::string::npos ? end : end - start));
    // Later lines are mounted over earlier ones at the same place.
    if (IsPathPrefix(mount_point, directory) && mount_point.size() >= best.size()) {
      best = mount_point;
    }
  }
  return best;
}

void System::SetCriticalErrorHandler(CriticalErrorHandler handler) {
  critical_error_handler_ = std::move(handler);
}

void System::ReportIfCritical(int error, const std::string& path) {
  const std::optional<int> code = CriticalErrorCode(error);
  if (code && critical_error_handler_) critical_error_handler_(*code, MountPointOf(path));
}

bool System::OpenText(TextReader& reader, const std::string& path, TextSource source) {
  reader.StopWhen([this] { return TerminationRequested(); });
  if (reader.Open(path, source)) return true;
  ReportIfCritical(errno, path);
  return false;
}

bool System::CanOpenForReading(const std::string& path) {
  const int fd = OpenForReading(path);
  if (fd < 0) {
    ReportIfCritical(errno, path);
    return false;
  }
  close(fd);
  return true;
}

bool System::MayChange(const std::string&) const { return true; }

bool System::CanOpenForAppending(const std::string& path) {
  if (!MayChange(path)) {
    errno = EACCES;
    return false;
  }
  const int fd = OpenOutsideFile(path.c_str(), kAppendFlags | O_CREAT, kNewFileMode);
  if (fd < 0) {
    ReportIfCritical(errno, path);
    return false;
  }
  close(fd);
  return true;
}

AppendResult System::AppendText(const std::string& path, std::string_view text) {
  return AppendBytes(path, WithCrLf(text));
}

AppendResult System::AppendBytes(const std::string& path, std::string_view bytes) {
  if (!MayChange(path)) return {false, EACCES};
  bool created = false;
  const int fd = OpenForAppending(path, created);
  if (fd < 0) {
    const int error = errno;
    ReportIfCritical(error, path);
    return {false, error};
  }
  struct stat before;
  const bool regular = fstat(fd, &before) == 0 && S_ISREG(before.st_mode);

  int error = WriteAll(fd, bytes);
  if (error == 0) error = SyncToDisk(fd);
  if (error != 0) {
    if (created) {
      unlink(path.c_str());
    } else if (regular) {
      RetryOnInterrupt([&] { return ftruncate(fd, before.st_size); });
    }
  }
  // Errors of the data surface in fsync; close has nothing left to report.
  close(fd);
  if (error != 0) {
    ReportIfCritical(error, path);
    return {false, error};
  }
  return {true, 0};
}

bool System::DeleteFile(const std::string& path) {
  if (!MayChange(path)) {
    errno = EACCES;
    return false;
  }
  if (unlink(path.c_str()) == 0) return true;
  ReportIfCritical(errno, path);
  return false;
}

std::optional<std::string> System::CreateUniqueFile(const std::string& prefix,
                                                    const std::string& suffix) {
  std::string name = prefix + "XXXXXX" + suffix;
  if (!MayChange(name)) return std::nullopt;
  const int fd = mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd < 0) {
    ReportIfCritical(errno, name);
    return std::nullopt;
  }
  close(fd);
  return name;
}

bool System::CreateNewFile(const std::string& path) {
  if (!MayChange(path)) {
    errno = EACCES;
    return false;
  }
  const int fd =
      RetryOnInterrupt([&] { return open(path.c_str(), kNewFileFlags, kPrivateFileMode); });
  if (fd < 0) {
    ReportIfCritical(errno, path);
    return false;
  }
  close(fd);
  return true;
}

bool System::MakeDirectories(const std::string& path) {
  if (!MayChange(path)) return false;
  // Each missing folder is made private, as the XDG folders are meant to be.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (!folder.empty() && mkdir(folder.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) {
      ReportIfCritical(errno, folder);
      return false;
    }
    if (slash == std::string::npos) break;
  }
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

ProgramRun System::RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                              ProgramWait wait) {
  if (about_to_block_) about_to_block_();
  std::function<bool()> termination_requested;
  if (wait == ProgramWait::kUntilTerminationRequest) {
    termination_requested = [this] { return TerminationRequested(); };
  }
  const ProgramRun run =
      RunChildProgram(path, arguments, kProgramTimeLimitMs, termination_requested);
  if (run != ProgramRun::kNotStarted && after_program_) after_program_();
  return run;
}

void System::SetAboutToBlock(std::function<void()> about_to_block) {
  about_to_block_ = std::move(about_to_block);
}

void System::SetAfterProgram(std::function<void()> after_program) {
  after_program_ = std::move(after_program);
}

void System::SetTerminationCheck(std::function<bool()> termination_requested) {
  termination_requested_ = std::move(termination_requested);
}

bool System::TerminationRequested() const {
  return termination_requested_ && termination_requested_();
}

bool System::IsExecutableFile(const std::string& path) const {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

std::string System::FindCaseBlind(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) == 0) return path;
  const size_t slash = path.rfind('/');
  const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string_view name = std::string_view(path).substr(prefix.size());

  std::error_code error;
  std::filesystem::directory_iterator entries(prefix.empty() ? "." : prefix, error);
  std::optional<std::string> found;
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::string entry = entries->path().filename().string();
    if (EqualsIgnoringAsciiCase(entry, name) && (!found || entry < *found)) found = entry;
  }
  return found ? prefix + *found : path;
}

std::optional<std::string> PosixSystem::GetEnvironment(const std::string& name) const {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

LocalDateTime PosixSystem::Now() const {
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string PosixSystem::NameCodeset() const { return nl_langinfo(CODESET); }

std::string PosixSystem::ProgramPath() const {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.string();
}

}  // namespace teno
