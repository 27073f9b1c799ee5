// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/devices/terminal.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <string_view>
#include <type_traits>
#include <utility>

#include "console/shift_jis.h"

namespace teno {
namespace {

// Everything the signal handlers touch; set up before curses starts.
volatile sig_atomic_t g_termination_requested = 0;
volatile sig_atomic_t g_resize_pending = 0;
volatile sig_atomic_t g_continued = 0;  // after a stop, the terminal is to be taken back
volatile sig_atomic_t g_curses_active = 0;
int g_wake_pipe[2] = {-1, -1};  // a handler's byte ends the wait of ReadKey
// The bytes that give the terminal back from inside a handler.
char g_restore_bytes[512];
size_t g_restore_length = 0;
termios g_original_termios;
bool g_have_original_termios = false;
// The dispositions found at start: put back at close, and the crash
// handlers pass the signal on to them (a sanitizer's report, a core dump).
struct sigaction g_original_actions[NSIG];
Terminal* g_open_terminal = nullptr;

// Every catchable signal whose default would end the program asks it to
// save the text and end, as SIGTERM does; the real-time signals too.
constexpr int kRequestSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGUSR1,
                                   SIGUSR2, SIGALRM, SIGPROF, SIGVTALRM, SIGXCPU,
                                   SIGSYS,  SIGTRAP, SIGIO,   SIGPWR,    SIGSTKFLT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

template <typename Action>
void ForEachRequestSignal(Action action) {
  for (int signal_number : kRequestSignals) action(signal_number);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    action(signal_number);
  }
}

template <typename Action>
void ForEachHandledSignal(Action action) {
  ForEachRequestSignal(action);
  action(SIGWINCH);
  action(SIGTSTP);
  for (int signal_number : kCrashSignals) action(signal_number);
}
// Room for the crash handlers when the stack itself overflowed.
alignas(16) char g_alternate_stack[64 * 1024];

// Curses colour numbers, indexed by Color.
constexpr short kCursesColors[] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
static_assert(sizeof kCursesColors / sizeof kCursesColors[0] == 8);

// White on black is curses' own pair 0, which it sets again at the end of
// every refresh: white text then needs no colour change of its own.
short PairOf(Color color) {
  return color == Color::kWhite ? 0 : static_cast<short>(static_cast<int>(color) + 1);
}

void WriteAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}

void WakeUp() {
  const int saved_errno = errno;
  const char byte = 0;
  if (g_wake_pipe[1] >= 0 && write(g_wake_pipe[1], &byte, 1) < 0) {
    // A full pipe already holds a wake-up.
  }
  errno = saved_errno;
}

void OnTerminationRequest(int) {
  g_termination_requested = 1;
  WakeUp();
}

void OnResize(int) {
  g_resize_pending = 1;
  WakeUp();
}

// Async-signal-safe: write(2) and tcsetattr only.
void RestoreFromSignal() {
  if (!g_curses_active) return;
  g_curses_active = 0;
  WriteAll(STDOUT_FILENO, g_restore_bytes, g_restore_length);
  if (g_have_original_termios) tcsetattr(STDIN_FILENO, TCSANOW, &g_original_termios);
}

void OnCrash(int signal_number) {
  RestoreFromSignal();
  sigaction(signal_number, &g_original_actions[signal_number], nullptr);
  raise(signal_number);  // delivered to the original disposition on return
}

// Puts in the handler and keeps the disposition found, in one call.
// A stop (SIGTSTP; in raw mode no key raises it) gives the terminal back,
// stops, and once continued has the program take the terminal again.
// Curses would do this itself, but then guards every refresh against the
// signal with two calls; finding it caught, it leaves it alone.
void OnStop(int signal_number) {
  const int saved_errno = errno;
  const bool active = g_curses_active;
  RestoreFromSignal();
  struct sigaction handler;
  sigaction(signal_number, &g_original_actions[signal_number], &handler);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, signal_number);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(signal_number);  // stopped here until continued
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  sigaction(signal_number, &handler, nullptr);
  if (active) {
    g_curses_active = 1;
    g_continued = 1;
    WakeUp();
  }
  errno = saved_errno;
}

void Install(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal_number, &action, &g_original_actions[signal_number]);
}

