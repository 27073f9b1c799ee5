// SPDX-License-Identifier: LGPL-2.1-or-later
#include "fuzz/scenario.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "console/keyboard.h"

namespace teno::fuzz {
namespace {

// Turns the text form of a case into a Scenario and back. ParseScenario goes line by line,
// decoding byte strings through Unescape and key lines through TakeKeys, both of which rest on
// TakeByte. FormatScenario goes the other way through Escape and FormatKeys, which folds repeated
// runs into {N*UNIT}. The readers move a shared position `at` forward and report bad text as false
// or -1, which ParseScenario turns into its error message.
constexpr std::string_view kTerminateWord = "{TERM}";
constexpr std::string_view kDuringWaitWord = "{WAIT}";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One escaped byte at `at`, which moves past it; -1 for a bad escape.
int TakeByte(std::string_view text, size_t& at) {
  const char c = text[at++];
  // Unsigned, so that a byte of 0x80 or more does not come out negative and pass for the -1 of a
  // bad escape. A lone backslash at the very end stands for itself.
  if (c != '\\' || at >= text.size()) return static_cast<unsigned char>(c);
  const char e = text[at++];
  switch (e) {
    case 'r':
      return '\r';
    case 'n':
      return '\n';
    case 't':
      return '\t';
    case 'e':
      return 0x1B;
    case 'b':
      return '\b';
    case '\\':
      return '\\';
    case 'x': {
      // Takes exactly two digits: in \x1b7 the 1 and the b give 1 * 16 + 11 = 27, and the 7 is
      // left as the next byte.
      if (at + 2 > text.size()) return -1;
      const int high = HexDigit(text[at]);
      const int low = HexDigit(text[at + 1]);
      if (high < 0 || low < 0) return -1;
      at += 2;
      return high * 16 + low;
    }
    default:
      return -1;
  }
}

// Appends to `bytes`, and on a bad escape stops with what was decoded so far still in it.
bool Unescape(std::string_view text, std::string& bytes) {
  for (size_t at = 0; at < text.size();) {
    const int byte = TakeByte(text, at);
    if (byte < 0) return false;
    bytes += static_cast<char>(byte);
  }
  return true;
}

// Keys up to the end of `text` or a "}" that closes a repetition.
bool TakeKeys(std::string_view text, size_t& at, std::vector<int>& keys, bool in_repetition) {
  while (at < text.size()) {
    // An escaped \x7d never gets here, since TakeByte consumes it whole, so a brace can still be
    // given as a key.
    if (text[at] == '}') {
      if (!in_repetition) return false;
      ++at;
      return true;
    }
    // Both words have to be tried before the plain "{" below, which would take them for the start
    // of a repetition.
    if (text.substr(at).starts_with(kDuringWaitWord)) {
      at += kDuringWaitWord.size();
      std::vector<int> next;
      // Matched as a word because TakeByte would take its "{" for a key. {WAIT}{TERM} gives
      // 0x10000 + 0xFFFF = 0x1FFFF.
      if (text.substr(at).starts_with(kTerminateWord)) {
        next.push_back(key::kTerminate);
        at += kTerminateWord.size();
      } else {
        const int byte = TakeByte(text, at);
        if (byte < 0) return false;
        next.push_back(byte);
      }
      keys.push_back(DuringWait(next.front()));
      continue;
    }
    if (text.substr(at).starts_with(kTerminateWord)) {
      keys.push_back(key::kTerminate);
      at += kTerminateWord.size();
      continue;
    }
    if (text[at] == '{') {
      // The first star ends the count, so later ones are keys: {4**} is four stars.
      const size_t star = text.find('*', at);
      if (star == std::string_view::npos) return false;
      const int count = std::atoi(std::string(text.substr(at + 1, star - at - 1)).c_str());
      at = star + 1;
      std::vector<int> body;
      if (count < 0 || !TakeKeys(text, at, body, true)) return false;
      // The body is parsed once, inner repetitions included, then copied: {2*a{3*b}} gives
      // abbbabbb. A count of 0 adds nothing, but its body must still parse.
      for (int i = 0; i < count; ++i) keys.insert(keys.end(), body.begin(), body.end());
      continue;
    }
    const int byte = TakeByte(text, at);
    if (byte < 0) return false;
    keys.push_back(byte);
  }
  // Running out of text inside a repetition means its "}" is missing.
  return !in_repetition;
}

std::string Escape(std::string_view bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    switch (c) {
      case '\r':
        text += "\\r";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\t':
        text += "\\t";
        break;
      case 0x1B:
        text += "\\e";
        break;
      case '\b':
        text += "\\b";
        break;
      case '\\':
        text += "\\\\";
        break;
      default:
        // Braces are escaped because TakeKeys gives them a meaning. The two fixed digits match
        // what TakeByte reads back.
        if (c < 0x20 || c >= 0x7F || c == '{' || c == '}') {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02x", c);
          text += hex;
        } else {
          text += static_cast<char>(c);
        }
    }
  }
  return text;
}

std::string FormatKey(int code) {
  // The wait mark comes off first, so the inner call sees the bare key and can still write {TERM}.
  if (IsDuringWait(code)) return std::string(kDuringWaitWord) + FormatKey(WithoutWait(code));
  return code == key::kTerminate ? std::string(kTerminateWord)
                                 : Escape(std::string(1, static_cast<char>(code)));
}

// A unit of keys repeated at least this often is written {N*UNIT}.
constexpr size_t kShortestRepetition = 4;
// Bounds the search at each position; a longer pattern is not folded as one unit.
constexpr size_t kLongestUnit = 8;

}  // namespace

