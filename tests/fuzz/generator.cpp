// SPDX-License-Identifier: LGPL-2.1-or-later
#include "fuzz/generator.h"

#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "console/keyboard.h"

namespace teno::fuzz {
namespace {

using Random = std::mt19937_64;

size_t Below(Random& random, size_t bound) {
  return std::uniform_int_distribution<size_t>(0, bound - 1)(random);
}
bool OneIn(Random& random, size_t n) { return Below(random, n) == 0; }

template <typename T, size_t N>
const T& Pick(Random& random, const std::array<T, N>& items) {
  return items[Below(random, N)];
}

// Phrase-table lines: plain, double-byte, cut inside a character, too long,
// empty, and every kind of control byte a file can hold.
const std::array<std::string, 16> kPhraseLines = {
    "Good morning",
    "こんにちは、テノです。",
    "\x1b[20Aup twenty rows",
    "tab\there",
    "bell\x07 and backspace\b",
    std::string("nul\0inside", 10),
    "carriage\rreturn",
    "before the end mark\x1a after it",
    "delete\x7f byte",
    "\x1b[>5h\x1b[2J\x1b[1;1H",
    std::string(100, 'a'),
    std::string(78, 'b') + "あ",
    "",
    "ｶﾀｶﾅ ﾃﾝｷｰ",
    "\x1b[17m red \x1b[m",
    "    ",
};

// Save names as the name script, the command line or TENOTXT may give
// them: usable, in a missing directory, devices, a FIFO, a directory.
const std::array<std::string, 11> kSaveNames = {
    "memo.txt", "nodir/memo.txt", "/dev/full", "/dev/null",       "fifo",
    "dir",      "MEMO.TXTX",      "a.b.txtx",  "ctl\x1b[2Jx.txt", std::string(40, 'n') + ".txt",
    "",
};

const std::array<std::string_view, 9> kSwitches = {"m2", "m3", "m4", "g1", "g2",
                                                   "z1", "z2", "d6", "d8"};

std::string Lines(Random& random, size_t count, const std::string& (*line)(Random&)) {
  std::string text;
  const std::string_view end = OneIn(random, 2) ? "\r\n" : "\n";
  for (size_t i = 0; i < count; ++i) text += line(random) + std::string(end);
  return text;
}

const std::string& PhraseLine(Random& random) { return Pick(random, kPhraseLines); }
const std::string& NameLine(Random& random) { return Pick(random, kSaveNames); }

// A data file: absent, a FIFO, a directory, or lines (under its name or in
// capitals, which a case-blind lookup finds too).
void PlaceDataFile(Random& random, Scenario& setup, std::string_view name,
                   const std::string& (*line)(Random&)) {
  switch (Below(random, 8)) {
    case 0:
      return;
    case 1:
      setup.placed.push_back({Placed::Kind::kFifo, std::string(name), ""});
      return;
    case 2:
      setup.placed.push_back({Placed::Kind::kDirectory, std::string(name), ""});
      return;
    default: {
      std::string file(name);
      if (OneIn(random, 4)) {
        for (char& c : file) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
      setup.placed.push_back({Placed::Kind::kFile, file, Lines(random, Below(random, 9), line)});
    }
  }
}

// One of the sample data files of the build, read once.
const std::string& SampleFile(const std::string& name) {
  static std::map<std::string, std::string> files;
  const auto found = files.find(name);
  if (found != files.end()) return found->second;
  std::ifstream file(std::string(TENO_SAMPLE_DATA) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return files[name] = bytes.str();
}

// A dictionary: absent, a FIFO, a directory, the sample whole or cut
// anywhere (inside a character too), or phrase-table rubbish.
void PlaceDictionary(Random& random, Scenario& setup, const std::string& name) {
  const std::string& sample = SampleFile(name);
  switch (Below(random, 8)) {
    case 0:
      return;
    case 1:
      setup.placed.push_back({Placed::Kind::kFifo, name, ""});
      return;
    case 2:
      setup.placed.push_back({Placed::Kind::kDirectory, name, ""});
      return;
    case 3:
      setup.placed.push_back(
          {Placed::Kind::kFile, name, Lines(random, Below(random, 9), PhraseLine)});
      return;
    case 4:
      setup.placed.push_back(
          {Placed::Kind::kFile, name, sample.substr(0, Below(random, sample.size() + 1))});
      return;
    default:
      setup.placed.push_back({Placed::Kind::kFile, name, sample});
  }
}

std::string SwitchWord(Random& random) {
  std::string word = OneIn(random, 2) ? "/" : "-";
  for (size_t i = Below(random, 4); i > 0; --i) word += Pick(random, kSwitches);
  if (OneIn(random, 8)) word += "x9";
  return word;
}

void Add(std::deque<int>& keys, std::string_view typed) {
  for (char c : typed) keys.push_back(static_cast<unsigned char>(c));
}

// Dot keys in any order, some twice, then what completes the cell.
void Cell(Random& random, std::deque<int>& keys) {
  for (size_t i = Below(random, 6) + 1; i > 0; --i) {
    keys.push_back('1' + static_cast<int>(Below(random, 6)));
  }
  const size_t end = Below(random, 20);
  if (end < 16) {
    keys.push_back(key::kReturn);
  } else if (end < 19) {
    keys.push_back('+');
  }
}

// Any key code the terminal layer delivers but ESC, which ends the run.
int AnyKey(Random& random) {
  static constexpr std::array<int, 12> kControlKeys = {
      key::kReturn,    key::kBackspace, key::kUp,      key::kDown,     key::kRight,    key::kHome,
      key::kShiftHome, key::kHelp,      key::kRollKey, key::kFunction, key::kUnusable, ' '};
  if (OneIn(random, 3)) return Pick(random, kControlKeys);
  return 0x20 + static_cast<int>(Below(random, 0x5F));
}

constexpr std::string_view kAfterPrefix = "0123456789.+-*/=,\r";

// A vdctrl of the run's own: one that ends, or one without "#!" (run by
// /bin/sh) that writes escape sequences where a terminal would be. None
// touches /dev/tty, the fuzzing user's own terminal. One that never ends
// costs the time limit at each run, so it is a saved case, not drawn here.
std::string VdctrlScript(Random& random) {
  if (OneIn(random, 2)) return "#!/bin/sh\nexit 0\n";
  return "printf 'vdctrl\\033[2J\\033[>5h'; printf 'err' >&2\n";
}

}  // namespace

Scenario RandomSetup(Random& random) {
  Scenario setup;
  PlaceDataFile(random, setup, "teno.tbl", PhraseLine);
  PlaceDataFile(random, setup, "teno.nam", NameLine);
  for (const char* name : {"teno.dic", "teno8.dic", "tenomy.dic"}) {
    PlaceDictionary(random, setup, name);
  }
  if (OneIn(random, 4)) {
    setup.placed.push_back({Placed::Kind::kFile, "teno.tbl", SampleFile("teno.tbl")});
  }
  if (OneIn(random, 2)) setup.placed.push_back({Placed::Kind::kFifo, "fifo", ""});
  if (OneIn(random, 2)) setup.placed.push_back({Placed::Kind::kDirectory, "dir", ""});
  if (OneIn(random, 3)) setup.words.push_back(Pick(random, kSaveNames));
  if (OneIn(random, 2)) setup.words.push_back(SwitchWord(random));
  if (setup.words.empty() || OneIn(random, 30)) setup.words.push_back(SwitchWord(random));
  if (OneIn(random, 2)) setup.environment.push_back("TENOTXT=" + Pick(random, kSaveNames));
  switch (Below(random, 3)) {
    case 0:
      setup.environment.push_back("HOME=$DIR/home");
      setup.placed.push_back({Placed::Kind::kDirectory, "home", ""});
      break;
    case 1:
      setup.environment.push_back("HOME=$DIR/nohome");
      break;
    default:
      break;
  }
  if (OneIn(random, 3)) {
    setup.environment.push_back("PATH=$DIR/bin");
    setup.placed.push_back({Placed::Kind::kProgram, "bin/vdctrl", VdctrlScript(random)});
  }
  setup.working_directory_gone = OneIn(random, 6);
  return setup;
}

std::optional<int> RandomKeys::Peek() {
  if (left_ == 0) return std::nullopt;
  while (pending_.empty()) Draw();
  return pending_.front();
}

std::optional<int> RandomKeys::Next() {
  if (left_ == 0) return std::nullopt;
  while (pending_.empty()) Draw();
  --left_;
  const int code = pending_.front();
  pending_.pop_front();
  return code;
}

void RandomKeys::Draw() {
  Random& r = random_;
  std::deque<int>& k = pending_;
  const size_t choice = Below(r, 1000);
  if (choice < 400) {
    Cell(r, k);
  } else if (choice < 460) {
    k.push_back(key::kReturn);
  } else if (choice < 500) {
    k.push_back(OneIn(r, 2) ? '7' : key::kBackspace);
  } else if (choice < 530) {
    k.push_back('0');
  } else if (choice < 590) {  // a prefix command
    for (size_t i = Below(r, 4) + 1; i > 0; --i) k.push_back('.');
    k.push_back(kAfterPrefix[Below(r, kAfterPrefix.size())]);
  } else if (choice < 620) {  // a phrase or a script name
    Add(k, OneIn(r, 2) ? "." : "..");
    k.push_back('1' + static_cast<int>(Below(r, 7)));
  } else if (choice < 640) {
    Add(k, "..\r");           // save
  } else if (choice < 665) {  // the name entry, ended one way or another
    Add(k, "..-");
    for (size_t i = Below(r, 12); i > 0; --i) Cell(r, k);
    if (OneIn(r, 3)) {
      Add(k, ",");
      for (size_t i = Below(r, 90); i > 0; --i) k.push_back(AnyKey(r));
      Add(k, ",");
    }
    k.push_back(OneIn(r, 3) ? '8' : key::kReturn);
  } else if (choice < 690) {
    Add(k, OneIn(r, 2) ? "./" : ".=");  // the memo
  } else if (choice < 715) {            // the delete and date menus
    const char menu = OneIn(r, 2) ? '9' : '-';
    for (size_t i = Below(r, 4) + 1; i > 0; --i) k.push_back(menu);
    k.push_back(kAfterPrefix[Below(r, kAfterPrefix.size())]);
  } else if (choice < 745) {  // the plain keypad
    Add(k, ",");
    for (size_t i = Below(r, 100); i > 0; --i) k.push_back(AnyKey(r));
    if (OneIn(r, 2)) Add(k, ",");
  } else if (choice < 790) {  // settings
    static constexpr std::array<std::string_view, 9> kSettings = {"/",  "*",    ".0",   ".,", ".9",
                                                                  ".8", "...5", "...6", "..9"};
    Add(k, Pick(r, kSettings));
  } else if (choice < 810) {
    Add(k, OneIn(r, 2) ? "=" : ".*");
  } else if (choice < 830) {
    k.push_back('8');
  } else if (choice < 850) {  // a burst that fills the pad
    const std::string_view cell = OneIn(r, 2) ? "1\r" : "16\r";
    for (size_t i = Below(r, 400) + 50; i > 0; --i) Add(k, cell);
  } else if (choice < 910) {  // a kanji code, cells apart by 0, or a search key
    if (OneIn(r, 3)) Add(k, OneIn(r, 2) ? ".9" : ".+");
    for (size_t i = Below(r, 4) + 1; i > 0; --i) {
      for (size_t j = Below(r, 6) + 1; j > 0; --j) k.push_back('1' + static_cast<int>(Below(r, 6)));
      k.push_back('0');
    }
    k.push_back(OneIn(r, 5) ? '8' : key::kReturn);
  } else if (choice < 940) {
    k.push_back(AnyKey(r));
  } else if (choice < 955) {
    Add(k, OneIn(r, 2) ? "...=" : "...9");
  } else if (choice < 965) {
    Add(k, "....");
    k.push_back(OneIn(r, 3) ? key::kReturn : '5');
  } else if (choice < 972) {
    Add(k, "...\r");  // save and quit
  } else if (choice < 978) {
    k.push_back(key::kTerminate);
  } else if (choice < 985) {  // the read-aloud or vdctrl, and a key or a request meanwhile
    if (OneIn(r, 2)) {
      k.push_back(key::kHome);
    } else {
      Add(k, "...");
      k.push_back('1' + static_cast<int>(Below(r, 4)));
    }
    k.push_back(DuringWait(OneIn(r, 3) ? key::kTerminate : AnyKey(r)));
  } else if (choice < 990) {
    k.push_back(key::kEscape);
  } else {
    for (size_t i = Below(r, 8) + 1; i > 0; --i) k.push_back(AnyKey(r));
  }
}

}  // namespace teno::fuzz
