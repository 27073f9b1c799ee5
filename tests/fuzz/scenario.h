// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// One run of テノ as the fuzzer or a saved case describes it: the files and
// the environment it starts with, its command line and its keys.

#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard.h"

namespace teno::fuzz {

// A thing in the run's directory before the start.
struct Placed {
  enum class Kind { kFile, kFifo, kDirectory, kProgram };  // a program: an executable file
  Kind kind;
  std::string name;   // relative to the run's directory
  std::string bytes;  // a file's content
};

// A key code with this bit set arrives while the program is busy (a
// read-aloud, a cue preview, a child program) rather than at a key read.
constexpr int kDuringWait = 0x10000;
constexpr int kTerminateBits = 0xFFFF;  // key::kTerminate under kDuringWait
constexpr bool IsDuringWait(int code) { return code >= kDuringWait; }
constexpr int DuringWait(int code) {
  return kDuringWait + (code == key::kTerminate ? kTerminateBits : code);
}
// The key itself, without kDuringWait.
constexpr int WithoutWait(int code) {
  if (!IsDuringWait(code)) return code;
  return code - kDuringWait == kTerminateBits ? key::kTerminate : code - kDuringWait;
}

struct Scenario {
  std::vector<std::string> words;  // the command line after the program
  // NAME=VALUE; "$DIR" in a value is the run's directory. TMPDIR is
  // $DIR/tmp unless set here.
  std::vector<std::string> environment;
  std::vector<Placed> placed;
  bool working_directory_gone = false;  // removed after the start
  std::vector<int> keys;                // key codes, key::kTerminate included
};

// The case-file form, one setting a line ("#" comments):
//   args WORD...            env NAME=VALUE         file NAME=BYTES
//   fifo NAME               dir NAME               cwd gone
//   program NAME=BYTES      (an executable file)
//   keys KEYS               (several keys lines add up)
// BYTES and KEYS take \r \n \t \e \b \\ \xHH; KEYS also {N*KEYS} (KEYS N
// times), {TERM} (a termination request) and {WAIT} before a key (it
// arrives during a wait: kDuringWait).
Scenario ParseScenario(std::string_view text, std::string& error);
std::string FormatScenario(const Scenario& scenario);
// The keys as a keys line takes them.
std::string FormatKeys(const std::vector<int>& keys);

}  // namespace teno::fuzz