// Before curses starts, so that curses, finding them caught, leaves them
// alone, and what is kept is the disposition the program was started with.
void InstallSignalHandlers() {
  // Blocked meanwhile: a signal that was ignored and arrives before it is
  // ignored again is then dropped, not taken as a request.
  sigset_t requests;
  sigemptyset(&requests);
  ForEachRequestSignal([&](int signal_number) { sigaddset(&requests, signal_number); });
  sigaddset(&requests, SIGTSTP);
  sigset_t previous_mask;
  const bool blocked = pthread_sigmask(SIG_BLOCK, &requests, &previous_mask) == 0;
  ForEachRequestSignal([](int signal_number) {
    Install(signal_number, OnTerminationRequest, SA_RESTART);
    // Started with nohup or in the background: stay as asked.
    if (g_original_actions[signal_number].sa_handler == SIG_IGN) {
      sigaction(signal_number, &g_original_actions[signal_number], nullptr);
    }
  });
  // A stop found ignored or handled stays so, as curses would leave it.
  Install(SIGTSTP, OnStop, SA_RESTART);
  if (g_original_actions[SIGTSTP].sa_handler != SIG_DFL) {
    sigaction(SIGTSTP, &g_original_actions[SIGTSTP], nullptr);
  }
  if (blocked) pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);
  Install(SIGWINCH, OnResize, SA_RESTART);
  stack_t current;
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
    stack_t alternate{};
    alternate.ss_sp = g_alternate_stack;
    alternate.ss_size = sizeof g_alternate_stack;
    sigaltstack(&alternate, nullptr);
  }
  for (int signal_number : kCrashSignals) Install(signal_number, OnCrash, SA_ONSTACK);
}

void RestoreOriginalSignalActions() {
  ForEachHandledSignal([](int signal_number) {
    sigaction(signal_number, &g_original_actions[signal_number], nullptr);
  });
}

// A terminfo string, or "" when the terminal has none.
const char* Capability(const char* name) {
  const char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<const char*>(-1) ? "" : value;
}

void AppendRestoreBytes(std::string_view bytes) {
  const size_t room = sizeof g_restore_bytes - g_restore_length;
  const size_t length = bytes.size() < room ? bytes.size() : room;
  bytes.copy(g_restore_bytes + g_restore_length, length);
  g_restore_length += length;
}

// What endwin would send, for the handlers that cannot call it.
void PrepareRestoreBytes(bool linux_console) {
  g_restore_length = 0;
  for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) {
    AppendRestoreBytes(Capability(name));
  }
  if (linux_console) AppendRestoreBytes("\x1b>");
}

bool CodesetIsUtf8() { return std::string_view(nl_langinfo(CODESET)) == "UTF-8"; }

// The environment's locale if it is UTF-8, else C.UTF-8; the program has
// usually set the environment's by now.
void UseUtf8Locale() {
  if (CodesetIsUtf8()) return;
  if (std::setlocale(LC_CTYPE, "") != nullptr && CodesetIsUtf8()) return;
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

int64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool QuerySize(int& rows, int& columns) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return false;
  }
  rows = size.ws_row;
  columns = size.ws_col;
  return true;
}

bool TooSmall(int rows, int columns) {
  return rows < Terminal::kMinRows || columns < Terminal::kMinColumns;
}

std::string SizeText(int rows, int columns) {
  return std::to_string(columns) + "x" + std::to_string(rows);
}

std::string TooSmallMessage(int rows, int columns) {
  return "teno: the terminal is " + SizeText(rows, columns) + "; it needs at least " +
         SizeText(Terminal::kMinRows, Terminal::kMinColumns) + " (columns x rows)";
}

// UTF-8 as wide characters; "?" for what does not decode.
std::wstring Widen(std::string_view utf8) {
  std::wstring wide;
  std::mbstate_t state{};
  while (!utf8.empty()) {
    wchar_t glyph = 0;
    const size_t length = std::mbrtowc(&glyph, utf8.data(), utf8.size(), &state);
    if (length == 0 || length > utf8.size()) {
      wide += L'?';
      break;
    }
    wide += glyph;
    utf8.remove_prefix(length);
  }
  return wide;
}

// A glyph that takes one column; "?" for anything else.
wchar_t OneColumn(wchar_t glyph) { return wcwidth(glyph) == 1 ? glyph : L'?'; }

// How a character shows, worked out once for each byte or pair: converting
// every cell at every redraw cost more than the drawing itself.
struct PairGlyph {
  enum class Kind : uint8_t { kUnknown, kWide, kNarrow, kMarks };
  Kind kind = Kind::kUnknown;
  wchar_t first = 0;   // the wide or narrow glyph, or the lead byte's mark
  wchar_t second = 0;  // the trail byte's mark
};

