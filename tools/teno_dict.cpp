// SPDX-License-Identifier: LGPL-2.1-or-later
// teno-dict: makes a kanji dictionary for テノ from a liblouis kanji table.
//
//   teno-dict six-dot ja-rokutenkanji.utb teno.dic
//   teno-dict kantenji ja-kantenji.utb teno8.dic

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "dict/dictionary.h"
#include "dict/louis_table.h"

namespace {

constexpr int kMaxIncludeDepth = 8;

// Feeds the table and, in their places, the tables it includes (named
// relative to the including table, as liblouis finds them beside it).
bool ReadTable(const std::filesystem::path& path, teno::LouisTableConverter& converter, int depth) {
  std::ifstream table(path, std::ios::binary);
  // A folder opens as a file would, and then reads as an empty table.
  if (!table || std::filesystem::is_directory(path)) {
    std::cerr << "teno-dict: cannot read " << path.string() << "\n";
    return false;
  }
  std::string line;
  while (std::getline(table, line)) {
    const std::optional<std::string> included = converter.AddLine(line);
    if (!included) continue;
    if (depth >= kMaxIncludeDepth) {
      std::cerr << "teno-dict: includes nest too deep at " << path.string() << "\n";
      return false;
    }
    if (!ReadTable(path.parent_path() / *included, converter, depth + 1)) return false;
  }
  return true;
}

int Usage() {
  std::cerr << "usage: teno-dict six-dot|kantenji TABLE OUTPUT\n"
               "  six-dot   a six-dot kanji table (teno.dic)\n"
               "  kantenji  a kantenji table (teno8.dic); the two top dots are dropped\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Usage();
  const std::string system_name = argv[1];
  teno::BrailleSystem system;
  if (system_name == "six-dot") {
    system = teno::BrailleSystem::kSixDotKanji;
  } else if (system_name == "kantenji") {
    system = teno::BrailleSystem::kKantenji;
  } else {
    return Usage();
  }
  teno::LouisTableConverter converter(system);
  if (!ReadTable(argv[2], converter, 0)) return 1;

  std::ofstream output(argv[3], std::ios::binary | std::ios::trunc);
  output << converter.DictionaryFile();
  output.close();
  if (!output) {
    std::cerr << "teno-dict: cannot write " << argv[3] << "\n";
    return 1;
  }
  for (const std::string& notice : converter.Notices())
    std::cerr << "teno-dict: " << notice << "\n";
  std::cout << argv[3] << ": " << converter.Lines().size() << " entries, " << converter.LoadedSize()
            << " characters when loaded; " << converter.Skipped()
            << " rules of other characters or codes left out, " << converter.Notices().size()
            << " codes met again\n";
  if (converter.LoadedSize() > teno::kDictTextLimit) {
    std::cerr << "teno-dict: warning: teno loads " << teno::kDictTextLimit
              << " characters; the kanji after that cannot be found\n";
  }
  return 0;
}
