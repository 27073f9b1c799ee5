// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

namespace teno {

// Key codes as the key loop knows them (the PC-98 codes).
namespace key {
constexpr int kNone = -1;
// SIGHUP, SIGTERM or SIGINT arrived: the program is asked to end.
constexpr int kTerminate = -2;
constexpr int kBackspace = 8;  // also ←
// A key the program cannot use (Tab, control keys, combinations with Ctrl or
// Alt, sequences it does not know): the PC-98 TAB code, refused everywhere.
constexpr int kUnusable = 9;
constexpr int kDown = 10;
constexpr int kUp = 11;
constexpr int kRight = 12;
constexpr int kReturn = 13;
constexpr int kHome = 26;  // HOME/CLR
constexpr int kEscape = 27;
constexpr int kShiftHome = 30;
constexpr int kHelp = ')';
constexpr int kRollKey = '!';   // ROLL UP, ROLL DOWN, INS, DEL
constexpr int kFunction = 127;  // f-keys and SHIFT+f-keys
}  // namespace key

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for one key and returns its code, without echo; key::kTerminate
  // once a termination signal has arrived.
  virtual int ReadKey() = 0;
  // Returns the pending key (consuming it) or key::kNone at once.
  virtual int PollKey() = 0;
};

}  // namespace teno