// A single byte: a blank for control bytes, "?" for what shows no glyph.
// Worked out as bytes turn up: all 256 at once cost the first draw more than
// the drawing itself.
wchar_t SingleGlyph(unsigned char byte) {
  static std::array<wchar_t, 256> glyphs{};  // 0: not yet worked out
  wchar_t& glyph = glyphs[byte];
  if (glyph == 0) {
    const std::wstring wide = Widen(ShiftJisToUtf8(std::string(1, static_cast<char>(byte))));
    glyph = IsControlByte(byte) ? L' ' : wide.empty() ? L'?' : OneColumn(wide[0]);
  }
  return glyph;
}

PairGlyph WorkOutPair(unsigned char lead, unsigned char trail) {
  const std::wstring glyphs =
      Widen(ShiftJisToUtf8(std::string{static_cast<char>(lead), static_cast<char>(trail)}));
  if (glyphs.size() == 1 && wcwidth(glyphs[0]) == 2) return {PairGlyph::Kind::kWide, glyphs[0], 0};
  if (glyphs.size() == 1 && wcwidth(glyphs[0]) == 1)
    return {PairGlyph::Kind::kNarrow, glyphs[0], 0};
  // No character the terminal can show: a mark for each byte.
  return {PairGlyph::Kind::kMarks, glyphs.size() > 0 ? OneColumn(glyphs[0]) : L'?',
          glyphs.size() > 1 ? OneColumn(glyphs[1]) : L'?'};
}

// Kept for the lead bytes only (0x81-0x9F, 0xE0-0xFC), filled as pairs turn up.
const PairGlyph& GlyphOfPair(unsigned char lead, unsigned char trail) {
  constexpr int kLowLeads = 0x9F - 0x81 + 1;
  constexpr int kLeads = kLowLeads + (0xFC - 0xE0 + 1);
  static std::array<PairGlyph, kLeads * 256> glyphs;
  static PairGlyph outside;  // a lead byte the screen should not have paired
  if (!IsShiftJisLeadByte(lead)) return outside = WorkOutPair(lead, trail);
  const int row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + kLowLeads;
  PairGlyph& glyph = glyphs[row * 256 + trail];
  if (glyph.kind == PairGlyph::Kind::kUnknown) glyph = WorkOutPair(lead, trail);
  return glyph;
}

// Cells compare as bytes: a row is one memcmp, not 80 comparisons of four fields.
static_assert(std::has_unique_object_representations_v<ScreenCell>);
bool SameCells(const ScreenCell* a, const ScreenCell* b, size_t count) {
  return std::memcmp(a, b, count * sizeof(ScreenCell)) == 0;
}
// One cell as one word, so a scan along a row is one compare a cell.
static_assert(sizeof(ScreenCell) == sizeof(uint32_t));
bool SameCell(const ScreenCell& a, const ScreenCell& b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

int DiscardByte(int) { return 0; }

void CloseOpenTerminalAtExit() {
  if (g_open_terminal != nullptr) g_open_terminal->Close();
}

}  // namespace

std::unique_ptr<Terminal> Terminal::Open(const Pc98Screen& screen, int escape_delay_ms,
                                         std::string& error) {
  // The mode to give back, read at once as the test for a terminal.
  g_have_original_termios = tcgetattr(STDIN_FILENO, &g_original_termios) == 0;
  if (!g_have_original_termios || !isatty(STDOUT_FILENO)) {
    error = kNotATerminal;
    return nullptr;
  }
  int rows = 0;
  int columns = 0;
  if (QuerySize(rows, columns) && TooSmall(rows, columns)) {
    error = TooSmallMessage(rows, columns);
    return nullptr;
  }
  UseUtf8Locale();
  InstallSignalHandlers();
  const char* term = std::getenv("TERM");
  const std::string term_name = term != nullptr ? term : "";
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    RestoreOriginalSignalActions();
    error = "teno: cannot use the terminal type \"" + term_name + "\"";
    return nullptr;
  }
  // The screen is drawn by placing every cell: a terminal that cannot move
  // its cursor would show rubbish.
  if (*Capability("cup") == '\0') {
    endwin();
    RestoreOriginalSignalActions();
    error = "teno: the terminal type \"" + term_name +
            "\" cannot move the cursor; teno needs one that can, such as xterm, "
            "the Linux console or tmux";
    return nullptr;
  }
  if (TooSmall(LINES, COLS)) {
    endwin();
    RestoreOriginalSignalActions();
    error = TooSmallMessage(LINES, COLS);
    return nullptr;
  }
  return std::unique_ptr<Terminal>(
      new Terminal(screen, KeypadDialectFor(term_name), escape_delay_ms));
}