Scenario ParseScenario(std::string_view text, std::string& error) {
  Scenario scenario;
  std::istringstream lines{std::string(text)};
  std::string line;
  // Counts blank and comment lines too, so the number in an error matches the text.
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    // Splits at the first "=", so the value may hold more of them.
    const size_t equals = rest.find('=');
    bool good = true;
    if (word == "args") {
      std::istringstream words(rest);
      for (std::string w; words >> w;) {
        std::string bytes;
        good = good && Unescape(w, bytes);
        scenario.words.push_back(bytes);
      }
    } else if (word == "env" && equals != std::string::npos) {
      scenario.environment.push_back(rest);
    } else if (word == "file" && equals != std::string::npos) {
      std::string bytes;
      good = Unescape(std::string_view(rest).substr(equals + 1), bytes);
      scenario.placed.push_back({Placed::Kind::kFile, rest.substr(0, equals), bytes});
    } else if (word == "program" && equals != std::string::npos) {
      std::string bytes;
      good = Unescape(std::string_view(rest).substr(equals + 1), bytes);
      scenario.placed.push_back({Placed::Kind::kProgram, rest.substr(0, equals), bytes});
    } else if (word == "fifo" || word == "dir") {
      scenario.placed.push_back(
          {word == "fifo" ? Placed::Kind::kFifo : Placed::Kind::kDirectory, rest, ""});
    } else if (word == "cwd" && rest == "gone") {
      scenario.working_directory_gone = true;
    } else if (word == "keys") {
      // Keys are appended, but each line is parsed by itself: a repetition cannot run on into the
      // next one.
      size_t at = 0;
      good = TakeKeys(rest, at, scenario.keys, false);
    } else {
      good = false;
    }
    if (!good) {
      error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
      // Drops everything read so far. On success `error` is left untouched, so the caller should
      // pass it in empty.
      return {};
    }
  }
  return scenario;
}

std::string FormatKeys(const std::vector<int>& keys) {
  std::string text;
  for (size_t at = 0; at < keys.size();) {
    size_t best_unit = 0;
    size_t best_count = 0;
    // Tries each unit length from here and counts how often the unit follows itself without a gap.
    for (size_t unit = 1; unit <= kLongestUnit && at + unit <= keys.size(); ++unit) {
      size_t count = 1;
      while (at + (count + 1) * unit <= keys.size() &&
             std::equal(keys.begin() + at, keys.begin() + at + unit,
                        keys.begin() + at + count * unit)) {
        ++count;
      }
      // The unit that covers the most keys wins, and a tie keeps the shorter: eight a's become
      // {8*a}, not {4*aa}.
      if (count >= kShortestRepetition && count * unit > best_count * best_unit) {
        best_unit = unit;
        best_count = count;
      }
    }
    // Nothing repeats often enough from here, so one key is written and the search starts again at
    // the next.
    if (best_unit == 0) {
      text += FormatKey(keys[at++]);
      continue;
    }
    text += "{" + std::to_string(best_count) + "*";
    for (size_t i = 0; i < best_unit; ++i) text += FormatKey(keys[at + i]);
    text += "}";
    at += best_count * best_unit;
  }
  return text;
}

std::string FormatScenario(const Scenario& scenario) {
  std::string text;
  if (!scenario.words.empty()) {
    text += "args";
    for (const std::string& word : scenario.words) text += " " + Escape(word);
    text += "\n";
  }
  // Written without escapes, as ParseScenario takes the setting raw.
  for (const std::string& setting : scenario.environment) text += "env " + setting + "\n";
  for (const Placed& placed : scenario.placed) {
    switch (placed.kind) {
      case Placed::Kind::kFile:
        text += "file " + placed.name + "=" + Escape(placed.bytes) + "\n";
        break;
      case Placed::Kind::kProgram:
        text += "program " + placed.name + "=" + Escape(placed.bytes) + "\n";
        break;
      case Placed::Kind::kFifo:
        text += "fifo " + placed.name + "\n";
        break;
      case Placed::Kind::kDirectory:
        text += "dir " + placed.name + "\n";
        break;
    }
  }
  if (scenario.working_directory_gone) text += "cwd gone\n";
  if (!scenario.keys.empty()) text += "keys " + FormatKeys(scenario.keys) + "\n";
  return text;
}

}  // namespace teno::fuzz
