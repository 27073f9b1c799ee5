// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/child_program.h"

namespace teno {

struct LocalDateTime {
  int year = 0;
  int month = 0;  // 1-12
  int day = 0;    // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The errno of an outside file refused because it is neither a regular file
// nor one of the devices that never wait (/dev/null, /dev/zero, /dev/full):
// a FIFO, a socket or a terminal could hold the program for good.
constexpr int kNotARegularFile = ENOTSUP;

// open(2) for a file whose name came from outside (a save name, a data file,
// a log): it never waits, and keeps only a regular file or a never-waiting
// device; anything else is refused with EISDIR or kNotARegularFile in errno.
// O_NONBLOCK, O_NOCTTY and O_CLOEXEC are added to `flags`.
int OpenOutsideFile(const char* name, int flags, mode_t mode = 0);

// How a data file's bytes become the Shift-JIS text the program reads.
enum class TextSource {
  kShiftJis,    // as they are
  kMarkedUtf8,  // converted from UTF-8 when the file begins with the byte-order mark
  kUtf8,        // converted when marked, or when the whole file is well-formed UTF-8
};

// A file opened for reading in DOS text mode: CR LF arrives as LF and a 0x1A
// byte ends the file.
class TextReader {
 public:
  TextReader() = default;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader();

  // Regular files only: a directory is refused (EISDIR), as DOS cannot open
  // one as a file, and so is any device, FIFO or socket (kNotARegularFile),
  // which could wait or never end; the open never waits. On failure errno
  // tells why. A UTF-8 file (as `source` tells) is converted whole at the
  // open, "〓" standing for what Shift-JIS has no form for.
  bool Open(const std::string& path, TextSource source = TextSource::kShiftJis);
  // Asked at every chunk read: once it says yes the file ends there, and
  // Stopped() tells so.
  void StopWhen(std::function<bool()> stop) { stop_ = std::move(stop); }
  bool Stopped() const { return stopped_; }
  bool IsOpen() const;
  void Close();
  // As fgets: reads at most size - 1 bytes, up to and including an LF, and
  // NUL-terminates. Returns false at the end of the file (nothing read).
  bool ReadLine(char* buffer, size_t size);
  // The next line without its LF, in `line`: true when an LF ended it,
  // false at the end of the file (`line` then holds what was left). The
  // line is a view into the reader's buffer, valid until the next read, or,
  // where it crosses a read or needs the text rules byte by byte, a copy in
  // `spill` cut at its size. Searches whole megabytes at memchr's pace.
  // With `holding`, the whole lines of the buffer that do not hold those
  // bytes are passed over unread: every line that holds them is still
  // given, and so may a line that crossed a read and does not.
  bool ReadLineView(std::string_view& line, std::span<char> spill, std::string_view holding = {});
  // The next byte, or -1 at the end of the file. Inline for the common
  // byte, so a dictionary search can read megabytes a byte at a time.
  int ReadByte() {
    if (position_ < buffer_.size()) {
      const unsigned char byte = buffer_[position_];
      if (byte != '\r' && byte != kEndOfFileMark) {
        ++position_;
        return byte;
      }
    }
    return ReadByteWithRules();
  }

  static constexpr unsigned char kEndOfFileMark = 0x1A;

 private:
  // ReadByte for CR, the end-of-file mark and an empty buffer.
  int ReadByteWithRules();
  // The file's bytes before the CR LF rule; -1 at the end (0x1A included).
  int PeekRaw();
  int NextRaw();
  bool Fill();
  // Reads the file into the buffer, whole and converted when it is UTF-8.
  void TakeUtf8(TextSource source);
  // Sets text_end_ for a buffer just read.
  void FindEndOfText();

  int fd_ = -1;
  bool ended_ = false;
  bool whole_ = false;  // the buffer holds the whole file, converted
  bool stopped_ = false;
  std::function<bool()> stop_;
  std::vector<unsigned char> buffer_;
  size_t position_ = 0;
  size_t text_end_ = 0;  // where the buffer's end-of-file mark is, else its size
};

// `text` with each LF written as CR LF.
std::string WithCrLf(std::string_view text);

// How an append ended.
struct AppendResult {
  bool ok = false;
  int error = 0;  // errno of the failure, 0 when ok
};

// The DOS critical-error code for a device fault (an errno), or nullopt for
// an ordinary failure (ENOENT, EACCES, ENOTDIR ...).
std::optional<int> CriticalErrorCode(int error);
// The mount point that holds the directory of `path`, which need not exist;
// "/" when the mount table cannot be read.
std::string MountPointOf(const std::string& path);

// The DOS services on POSIX. File operations that fail for a device reason
// call the critical-error handler before they report failure.
class System {
 public:
  // DOS critical-error code (0 write protect, 2 not ready, 10 write fault,
  // 12 general failure) and the mount point of the file's directory.
  using CriticalErrorHandler = std::function<void(int code, std::string_view where)>;

