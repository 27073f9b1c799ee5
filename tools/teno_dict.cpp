// SPDX-License-Identifier: LGPL-2.1-or-later
// teno-dict: makes a kanji dictionary for テノ from a liblouis kanji table.
//
//   teno-dict six-dot ja-rokutenkanji.utb teno.dic
//   teno-dict --corrections louis_corrections.txt kantenji ja-kantenji.utb teno8.dic

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include "dict/dictionary.h"
#include "dict/louis_table.h"

namespace {

// Bounds on what the includes can make the tool read: the shipped tables are
// two files and 0.5 MB, while tables that include each other many times
// would take exponential work.
constexpr int kMaxIncludeDepth = 8;
constexpr int kMaxTables = 64;                       // tables read, the first one included
constexpr size_t kMaxTotalBytes = 16 * 1024 * 1024;  // bytes read from all of them

struct Reading {
  int tables = 0;
  size_t bytes = 0;
};

// The whole of a table, read only when it is a regular file (a device can be
// endless and a FIFO blocks) and only while the bounds hold.
std::optional<std::string> ReadWhole(const std::filesystem::path& path, Reading& reading) {
  const std::string name = path.string();
  if (++reading.tables > kMaxTables) {
    std::cerr << "teno-dict: more than " << kMaxTables << " tables to read; stopped at " << name
              << "\n";
    return std::nullopt;
  }
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    std::cerr << "teno-dict: cannot read " << name << ": " << std::strerror(errno) << "\n";
    return std::nullopt;
  }
  struct stat status {};
  std::string text;
  bool good = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  if (!good) std::cerr << "teno-dict: " << name << " is not a regular file\n";
  const size_t room = kMaxTotalBytes - reading.bytes;
  if (good && static_cast<size_t>(status.st_size) > room) {
    good = false;
    std::cerr << "teno-dict: the tables come to more than " << kMaxTotalBytes
              << " bytes; stopped at " << name << "\n";
  }
  // A file can grow while it is read: the bound holds whatever its size said.
  char buffer[65536];
  while (good) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      std::cerr << "teno-dict: cannot read " << name << ": " << std::strerror(errno) << "\n";
      good = false;
    } else if (static_cast<size_t>(got) > room - text.size()) {
      std::cerr << "teno-dict: the tables come to more than " << kMaxTotalBytes
                << " bytes; stopped at " << name << "\n";
      good = false;
    } else {
      text.append(buffer, static_cast<size_t>(got));
    }
  }
  ::close(fd);
  if (!good) return std::nullopt;
  reading.bytes += text.size();
  return text;
}

// Feeds the table and, in their places, the tables it includes (named
// relative to the including table, as liblouis finds them beside it).
bool ReadTable(const std::filesystem::path& path, teno::LouisTableConverter& converter,
               Reading& reading, int depth) {
  const std::optional<std::string> text = ReadWhole(path, reading);
  if (!text) return false;
  teno::RuleSource source{path.filename().string(), 0};
  for (size_t start = 0; start < text->size();) {
    const size_t end = std::min(text->find('\n', start), text->size());
    ++source.line;
    const std::optional<std::string> included =
        converter.AddLine(std::string_view(*text).substr(start, end - start), source);
    start = end + 1;
    if (!included) continue;
    if (depth >= kMaxIncludeDepth) {
      std::cerr << "teno-dict: includes nest more than " << kMaxIncludeDepth << " deep at "
                << path.string() << ":" << source.line << "\n";
      return false;
    }
    if (!ReadTable(path.parent_path() / *included, converter, reading, depth + 1)) return false;
  }
  return true;
}

// Text from a table as the terminal may show it: a control character, a
// space or format character that would not be seen, a combining mark, and a
// byte that is no UTF-8 are written as <U+XXXX> or <xx>.
std::string Shown(std::string_view utf8) {
  std::string shown;
  char code[16];
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const size_t length = lead < 0x80    ? 1
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC2 ? 2
                                         : 0;
    uint32_t point = length == 1 ? lead : lead & (0x7F >> length);
    bool whole = length > 0 && i + length <= utf8.size();
    for (size_t k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      whole = (next & 0xC0) == 0x80;
      point = point << 6 | (next & 0x3F);
    }
    if (!whole) {
      std::snprintf(code, sizeof code, "<%02x>", lead);
      shown += code;
      ++i;
      continue;
    }
    const bool hidden = point < 0x21 || (point >= 0x7F && point < 0xA1) ||
                        (point >= 0x300 && point < 0x370) || (point >= 0x2000 && point < 0x2010) ||
                        (point >= 0x2028 && point < 0x2030) ||
                        (point >= 0x205F && point < 0x2070) || point == 0x3000 || point == 0xFEFF;
    if (hidden) {
      std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(point));
      shown += code;
    } else {
      shown.append(utf8.substr(i, length));
    }
    i += length;
  }
  return shown;
}

