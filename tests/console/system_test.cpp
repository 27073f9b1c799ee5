// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/fake_platform.h"

namespace teno {
namespace {

namespace fs = std::filesystem;
using testing::FakeSystem;

// Runs the file, child-process and path functions against real files, pipes, sockets and devices
// on Linux, so errno values and blocking behaviour come from the kernel. The fixture sends
// critical errors to a list, which lets a test check both a call's own result and whether the
// fault was also reported. Line reading is checked against byte reading: the same file goes
// through two helpers whose outputs have one shape and can be compared directly. Changes to
// process-wide state, such as the umask, the file-size limit and the time zone, are undone after
// the calls that need them, since later tests share the process.
struct CriticalReport {
  int code;
  std::string where;
  bool operator==(const CriticalReport&) const = default;
};

// Real files in a temporary directory, with every critical error recorded.
class SystemTest : public ::testing::Test {
 protected:
  // The path arrives as a view, so it is copied into a string that can outlive the call. The body
  // runs after both members are built, so the handler can use the list from the start.
  SystemTest() {
    dos.SetCriticalErrorHandler([this](int code, std::string_view where) {
      reports.push_back({code, std::string(where)});
    });
  }

  // The size counts the terminating zero, so a line comes back in pieces of at most size - 1
  // bytes. It opens the reader directly, not through OpenText.
  std::vector<std::string> ReadAllLines(const std::string& name, size_t size) {
    TextReader reader;
    EXPECT_TRUE(reader.Open(dos.PathOf(name)));
    std::vector<std::string> lines;
    std::vector<char> buffer(size);
    while (reader.ReadLine(buffer.data(), buffer.size())) lines.emplace_back(buffer.data());
    return lines;
  }