  virtual ~System() = default;

  void SetCriticalErrorHandler(CriticalErrorHandler handler);

  // Opens `reader` on `path`; a device fault runs the handler. The reader
  // stops at a termination request.
  bool OpenText(TextReader& reader, const std::string& path,
                TextSource source = TextSource::kShiftJis);
  // Opens for reading (a regular file only) and closes again.
  bool CanOpenForReading(const std::string& path);
  // Opens for appending (creating the file when missing) and closes again.
  bool CanOpenForAppending(const std::string& path);
  // Appends `bytes` as they are, creating the file; never truncates what was
  // there. A failed write is cut back to the old length (a file it created
  // is removed again); a good write is flushed to disk before it reports ok.
  virtual AppendResult AppendBytes(const std::string& path, std::string_view bytes);
  // AppendBytes in text mode: each LF is written as CR LF.
  AppendResult AppendText(const std::string& path, std::string_view text);
  bool DeleteFile(const std::string& path);
  // Creates a new empty file named `prefix`, six random characters and
  // `suffix`, that no other file had (O_EXCL, mode 0600); its path, or
  // nullopt when none could be made.
  std::optional<std::string> CreateUniqueFile(const std::string& prefix, const std::string& suffix);
  // Creates `path` as a new empty file (O_EXCL, mode 0600); false, with errno
  // telling why, when it exists already or cannot be made.
  bool CreateNewFile(const std::string& path);
  // Makes the directory `path` and those above it that are missing (mode
  // 0700); true when it is there afterwards.
  bool MakeDirectories(const std::string& path);

  // How long an outside program may run before its process group is ended.
  static constexpr int kProgramTimeLimitMs = 5000;
  // Whether a run is cut short by a termination request: not the runs made
  // on the way out, after the request has come.
  enum class ProgramWait { kUntilTerminationRequest, kTimeLimitOnly };
  // Runs the program at `path` with `arguments` after its name (see
  // RunChildProgram), for at most kProgramTimeLimitMs. Afterwards, whatever
  // the program did, the after-program hook puts the terminal right.
  ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                        ProgramWait wait = ProgramWait::kUntilTerminationRequest);
  // Runs right before RunProgram starts a program and waits for it, so what
  // the program may take a while over is on the screen first.
  void SetAboutToBlock(std::function<void()> about_to_block);
  // Runs after every program: it may have changed the terminal's mode or
  // written over the screen.
  void SetAfterProgram(std::function<void()> after_program);
  // Tells whether the program has been asked to end (SIGTERM, SIGHUP, the
  // terminal closed), for the waits that must not outlast the request.
  void SetTerminationCheck(std::function<bool()> termination_requested);
  bool TerminationRequested() const;
  // A regular file (symbolic links followed) that this process may execute.
  bool IsExecutableFile(const std::string& path) const;

  // The file `path` names, found in its directory ignoring ASCII case (an
  // exact match first, else the first variant in byte order); the path
  // itself when no such file exists.
  static std::string FindCaseBlind(const std::string& path);

  virtual std::optional<std::string> GetEnvironment(const std::string& name) const = 0;
  virtual LocalDateTime Now() const = 0;
  // The running program's path (/proc/self/exe on Linux); empty when unknown.
  virtual std::string ProgramPath() const = 0;
  // The locale's codeset, the encoding of file names outside; "" for bytes.
  virtual std::string NameCodeset() const { return ""; }

 protected:
  // Runs the handler when `error` (an errno) is a device fault.
  void ReportIfCritical(int error, const std::string& path);
  // Whether a file may be created, written or removed at `path`; every such
  // operation is refused with EACCES where this says no.
  virtual bool MayChange(const std::string& path) const;

 private:
  CriticalErrorHandler critical_error_handler_;
  std::function<void()> about_to_block_;
  std::function<void()> after_program_;
  std::function<bool()> termination_requested_;
};

// The real machine's environment, clock and program path.
class PosixSystem : public System {
 public:
  std::optional<std::string> GetEnvironment(const std::string& name) const override;
  LocalDateTime Now() const override;
  std::string ProgramPath() const override;
  // nl_langinfo(CODESET), once main has called setlocale.
  std::string NameCodeset() const override;
};

}  // namespace teno