std::optional<std::vector<teno::Correction>> ReadCorrections(const std::filesystem::path& path) {
  Reading reading;
  const std::optional<std::string> text = ReadWhole(path, reading);
  if (!text) return std::nullopt;
  teno::CorrectionsFile file = teno::ParseCorrections(*text);
  if (!file.error.empty()) {
    std::cerr << "teno-dict: " << path.string() << ", " << file.error << "\n";
    return std::nullopt;
  }
  return std::move(file.corrections);
}

std::string Where(const teno::RuleSource& source) {
  return Shown(source.table) + ":" + std::to_string(source.line);
}

// Every escape that disagrees with its comment, every correction, every rule
// left out and why: on stderr, one line each.
void Report(const teno::LouisTableConverter& converter) {
  std::set<std::pair<std::string, int>> checked;
  for (const teno::EscapeDisagreement& d : converter.Disagreements()) {
    checked.insert({d.source.table, d.source.line});
    std::cerr << "teno-dict: " << Where(d.source) << ": " << Shown(d.escape) << " is "
              << Shown(d.written) << " but the comment names " << Shown(d.named)
              << (d.corrected ? "; corrected" : "; not corrected") << "\n";
  }
  for (const teno::AppliedCorrection& a : converter.Applied()) {
    if (checked.contains({a.source.table, a.source.line})) continue;
    std::cerr << "teno-dict: " << Where(a.source) << ": " << Shown(a.correction->escape) << " is "
              << Shown(a.written) << "; corrected to " << Shown(a.correction->meant) << "\n";
  }
  for (const teno::Correction* c : converter.UnusedCorrections()) {
    std::cerr << "teno-dict: warning: the correction for " << Shown(c->table) << ":" << c->line
              << " matches no rule\n";
  }
  for (const teno::LeftOutRule& rule : converter.LeftOut()) {
    std::cerr << "teno-dict: " << Where(rule.source) << ": " << Shown(rule.character) << " "
              << Shown(rule.dots) << " left out: " << teno::ReasonText(rule.reason);
    if (rule.reason == teno::LeftOutReason::kCodeTaken) {
      const teno::DictionaryLine& line = converter.Lines()[rule.taken_by];
      std::cerr << " (" << Shown(line.code) << ") by " << Shown(line.character) << " of "
                << Where(line.source);
    }
    std::cerr << "\n";
  }
}

std::string Summary(const teno::LouisTableConverter& converter) {
  std::map<teno::LeftOutReason, int> counts;
  for (const teno::LeftOutRule& rule : converter.LeftOut()) ++counts[rule.reason];
  std::string text = std::to_string(converter.LeftOut().size()) + " rules left out";
  const char* separator = " (";
  for (const auto& [reason, count] : counts) {
    text += separator + std::to_string(count) + " " + std::string(teno::ReasonText(reason));
    separator = "; ";
  }
  if (!counts.empty()) text += ")";
  int uncorrected = 0;
  for (const teno::EscapeDisagreement& d : converter.Disagreements()) uncorrected += !d.corrected;
  return text + "; " + std::to_string(converter.Disagreements().size()) +
         " escapes that disagree with their comments, " + std::to_string(uncorrected) +
         " of them not corrected; " + std::to_string(converter.Applied().size()) +
         " corrections made";
}

int Usage() {
  std::cerr << "usage: teno-dict [--corrections FILE] six-dot|kantenji TABLE OUTPUT\n"
               "  six-dot        a six-dot kanji table (teno.dic)\n"
               "  kantenji       a kantenji table (teno8.dic); the two top dots are dropped\n"
               "  --corrections  the characters meant by rules whose \\x escape is wrong\n"
               "Every rule left out is named on stderr, with the reason.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  std::vector<teno::Correction> corrections;
  if (words.size() == 5 && words[0] == "--corrections") {
    const std::optional<std::vector<teno::Correction>> read = ReadCorrections(words[1]);
    if (!read) return 1;
    corrections = *read;
    words.erase(words.begin(), words.begin() + 2);
  }
  if (words.size() != 3) return Usage();
  teno::BrailleSystem system;
  if (words[0] == "six-dot") {
    system = teno::BrailleSystem::kSixDotKanji;
  } else if (words[0] == "kantenji") {
    system = teno::BrailleSystem::kKantenji;
  } else {
    return Usage();
  }
  teno::LouisTableConverter converter(system, std::move(corrections));
  Reading reading;
  if (!ReadTable(words[1], converter, reading, 0)) return 1;
  converter.Finish();

  std::ofstream output(words[2], std::ios::binary | std::ios::trunc);
  output << converter.DictionaryFile();
  output.close();
  if (!output) {
    std::cerr << "teno-dict: cannot write " << words[2] << "\n";
    return 1;
  }
  Report(converter);
  std::cout << words[2] << ": " << converter.Lines().size() << " entries, "
            << converter.LoadedSize() << " characters when loaded; " << Summary(converter) << "\n";
  if (converter.LoadedSize() > teno::kDictTextLimit) {
    std::cerr << "teno-dict: warning: teno loads " << teno::kDictTextLimit
              << " characters; the kanji after that cannot be found\n";
  }
  return 0;
}
