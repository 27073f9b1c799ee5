// SPDX-License-Identifier: LGPL-2.1-or-later
// The terminal's draw after one key (a character echoed and a message on
// the status row), and after a change of every row, through ncursesw onto a
// pseudo-terminal of 80 x 25 whose output is read and thrown away. Only the
// draw is timed: pausing the benchmark's own timer between draws cost about
// 1.5 us a round, which was counted as drawing.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

#include "console/devices/terminal.h"
#include "console/pc98_screen.h"

namespace {

// Standard input and output on a pseudo-terminal for the whole run; a
// thread reads what curses writes so the writes never block.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    winsize size{};
    size.ws_row = teno::Pc98Screen::kRows;
    size.ws_col = teno::Pc98Screen::kColumns;
    int secondary = -1;
    if (openpty(&primary_, &secondary, nullptr, nullptr, &size) != 0) {
      std::perror("openpty");
      std::exit(1);
    }
    saved_stdin_ = dup(STDIN_FILENO);
    saved_stdout_ = dup(STDOUT_FILENO);
    dup2(secondary, STDIN_FILENO);
    dup2(secondary, STDOUT_FILENO);
    close(secondary);
    reader_ = std::thread([this] { Drain(); });
  }
  ~PseudoTerminal() {
    stop_ = true;
    reader_.join();
    dup2(saved_stdin_, STDIN_FILENO);
    dup2(saved_stdout_, STDOUT_FILENO);
    close(primary_);
  }

 private:
  void Drain() {
    char bytes[4096];
    while (!stop_) {
      pollfd wait{primary_, POLLIN, 0};
      if (poll(&wait, 1, 10) > 0 && read(primary_, bytes, sizeof bytes) < 0) return;
    }
  }

  int primary_ = -1;
  int saved_stdin_ = -1;
  int saved_stdout_ = -1;
  std::atomic<bool> stop_ = false;
  std::thread reader_;
};

struct TerminalRun {
  TerminalRun() {
    setenv("TERM", "xterm-256color", 1);
    std::string error;
    terminal = teno::Terminal::Open(screen, teno::KeyDecoder::kDefaultEscapeDelayMs, error);
    if (terminal == nullptr) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
    for (int row = 3; row <= 23; ++row) WriteTextLine(row);
    screen.MoveCursor(1, 25);
    screen.Write("\x1b[46m 点字書側点番号式 \x1b[m");
    terminal->DrawIfChanged();
  }
  ~TerminalRun() { terminal->Close(); }

  // A line of text unlike its neighbours, so a scroll changes every row.
  void WriteTextLine(int row) {
    screen.MoveCursor(1, row);
    screen.Write("きょうは はれ。ﾃﾝｷｰ abc 漢字の行 " + std::to_string(++lines_written));
  }

  int lines_written = 0;

  PseudoTerminal pty;
  teno::Pc98Screen screen;
  std::unique_ptr<teno::Terminal> terminal;
};

double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void TimeDraw(benchmark::State& state, teno::Terminal& terminal) {
  const double start = MonotonicSeconds();
  terminal.DrawIfChanged();
  state.SetIterationTime(MonotonicSeconds() - start);
}

// One key: a character typed at the cursor and a message on the status row,
// the cursor back after the character, as the status line keeps it.
void BM_RedrawAfterOneKey(benchmark::State& state) {
  TerminalRun run;
  run.screen.MoveCursor(1, 23);
  int keys = 0;
  for (auto _ : state) {
    if (run.screen.CursorColumn() > 70) run.screen.MoveCursor(1, 23);
    const bool wide = ++keys % 2 == 0;
    run.screen.Write(wide ? "か" : "ﾃ");
    const int text_column = run.screen.CursorColumn();
    run.screen.MoveCursor(45, 24);
    run.screen.Write(wide ? "\x1b[22m改行\x1b[m" : "\x1b[22m空白\x1b[m");
    run.screen.MoveCursor(text_column, 23);
    TimeDraw(state, *run.terminal);
  }
}
BENCHMARK(BM_RedrawAfterOneKey)->UseManualTime();

// Every row changed: the text area scrolled.
void BM_RedrawAfterScroll(benchmark::State& state) {
  TerminalRun run;
  for (auto _ : state) {
    run.screen.MoveCursor(1, 3);
    run.screen.DeleteLine();
    run.screen.MoveCursor(1, 23);
    run.screen.InsertLine();
    run.WriteTextLine(23);
    TimeDraw(state, *run.terminal);
  }
}
BENCHMARK(BM_RedrawAfterScroll)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