  FakeSystem dos;
  std::vector<CriticalReport> reports;
};

TEST_F(SystemTest, TextModeReadTurnsCrLfIntoLfAndStopsAtEndOfFileMark) {
  struct Row {
    const char* name;
    std::string bytes;
    size_t size;
    std::vector<std::string> lines;
  };
  // With size 5, "abcdefghij" gives "abcd", "efgh" and then "ij\n". In the last row the CR is byte
  // 4096 and the LF byte 4097, so the reader has to hold a CR back until it has seen the next
  // byte. Literals are split after \x1A because a following "c" or "d" would be taken as another
  // hex digit.
  const std::vector<Row> rows = {
      {"CR LF becomes LF", "ab\r\ncd\r\n", 80, {"ab\n", "cd\n"}},
      {"a bare LF ends a line too", "ab\ncd\n", 80, {"ab\n", "cd\n"}},
      {"a lone CR stays", "a\rb\r\n", 80, {"a\rb\n"}},
      {"CR CR LF keeps the first CR", "a\r\r\n", 80, {"a\r\n"}},
      {"a CR at the very end stays", "ab\r", 80, {"ab\r"}},
      {"0x1A ends the file", std::string("ab\r\n\x1A", 5) + "cd\r\n", 80, {"ab\n"}},
      {"0x1A inside a line", std::string("ab\x1A", 3) + "cd\r\n", 80, {"ab"}},
      {"CR before 0x1A stays", std::string("ab\r\x1A", 4) + "\n", 80, {"ab\r"}},
      {"no final LF", "ab\r\ncd", 80, {"ab\n", "cd"}},
      {"empty file", "", 80, {}},
      {"a long line comes in pieces of size - 1", "abcdefghij\r\n", 5, {"abcd", "efgh", "ij\n"}},
      {"a line that fills its piece leaves the LF alone",
       "abcd\r\nx\r\n",
       5,
       {"abcd", "\n", "x\n"}},
      {"CR LF split by the piece end is still one LF", "abc\r\nd", 4, {"abc", "\n", "d"}},
      {"Shift-JIS bytes pass unchanged", "か\x5C\r\n", 80, {"か\x5C\n"}},
      {"CR LF split by the read chunk",
       std::string(4095, 'a') + "\r\nb",
       8192,
       {std::string(4095, 'a') + "\n", "b"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    dos.WriteFile("text.txt", row.bytes);
    EXPECT_EQ(ReadAllLines("text.txt", row.size), row.lines);
  }
}

TEST_F(SystemTest, ReadByteTakesTheSameRules) {
  // The explicit length of 8 counts the "d" behind the end mark, which must not be returned.
  dos.WriteFile("text.txt", std::string("a\r\nb\rc\x1A"
                                        "d",
                                        8));
  TextReader reader;
  ASSERT_TRUE(reader.Open("text.txt"));
  std::vector<int> bytes;
  // Five bytes come back from the eight in the file: CR LF counts once, and the mark and the "d"
  // are dropped. The last two reads show that the end is repeated rather than passed.
  for (int i = 0; i < 7; ++i) bytes.push_back(reader.ReadByte());
  EXPECT_EQ(bytes, (std::vector<int>{'a', '\n', 'b', '\r', 'c', -1, -1}));
}

TEST_F(SystemTest, ReadingRefusesMissingFilesAndDirectories) {
  fs::create_directory(dos.PathOf("folder"));
  TextReader reader;
  EXPECT_FALSE(dos.OpenText(reader, dos.PathOf("missing.txt")));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(reader.IsOpen());
  // A read-only open(2) succeeds on a directory, so this refusal takes a check beyond the open
  // itself.
  EXPECT_FALSE(dos.OpenText(reader, dos.PathOf("folder")));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_FALSE(dos.CanOpenForReading(dos.PathOf("folder")));
  EXPECT_TRUE(reports.empty());
}

// Opens that would wait for a writer or a reader are refused at once, as
// files that cannot be opened, with or without the other end there.
TEST_F(SystemTest, AFifoIsRefusedWithoutWaiting) {
  const std::string fifo = dos.PathOf("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const bool other_end : {false, true}) {
    SCOPED_TRACE(other_end ? "with a reader" : "alone");
    // The other end matters because a non-blocking open for writing fails with ENXIO on a FIFO
    // without a reader but succeeds once there is one. ENXIO would also count as a critical error,
    // which the empty report list rules out. O_NONBLOCK lets this open return without a writer.
    const int reader_fd = other_end ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    TextReader reader;
    EXPECT_FALSE(dos.OpenText(reader, fifo));
    EXPECT_EQ(errno, kNotARegularFile);
    EXPECT_FALSE(dos.CanOpenForReading(fifo));
    EXPECT_FALSE(dos.CanOpenForAppending(fifo));
    const AppendResult result = dos.AppendText(fifo, "text\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, kNotARegularFile);
    if (reader_fd >= 0) {
      char byte;
      // Zero also shows that no writer still holds the FIFO open; with one left, an empty
      // non-blocking read would give -1.
      EXPECT_EQ(read(reader_fd, &byte, 1), 0);  // the end: nothing was written into it
      close(reader_fd);
    }
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(SystemTest, TheDevicesThatNeverWaitTakeWritesButAreNeverRead) {
  TextReader reader;
  // Reading /dev/zero would never end.
  for (const char* device : {"/dev/zero", "/dev/null"}) {
    SCOPED_TRACE(device);
    EXPECT_FALSE(dos.OpenText(reader, device));
    EXPECT_EQ(errno, kNotARegularFile);
    EXPECT_FALSE(dos.CanOpenForReading(device));
  }
  // The link has an ordinary name, so the refusal must depend on the file it leads to.
  fs::create_symlink("/dev/zero", dos.PathOf("tenomy.dic"));
  EXPECT_FALSE(dos.OpenText(reader, "tenomy.dic"));
  EXPECT_TRUE(dos.AppendText("/dev/null", "gone\n").ok);
  // /dev/full can be opened and fails at the write, so a probe that merely opens it succeeds.
  EXPECT_TRUE(dos.CanOpenForAppending("/dev/full"));
  EXPECT_TRUE(reports.empty());
}

TEST_F(SystemTest, AReaderEndsAtATerminationRequest) {
  // Far more than one chunk, so the reader reads again and asks again.
  constexpr size_t kSize = 1 << 20;
  dos.WriteFile("long.dic", std::string(kSize, 'a'));
  bool requested = false;
  dos.SetTerminationCheck([&] { return requested; });
  TextReader reader;
  ASSERT_TRUE(dos.OpenText(reader, "long.dic"));
  EXPECT_EQ(reader.ReadByte(), 'a');
  // Set after the open and the first byte have succeeded, so the request arrives in the middle of
  // reading.
  requested = true;
  size_t read = 1;
  while (reader.ReadByte() >= 0) ++read;
  // Bytes already read into memory may still be handed out, so the exact count is left open. The
  // loop ends on a negative value as it would at the end of the file, and Stopped() tells the two
  // apart.
  EXPECT_LT(read, kSize);
  EXPECT_TRUE(reader.Stopped());
}

// Lines as the byte reader gives them (text rules applied, split at LF, a
// last line without LF marked), for comparison with the line reader.
std::vector<std::string> LinesByBytes(System& dos, const std::string& name) {
  TextReader reader;
  EXPECT_TRUE(dos.OpenText(reader, name));
  // Starts with one empty line and adds another at each LF, so the last entry is the text after
  // the final LF. "ab\ncd" gives "ab" and "unended:cd"; a file ending in LF gives a bare
  // "unended:".
  std::vector<std::string> lines(1);
  for (int byte = reader.ReadByte(); byte >= 0; byte = reader.ReadByte()) {
    if (byte == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += static_cast<char>(byte);
    }
  }
  lines.back() = "unended:" + lines.back();
  return lines;
}

// An empty filter gives every line. When the call returns false, the view holds the rest without
// an LF, so it is read once more after the loop and marked as LinesByBytes marks it.
std::vector<std::string> LinesByView(System& dos, const std::string& name, size_t spill_size,
                                     std::string_view holding = {}) {
  TextReader reader;
  EXPECT_TRUE(dos.OpenText(reader, name));
  std::vector<char> spill(spill_size);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.ReadLineView(line, spill, holding)) lines.emplace_back(line);
  lines.push_back("unended:" + std::string(line));
  return lines;
}

TEST_F(SystemTest, TheLineReaderKeepsTheTextRules) {
  const std::string long_line(100 * 1024, 'x');  // crosses a read
  const struct {
    const char* name;
    std::string bytes;
  } kCases[] = {
      {"crlf", "ab\r\ncd\r\n"},
      {"lf", "ab\ncd"},
      {"lone cr", "a\rb\r\n\r\r\n"},
      {"end mark",
       "ab\r\nc\x1a"
       "d\r\n"},
      {"cr at the end", "ab\r"},
      {"empty lines", "\r\n\n\r\n"},
      {"long line", long_line + "\r\nafter\r\n"},
      {"cr lf across a read", std::string(64 * 1024 - 1, 'y') + "\r\nz\r\n"},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.name);
    dos.WriteFile("lines.txt", test_case.bytes);
    // The spill of 200 KiB is larger than the longest line here, so no line is cut and the two
    // readers must agree exactly.
    EXPECT_EQ(LinesByView(dos, "lines.txt", 200 * 1024), LinesByBytes(dos, "lines.txt"));
  }
  // A copied line is cut at the spill's size.
  dos.WriteFile("lines.txt", "a\rbcdef\r\n");
  // The CR inside the line makes it a copied one. Three bytes fit, "a\rb", and "cdef" is dropped
  // instead of following as another piece, unlike in ReadLine.
  EXPECT_EQ(LinesByView(dos, "lines.txt", 3), (std::vector<std::string>{"a\rb", "unended:"}));
}

TEST_F(SystemTest, TheLineReaderPassesOverOnlyLinesWithoutTheBytes) {
  // The filler is 65531 bytes and its CR LF ends at 65533, so in "abcd" the "c" is byte 65536 and
  // the "d" byte 65537. The searched "cd" itself then lies across the 64 KiB boundary.
  const std::string filler(64 * 1024 - 5, 'y');  // puts the next lines across a read
  const struct {
    const char* name;
    std::string bytes;
    bool in_one_read;  // then the lines given are exactly those that hold the bytes
  } kCases[] = {
      {"crlf", "ab\r\ncd\r\nab\r\n", true},
      {"lone cr", "a\rb\r\nxcd\rcd\r\n", true},
      {"end mark",
       "cd\r\nab\x1a"
       "cd\r\n",
       true},
      {"unended", "cd\r\nab cd", true},
      {"across a read", filler + "\r\nabcd\r\ncd" + filler + "ab\r\nzz\r\ncd\r\n", false},
      {"no line end at all", filler + filler + "cd", false},
      {"long line", std::string(100 * 1024, 'c') + "d\r\nxd\r\n", false},
  };
  for (const auto& test_case : kCases) {
    dos.WriteFile("lines.txt", test_case.bytes);
    std::vector<std::string> every = LinesByBytes(dos, "lines.txt");
    // "q" is in none of the files, so it checks that a filter without a match still leads to the
    // unended rest. "yyab" matches where the filler meets "ab".
    for (const std::string holding : {"cd", "d", "ab", "yyab", "q"}) {
      SCOPED_TRACE(std::string(test_case.name) + ", holding " + holding);
      std::vector<std::string> given = LinesByView(dos, "lines.txt", 200 * 1024, holding);
      // Each line that holds the bytes, in order; any other was one across a read.
      std::vector<std::string> holders;
      // The last entry is the marked rest, which is given whether or not it holds the bytes, so
      // both loops leave it out. Writing i + 1 < size also avoids subtracting from an unsigned
      // size.
      for (size_t i = 0; i + 1 < every.size(); ++i) {
        if (every[i].find(holding) != std::string::npos) holders.push_back(every[i]);
      }
      std::vector<std::string> given_holders;
      for (size_t i = 0; i + 1 < given.size(); ++i) {
        if (given[i].find(holding) != std::string::npos) given_holders.push_back(given[i]);
      }
      EXPECT_EQ(given_holders, holders);
      EXPECT_LE(given.size(), every.size());
      if (test_case.in_one_read) {
        // The extra one is the unended rest. For "crlf" and "cd" the result is "cd" and
        // "unended:", two entries for one holder.
        EXPECT_EQ(given.size(), holders.size() + 1);
      }
      EXPECT_EQ(given.back(), every.back());  // the unended rest, as without
    }
  }
  // Bytes that hold a line end are no filter: every line is given.
  dos.WriteFile("lines.txt", "ab\r\ncd\r\n");
  EXPECT_EQ(LinesByView(dos, "lines.txt", 100, "b\r\nc"), LinesByBytes(dos, "lines.txt"));
}

TEST_F(SystemTest, AppendAddsCrLfAndNeverTruncates) {
  EXPECT_TRUE(dos.AppendText("memo.txt", "one\n").ok);
  // Each LF gains a CR, but a last line without an LF is written as it is, so a later append would
  // continue "three" on the same line.
  EXPECT_TRUE(dos.AppendText("memo.txt", "two\nthree").ok);
  EXPECT_EQ(dos.ReadFile("memo.txt"), "one\r\ntwo\r\nthree");

  dos.WriteFile("old.txt", "kept\r\n");
  const AppendResult result = dos.AppendText("old.txt", "か\n");
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.error, 0);
  EXPECT_EQ(dos.ReadFile("old.txt"), "kept\r\nか\r\n");
  EXPECT_TRUE(reports.empty());
}

TEST_F(SystemTest, AppendCreatesWithTheUmask) {
  const mode_t previous = umask(027);
  // The result is kept in a variable so that the umask is back before the assertion, which could
  // leave the test. The expected mode is 0666 without the bits of 027, which is 0640.
  const bool ok = dos.AppendText("new.txt", "x\n").ok;
  umask(previous);
  ASSERT_TRUE(ok);
  struct stat status;
  ASSERT_EQ(stat(dos.PathOf("new.txt").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST_F(SystemTest, WriteFaultIsCriticalCodeTen) {
  fs::create_symlink("/dev/full", dos.PathOf("full.txt"));
  const AppendResult result = dos.AppendText("full.txt", "lost\n");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, ENOSPC);
  // The place is the mount of the link's target, not the temporary directory that holds the link.
  EXPECT_EQ(reports, (std::vector<CriticalReport>{{10, "/dev"}}));
  // A failed append removes a file it has created, but it must leave a name that was there before.
  EXPECT_TRUE(fs::is_symlink(dos.PathOf("full.txt")));
}

// A file-size limit makes write(2) stop part way, as a full disk does.
class FileSizeLimit {
 public:
  // SIGXFSZ would end the process by default; ignored, it lets write(2) fail with EFBIG. The
  // signal is therefore ignored before the limit is set. The hard limit stays as it was, so the
  // destructor may raise the soft one again without privileges.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, previous_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes first, so no write can meet it once the old signal handling is back.
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit previous_;
  void (*previous_handler_)(int);
};

TEST_F(SystemTest, FailedAppendLeavesTheOldContent) {
  dos.WriteFile("memo.txt", "old\r\n");
  AppendResult grown, created;
  {
    // The 5 bytes of memo.txt leave room for 3 of the 10 to be added, and a new file takes 8 of
    // its 13. Both writes stop part way, so the first file must be cut back to 5 bytes and the
    // second removed. The block lifts the limit before the checks.
    FileSizeLimit limit(8);
    grown = dos.AppendText("memo.txt", "abcdefgh\n");
    created = dos.AppendText("fresh.txt", "abcdefghijk\n");
  }
  EXPECT_FALSE(grown.ok);
  EXPECT_EQ(grown.error, EFBIG);
  EXPECT_EQ(dos.ReadFile("memo.txt"), "old\r\n");
  EXPECT_FALSE(created.ok);
  EXPECT_FALSE(fs::exists(dos.PathOf("fresh.txt")));
  EXPECT_TRUE(reports.empty());
}

TEST_F(SystemTest, OrdinaryFailuresAreNotCritical) {
  dos.WriteFile("plain", "x");
  fs::create_directory(dos.PathOf("folder"));
  struct Row {
    const char* name;
    std::string path;
    int error;
  };
  std::vector<Row> rows = {
      {"a path under a regular file", "plain/memo.txt", ENOTDIR},
      {"a missing directory", "missing/memo.txt", ENOENT},
      {"a directory", "folder", EISDIR},
  };
  if (geteuid() != 0) {  // root writes into any directory
    fs::create_directory(dos.PathOf("locked"));
    // Without owner write permission the directory can be entered and listed, but no file can be
    // created in it.
    fs::permissions(dos.PathOf("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    rows.push_back({"a read-only directory", "locked/memo.txt", EACCES});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const AppendResult result = dos.AppendText(row.path, "text\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, row.error);
    EXPECT_FALSE(dos.CanOpenForAppending(row.path));
    EXPECT_FALSE(dos.CanOpenForReading(row.path));
    // This includes the row for an existing empty directory, so DeleteFile must not remove
    // directories.
    EXPECT_FALSE(dos.DeleteFile(row.path));
  }
  EXPECT_EQ(dos.ReadFile("plain"), "x");
  EXPECT_TRUE(reports.empty());
}

TEST_F(SystemTest, ProbeOpensLeaveNoContentAndDeleteRemoves) {
  EXPECT_FALSE(dos.CanOpenForReading("probe.txt"));
  // This probe creates the file when it is missing, which is why the read probe fails before it
  // and succeeds after it.
  EXPECT_TRUE(dos.CanOpenForAppending("probe.txt"));
  EXPECT_EQ(dos.ReadFile("probe.txt"), "");
  EXPECT_TRUE(dos.CanOpenForReading("probe.txt"));
  EXPECT_TRUE(dos.DeleteFile("probe.txt"));
  EXPECT_FALSE(fs::exists(dos.PathOf("probe.txt")));
  EXPECT_FALSE(dos.DeleteFile("probe.txt"));
  EXPECT_TRUE(reports.empty());
}

// open(2) of a socket fails with ENXIO, a device that is not there.
TEST_F(SystemTest, DeviceFaultOnOpenReportsTheMountPoint) {
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = dos.PathOf("socket");
  // The strict comparison leaves room for the final zero, which is already there because the
  // address was zero-filled; copy() adds none.
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  // Binding creates the socket file. No listen() is needed, since the file is opened by its path
  // and not connected to.
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  TextReader reader;
  EXPECT_FALSE(dos.OpenText(reader, path));
  EXPECT_FALSE(dos.CanOpenForReading(path));
  EXPECT_FALSE(dos.AppendText(path, "x\n").ok);
  close(listener);

  // One report for each of the three calls: the read probe reports a device fault just as the open
  // and the append do.
  ASSERT_EQ(reports.size(), 3u);
  for (const CriticalReport& report : reports) {
    EXPECT_EQ(report.code, 2);
    EXPECT_EQ(report.where, MountPointOf(dos.directory));
  }
}

TEST(CriticalErrorCode, DeviceFaultsMapToDosCodes) {
  struct Row {
    const char* name;
    int error;
    std::optional<int> code;
  };
  // Code 0 is a real critical code, for EROFS, while {} means no critical error. Callers must test
  // whether a value is present, not whether it is non-zero.
  const Row rows[] = {
      {"EROFS", EROFS, 0},      {"ENOMEDIUM", ENOMEDIUM, 2}, {"ENXIO", ENXIO, 2},
      {"ENODEV", ENODEV, 2},    {"ENOSPC", ENOSPC, 10},      {"EDQUOT", EDQUOT, 10},
      {"EIO", EIO, 12},         {"ENOENT", ENOENT, {}},      {"EACCES", EACCES, {}},
      {"ENOTDIR", ENOTDIR, {}}, {"EISDIR", EISDIR, {}},      {"EFBIG", EFBIG, {}},
      {"EPERM", EPERM, {}},     {"no error", 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CriticalErrorCode(row.error), row.code);
  }
}

TEST(MountPointOf, FindsTheMountHoldingTheDirectory) {
  EXPECT_EQ(MountPointOf("/proc/self/status"), "/proc");
  // A path that does not exist still gives the mount of the part that does.
  EXPECT_EQ(MountPointOf("/proc/no/such/file"), "/proc");
  EXPECT_EQ(MountPointOf("/dev/full"), "/dev");
  // The question is which mount holds the entry, so a mount point belongs to the file system above
  // it.
  EXPECT_EQ(MountPointOf("/proc"), "/");
  FakeSystem dos;
  fs::create_symlink("/dev/full", dos.PathOf("full.txt"));
  EXPECT_EQ(MountPointOf("full.txt"), "/dev");
}

// Whether a process with this pid is still there (a zombie counts as gone).
bool IsRunning(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/stat");
  std::string pid_field, name, state;
  return status >> pid_field >> name >> state && state != "Z";
}

TEST_F(SystemTest, AChildProgramEndsOneWayOrAnother) {
  dos.WriteFile("no-interpreter", "#!/no/such/shell\n");
  dos.WriteFile("not-executable", "#!/bin/sh\n");
  // No "#!": the kernel refuses it, and /bin/sh runs it as a script.
  dos.WriteFile("plain-script", "echo ran > plain-ran\n");
  // Its pid and its background child's pid, then it never ends.
  dos.WriteFile("hangs", "#!/bin/sh\nsleep 1000 & echo $$ $! > pids\nexec sleep 1000\n");
  // Stops itself, as a background child that touches the terminal is stopped.
  dos.WriteFile("stops", "#!/bin/sh\nkill -STOP $$\n");
  // "not-executable" is left out on purpose, because its row needs a file without execute
  // permission.
  for (const char* name : {"no-interpreter", "plain-script", "hangs", "stops"}) {
    fs::permissions(dos.PathOf(name), fs::perms::owner_all);
  }
  struct Row {
    const char* name;
    std::string path;
    int limit_ms;
    ProgramRun outcome;
  };
  const std::vector<Row> rows = {
      {"a program that ends", "/bin/true", 5000, ProgramRun::kEnded},
      {"its status is not read back", "/bin/false", 5000, ProgramRun::kEnded},
      {"a missing program", dos.PathOf("no-such-program"), 5000, ProgramRun::kNotStarted},
      {"a script whose interpreter is missing", dos.PathOf("no-interpreter"), 5000,
       ProgramRun::kNotStarted},
      {"a file that may not be run", dos.PathOf("not-executable"), 5000, ProgramRun::kNotStarted},
      {"a script without #!", dos.PathOf("plain-script"), 5000, ProgramRun::kEnded},
      {"a program that never ends", dos.PathOf("hangs"), 300, ProgramRun::kTimedOut},
      {"a program that stops", dos.PathOf("stops"), 60000, ProgramRun::kTimedOut},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RunChildProgram(row.path, {"sw1on"}, row.limit_ms, nullptr), row.outcome);
  }
  EXPECT_EQ(dos.ReadFile("plain-ran"), "ran\n");
  // The whole group was ended, the program's own child too.
  std::ifstream pids(dos.PathOf("pids"));
  pid_t script = 0;
  pid_t background = 0;
  ASSERT_TRUE(pids >> script >> background);
  EXPECT_FALSE(IsRunning(script));
  EXPECT_FALSE(IsRunning(background));
}

TEST_F(SystemTest, ATerminationRequestEndsTheChildAtOnce) {
  // Ignored signals stay ignored across exec, so the sleep ignores TERM and HUP too, and ending it
  // takes a signal that cannot be ignored.
  dos.WriteFile("hangs", "#!/bin/sh\ntrap '' TERM HUP\necho $$ > pid\nexec sleep 1000\n");
  fs::permissions(dos.PathOf("hangs"), fs::perms::owner_all);
  // Asked to end once the child has shown it runs.
  const auto requested = [this] { return dos.ReadFile("pid").has_value(); };
  // The limit is ten minutes, so the outcome comes from the request and not from the time limit.
  EXPECT_EQ(RunChildProgram(dos.PathOf("hangs"), {}, 600000, requested), ProgramRun::kTerminated);
  std::ifstream pid_file(dos.PathOf("pid"));
  pid_t script = 0;
  ASSERT_TRUE(pid_file >> script);
  EXPECT_FALSE(IsRunning(script));
}

TEST_F(SystemTest, RunProgramPutsTheTerminalRightAfterEveryProgramThatRan) {
  std::vector<std::string> calls;
  dos.SetAboutToBlock([&] { calls.push_back("before"); });
  dos.SetAfterProgram([&] { calls.push_back("after"); });
  EXPECT_EQ(dos.RunProgram("/bin/false", {}), ProgramRun::kEnded);
  EXPECT_EQ(dos.RunProgram(dos.PathOf("no-such-program"), {}), ProgramRun::kNotStarted);
  // The first callback runs before it is known whether the program can start, so a failed start
  // leaves a "before" without an "after".
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "after", "before"}));
}

TEST_F(SystemTest, RunProgramPassesWordsWithoutAShellAndQuietStdio) {
  // $$ stays the pid of the main shell inside $( ), so readlink shows that shell's own descriptors
  // and not the pipe of the substitution.
  const std::string script =
      "printf '%s|' \"$@\" > words; "
      "r=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2); printf '%s\\n' \"$r\" > stdio";
  // The "sh" after the script becomes $0, so "$@" starts at "a b". A second shell in between would
  // split that word and expand $HOME and *.
  ASSERT_EQ(dos.RunProgram("/bin/sh", {"-c", script, "sh", "a b", ";", "$HOME", "*"}),
            ProgramRun::kEnded);
  // Both files are there on return: the program was waited for.
  EXPECT_EQ(dos.ReadFile("words"), "a b|;|$HOME|*|");
  EXPECT_EQ(dos.ReadFile("stdio"), "/dev/null\n/dev/null\n/dev/null\n");
}

TEST_F(SystemTest, FindCaseBlindIgnoresAsciiCaseOfTheName) {
  struct Row {
    const char* name;
    std::vector<std::string> files;
    std::string wanted;
    std::string found;  // relative to the directory; empty: the wanted path unchanged
  };
  // In byte order "T" (0x54) comes before "t" (0x74), so "Teno.dic" is chosen over "tENO.DIC".
  const std::vector<Row> rows = {
      {"upper case finds lower case", {"teno.dic"}, "TENO.DIC", "teno.dic"},
      {"lower case finds upper case", {"TENO.NAM"}, "teno.nam", "TENO.NAM"},
      {"the exact name wins", {"TENO.TBL", "teno.tbl"}, "teno.tbl", "teno.tbl"},
      {"the first variant in byte order", {"tENO.DIC", "Teno.dic"}, "teno.dic", "Teno.dic"},
      {"other characters must match", {"teno.dic"}, "teno8.dic", ""},
      {"nothing there", {}, "tenomy.dic", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets its own directory, so files from one row cannot match in the next.
    FakeSystem files;
    for (const std::string& file : row.files) files.WriteFile(file, "x");
    const std::string wanted = files.PathOf(row.wanted);
    EXPECT_EQ(System::FindCaseBlind(wanted), row.found.empty() ? wanted : files.PathOf(row.found));
  }
  dos.WriteFile("teno.dic", "x");
  // A relative name stays relative: no directory is put in front of the result.
  EXPECT_EQ(System::FindCaseBlind("TENO.DIC"), "teno.dic");  // the working directory
}

TEST(PosixSystem, EnvironmentClockAndProgramPath) {
  PosixSystem posix;
  setenv("TENO_TEST_VARIABLE", "a b", 1);
  EXPECT_EQ(posix.GetEnvironment("TENO_TEST_VARIABLE"), "a b");
  unsetenv("TENO_TEST_VARIABLE");
  EXPECT_EQ(posix.GetEnvironment("TENO_TEST_VARIABLE"), std::nullopt);

  const fs::path program = posix.ProgramPath();
  EXPECT_TRUE(program.is_absolute());
  // This is the name of the test executable itself, so renaming that target means changing this
  // line.
  EXPECT_EQ(program.filename(), "console_tests");

  // Nine hours east of UTC, without daylight saving.
  const char* previous_zone = std::getenv("TZ");
  // Copied because the setenv call below may invalidate the pointer that getenv returned.
  const std::string saved_zone = previous_zone != nullptr ? previous_zone : "";
  // POSIX zone strings count hours west of UTC as positive, so -9 means nine hours ahead.
  setenv("TZ", "JST-9", 1);
  tzset();
  const time_t before = time(nullptr);
  const LocalDateTime now = posix.Now();
  const time_t after = time(nullptr);
  if (previous_zone != nullptr) {
    setenv("TZ", saved_zone.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();

  bool matched = false;
  for (time_t moment : {before, after}) {
    // Adding 32400 seconds and splitting the result as UTC gives the local fields without using
    // the zone rules. Both moments are tried because the second may change between the clock
    // calls.
    const time_t shifted = moment + 9 * 3600;
    tm utc;
    gmtime_r(&shifted, &utc);
    const LocalDateTime expected{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                                 utc.tm_hour,        utc.tm_min,     utc.tm_sec};
    matched = matched || (now.year == expected.year && now.month == expected.month &&
                          now.day == expected.day && now.hour == expected.hour &&
                          now.minute == expected.minute && now.second == expected.second);
  }
  EXPECT_TRUE(matched) << now.year << "-" << now.month << "-" << now.day << " " << now.hour << ":"
                       << now.minute << ":" << now.second;
}

}  // namespace
}  // namespace teno