Terminal::Terminal(const Pc98Screen& screen, KeypadDialect dialect, int escape_delay_ms)
    : screen_(screen),
      decoder_(dialect),
      escape_delay_ms_(escape_delay_ms),
      linux_console_(dialect == KeypadDialect::kLinuxConsole) {
  // Until curses has been ended and refreshed once, it flushes its output at
  // every cursor move: a one-key draw went out in four writes, which cost
  // the terminal more than the drawing itself. Before anything is drawn,
  // and with nothing to copy: the screen is blank.
  endwin();
  untouchwin(stdscr);
  wrefresh(stdscr);
  // raw() also stops keys from raising signals, so there is no interrupt
  // whose flush intrflush could turn off.
  raw();
  noecho();
  nonl();
  // The keys are read as bytes and decoded by KeyDecoder, whatever the
  // terminfo entry says: curses' own keypad handling would only build a key
  // table that is never used.
  WriteKeypadMode(true);
  // Without this curses stops drawing while keys wait to be read.
  typeahead(-1);
  if (has_colors() && start_color() == OK) {
    colors_ = true;
    for (int color = 0; color < 8; ++color) {
      if (static_cast<Color>(color) == Color::kWhite) continue;
      init_pair(PairOf(static_cast<Color>(color)), kCursesColors[color], COLOR_BLACK);
    }
    ForgetPen();  // start_color left the terminal's own colours
  }
  if (g_wake_pipe[0] < 0 && pipe2(g_wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    g_wake_pipe[0] = g_wake_pipe[1] = -1;
  }
  PrepareRestoreBytes(linux_console_);
  // Curses has set the mode by now; an outside program may change it.
  have_program_mode_ = tcgetattr(STDIN_FILENO, &program_mode_) == 0;
  g_open_terminal = this;
  static const bool registered = std::atexit(CloseOpenTerminalAtExit) == 0;
  (void)registered;
  g_curses_active = 1;
}

Terminal::~Terminal() { Close(); }

void Terminal::Close() {
  if (closed_) return;
  DrawIfChanged();
  closed_ = true;
  endwin();
  WriteKeypadMode(false);
  g_curses_active = 0;
  RestoreOriginalSignalActions();
  g_open_terminal = nullptr;
}

int Terminal::ReadKey() {
  for (;;) {
    const int code = TakeKey();
    if (code != key::kNone) return code;
    DrawIfChanged();
    WaitForInput(decoder_.Pending() ? EscapeTimeLeftMs() : -1);
    ReadInput();
    ExpireEscape();
  }
}

int Terminal::PollKey() {
  DrawIfChanged();
  ReadInput();
  ExpireEscape();
  return TakeKey();
}

int Terminal::TakeKey() {
  if (g_termination_requested || input_ended_) return key::kTerminate;
  if (keys_.empty()) return key::kNone;
  const int code = keys_.front();
  keys_.pop_front();
  return code;
}

void Terminal::WaitForInput(int timeout_ms) {
  const int braille = braille_ != nullptr ? braille_->KeyDescriptor() : -1;
  pollfd waits[] = {{STDIN_FILENO, POLLIN, 0}, {g_wake_pipe[0], POLLIN, 0}, {braille, POLLIN, 0}};
  if (poll(waits, braille >= 0 ? 3 : 2, timeout_ms) <= 0) return;
  // A server gone shows as a hang-up: TakeKeys then lets the display go.
  if (waits[2].revents != 0) braille_->TakeKeys();
  if (!(waits[1].revents & POLLIN)) return;
  char drained[64];
  while (read(g_wake_pipe[0], drained, sizeof drained) > 0) {
  }
}

void Terminal::ReadInput() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) <= 0) return;
  unsigned char bytes[256];
  const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (count <= 0) {
    input_ended_ = true;  // end of file or EIO: the terminal went away
    return;
  }
  for (ssize_t i = 0; i < count; ++i) {
    for (const int code : decoder_.Feed(bytes[i])) keys_.push_back(code);
  }
  last_byte_ms_ = MonotonicMs();
}

int Terminal::EscapeTimeLeftMs() const {
  const int64_t left = escape_delay_ms_ - (MonotonicMs() - last_byte_ms_);
  return left > 0 ? static_cast<int>(left) : 0;
}

