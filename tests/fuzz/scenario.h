// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// One run of テノ as the fuzzer or a saved case describes it: the files and
// the environment it starts with, its command line and its keys.

#include <string>
#include <string_view>
#include <vector>

namespace teno::fuzz {

// A thing in the run's directory before the start.
struct Placed {
  enum class Kind { kFile, kFifo, kDirectory };
  Kind kind;
  std::string name;   // relative to the run's directory
  std::string bytes;  // a file's content
};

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
//   keys KEYS               (several keys lines add up)
// BYTES and KEYS take \r \n \t \e \b \\ \xHH; KEYS also {N*KEYS} (KEYS N
// times) and {TERM} (a termination request).
Scenario ParseScenario(std::string_view text, std::string& error);
std::string FormatScenario(const Scenario& scenario);
// The keys as a keys line takes them.
std::string FormatKeys(const std::vector<int>& keys);

}  // namespace teno::fuzz