void Terminal::ExpireEscape() {
  if (!decoder_.Pending() || EscapeTimeLeftMs() > 0) return;
  const int code = decoder_.TimeOut();
  if (code != key::kNone) keys_.push_back(code);
}

void Terminal::DrawIfChanged() {
  if (closed_) return;
  if (g_continued) {
    g_continued = 0;
    TakeBackAfterStop();
  }
  if (g_resize_pending) {
    g_resize_pending = 0;
    ApplyResize();
  }
  if (!must_draw_ && !must_clear_ && screen_.Generation() == drawn_generation_) return;
  drawn_generation_ = screen_.Generation();
  if (std::exchange(must_clear_, false)) {
    ClearInTerminalPen();
    must_draw_ = true;
  }
  Draw(std::exchange(must_draw_, false));
}

void Terminal::Reclaim() {
  if (closed_) return;
  if (have_program_mode_) tcsetattr(STDIN_FILENO, TCSANOW, &program_mode_);
  WriteKeypadMode(true);
  // Curses no longer knows what the terminal shows.
  must_clear_ = true;
  DrawIfChanged();
}

void Terminal::TakeBackAfterStop() {
  // The shell may have changed the terminal's mode meanwhile: that is the
  // mode to give back from now on.
  def_shell_mode();
  g_have_original_termios = tcgetattr(STDIN_FILENO, &g_original_termios) == 0;
  // Ended and refreshed, curses sets the program's mode and screen again.
  endwin();
  WriteKeypadMode(true);
  must_clear_ = true;
}

void Terminal::WriteKeypadMode(bool on) const {
  // The Linux console's terminfo has no keypad-application strings.
  const std::string_view bytes =
      linux_console_ ? (on ? "\x1b=" : "\x1b>") : Capability(on ? "smkx" : "rmkx");
  WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
}

bool Terminal::TerminationRequested() const { return g_termination_requested || input_ended_; }

void Terminal::ApplyResize() {
  int rows = 0;
  int columns = 0;
  if (QuerySize(rows, columns)) resizeterm(rows, columns);
  must_clear_ = true;
}

void Terminal::ClearInTerminalPen() {
  werase(stdscr);
  clearok(curscr, TRUE);
  wrefresh(stdscr);
  ForgetPen();
}

void Terminal::ForgetPen() {
  if (colors_) vid_puts(A_NORMAL, PairOf(Color::kBlack), nullptr, DiscardByte);
}

void Terminal::Draw(bool every_row) {
  if (TooSmall(LINES, COLS)) {
    DrawTooSmallNotice();
    return;
  }
  overlays_.clear();
  // A whole screen is put on a blank window: most of its cells are blanks.
  static constexpr std::array<ScreenCell, Pc98Screen::kColumns> kBlankRow{};
  if (every_row) werase(stdscr);
  for (int row = 1; row <= Pc98Screen::kRows; ++row) {
    const std::span<const ScreenCell, Pc98Screen::kColumns> cells = screen_.RowCells(row);
    DrawnRow& drawn = drawn_rows_[row - 1];
    if (!every_row && SameCells(cells.data(), drawn.cells.data(), cells.size())) continue;
    // A row that held an overlay may still show its glyph where curses
    // believes there are blanks: curses repaints it whole, and its overlays
    // are written again.
    if (drawn.overlaid) wredrawln(stdscr, row - 1, 1);
    const size_t overlays_before = overlays_.size();
    DrawRow(row, cells, every_row ? &kBlankRow : drawn.overlaid ? nullptr : &drawn.cells);
    std::copy(cells.begin(), cells.end(), drawn.cells.begin());
    drawn.overlaid = overlays_.size() != overlays_before;
  }
  const int cursor_row = std::clamp(screen_.CursorRow(), 1, Pc98Screen::kRows);
  const int cursor_column = std::clamp(screen_.CursorColumn(), 1, Pc98Screen::kColumns);
  wmove(stdscr, cursor_row - 1, cursor_column - 1);
  curs_set(screen_.CursorVisible() ? 1 : 0);
  wrefresh(stdscr);
  WriteOverlays();
}

void Terminal::DrawRow(int row, std::span<const ScreenCell, Pc98Screen::kColumns> cells,
                       const std::array<ScreenCell, Pc98Screen::kColumns>* drawn) {
  int first = 1;
  int last = Pc98Screen::kColumns;
  if (drawn != nullptr) {
    // Only the span that changed: a one-key change need not walk the row.
    while (first <= last && SameCell(cells[first - 1], (*drawn)[first - 1])) ++first;
    while (last > first && SameCell(cells[last - 1], (*drawn)[last - 1])) --last;
    // A trail right after a lead is the second half of a pair: start at its lead.
    if (first > 1 && first <= last && cells[first - 1].kind == ScreenCell::Kind::kTrail &&
        cells[first - 2].kind == ScreenCell::Kind::kLead) {
      --first;
    }
  }
  for (int column = first; column <= last; ++column) {
    const ScreenCell& cell = cells[column - 1];
    const bool pair = cell.kind == ScreenCell::Kind::kLead && column < Pc98Screen::kColumns &&
                      cells[column].kind == ScreenCell::Kind::kTrail;
    const int width = pair ? 2 : 1;
    const bool unchanged =
        drawn != nullptr && SameCells(&cell, drawn->data() + (column - 1), width);
    if (!unchanged) {
      if (pair) {
        DrawPair(row, column, cell, cells[column]);
      } else {
        DrawCell(row, column, cell);
      }
    }
    column += width - 1;
  }
}

void Terminal::DrawCell(int row, int column, const ScreenCell& cell) {
  const Look look{cell.color, cell.reverse};
  // A half of a pair cut apart shows as a blank.
  Put(row, column, cell.kind == ScreenCell::Kind::kSingle ? SingleGlyph(cell.byte) : L' ', look);
}

void Terminal::DrawPair(int row, int column, const ScreenCell& lead, const ScreenCell& trail) {
  const Look look{lead.color, lead.reverse};
  const PairGlyph& glyph = GlyphOfPair(lead.byte, trail.byte);
  switch (glyph.kind) {
    case PairGlyph::Kind::kWide:
      Put(row, column, glyph.first, look);
      return;
    case PairGlyph::Kind::kNarrow:
      Put(row, column, L' ', look);
      Put(row, column + 1, L' ', look);
      overlays_.push_back(
          {row, column,
           ShiftJisToUtf8(std::string{static_cast<char>(lead.byte), static_cast<char>(trail.byte)}),
           look});
      return;
    case PairGlyph::Kind::kUnknown:
    case PairGlyph::Kind::kMarks:
      Put(row, column, glyph.first, look);
      Put(row, column + 1, glyph.second, look);
      return;
  }
}

void Terminal::Put(int row, int column, wchar_t glyph, Look look) {
  const wchar_t text[] = {glyph, L'\0'};
  cchar_t cell;
  setcchar(&cell, text, look.reverse ? A_REVERSE : A_NORMAL, colors_ ? PairOf(look.color) : 0,
           nullptr);
  mvwadd_wch(stdscr, row - 1, column - 1, &cell);
}

std::string Terminal::LookBytes(Look look) const {
  std::string bytes = Capability("sgr0");
  if (colors_) {
    bytes += tiparm(Capability("setaf"), kCursesColors[static_cast<int>(look.color)]);
    bytes += tiparm(Capability("setab"), COLOR_BLACK);
  }
  if (look.reverse) bytes += Capability("rev");
  return bytes;
}

void Terminal::WriteOverlays() {
  if (overlays_.empty()) return;
  const char* move = Capability("cup");
  if (*move == '\0') return;
  std::string bytes;
  for (const Overlay& overlay : overlays_) {
    bytes += tiparm(move, overlay.row - 1, overlay.column - 1);
    bytes += LookBytes(overlay.look);
    bytes += overlay.utf8;
  }
  // Back to the pen and the cursor that curses left and believes in: after
  // a refresh, its pair 0, which it takes for white on black.
  bytes += LookBytes({Color::kWhite, false});
  int cursor_row = 0;
  int cursor_column = 0;
  getyx(stdscr, cursor_row, cursor_column);
  bytes += tiparm(move, cursor_row, cursor_column);
  WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
  vid_attr(A_NORMAL, 0, nullptr);
}

void Terminal::DrawTooSmallNotice() {
  werase(stdscr);
  const std::string notice = TooSmallMessage(LINES, COLS);
  // Curses carries it on to the next row where the window is narrower.
  mvwaddstr(stdscr, 0, 0, notice.c_str());
  curs_set(0);
  wrefresh(stdscr);
  overlays_.clear();
  must_draw_ = true;  // the notice covered the rows drawn before
}

}  // namespace teno
