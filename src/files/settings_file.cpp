// SPDX-License-Identifier: LGPL-2.1-or-later
#include "files/settings_file.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>

#include "console/name_encoding.h"
#include "console/text_encoding.h"
#include "core/data_files.h"

namespace teno {
namespace {

// Builds a UserSettings from "key = value" text and gathers a problem text for each line it cannot
// use. ReadSettingsFile loads the file and passes its bytes to ParseSettings, which cuts them into
// trimmed lines and gives those that are neither blank nor comments to ApplyLine. ApplyLine finds
// the name in kKeys, and that row's function checks the value and writes the field. A refused
// value leaves its field untouched, and when a key comes twice the later accepted value wins.
constexpr size_t kLongestLine = 4096;   // bytes; a save path may be that long
constexpr size_t kLargestFile = 65536;  // bytes read at most

template <typename Value>
struct Word {
  std::string_view spelling;
  Value value;
};

constexpr std::array kEncodings{Word<TextEncoding>{"shift-jis", TextEncoding::kShiftJis},
                                Word<TextEncoding>{"utf-8", TextEncoding::kUtf8}};
constexpr std::array kSwitch{Word<bool>{"on", true}, Word<bool>{"off", false}};
constexpr std::array kLineEnds{Word<LineEnds>{"crlf", LineEnds::kCrLf},
                               Word<LineEnds>{"lf", LineEnds::kLf}};
// The switch letters; their digits are the switch word's to judge.
constexpr std::string_view kSwitchLetters = "mgzdMGZD";

template <typename Value, size_t N>
std::optional<Value> ChosenWord(std::string_view value, const std::array<Word<Value>, N>& words) {
  for (const Word<Value>& word : words) {
    if (value == word.spelling) return word.value;
  }
  return std::nullopt;
}

// Both bounds are included. The whole value must be the number: from_chars takes no leading space
// or "+", and for "50%" it stops at the "%", short of the end, so the value is refused. A number
// too large for an int comes back as an error, not as a wrapped value.
std::optional<int> NumberIn(std::string_view value, int lowest, int highest) {
  int number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  if (number < lowest || number > highest) return std::nullopt;
  return number;
}

// "/z1d6", "-m3" or "z1d6": letter-digit pairs after an optional switch character.
std::optional<std::string> SwitchWord(std::string_view value) {
  std::string word(value);
  if (word.empty() || (word[0] != '/' && word[0] != '-')) word.insert(0, "/");
  // One switch character and whole pairs make an odd length: "z1d6" has become "/z1d6", 5
  // characters, while "/z1d" has 4 and is refused. The odd length also keeps word[i + 1] inside
  // the word below. An empty value has become "/" and passes with no pairs.
  if (word.size() % 2 == 0) return std::nullopt;
  for (size_t i = 1; i < word.size(); i += 2) {
    const bool digit = word[i + 1] >= '0' && word[i + 1] <= '9';
    if (kSwitchLetters.find(word[i]) == std::string_view::npos || !digit) return std::nullopt;
  }
  return word;
}

// Sets its field from `value`; false when the value is not one it takes.
struct Key {
  std::string_view name;
  std::string_view takes;  // for the problem line
  // A plain function pointer, so the lambdas in kKeys cannot capture; what they need must come in
  // as arguments.
  bool (*apply)(UserSettings&, std::string_view value, const System& dos);
};

constexpr std::array kKeys{
    Key{"switches", "letter-digit switches such as /z1d6",
        [](UserSettings& s, std::string_view value, const System&) {
          const std::optional<std::string> word = SwitchWord(value);
          if (word) s.Switches = *word;
          return word.has_value();
        }},
    Key{"save-file", "a file name",
        [](UserSettings& s, std::string_view value, const System& dos) {
          if (value.empty()) return false;
          // Written in UTF-8; a name outside is in the locale's encoding.
          const std::string codeset = dos.NameCodeset();
          s.SaveFile = NamesStayBytes(codeset)
                           ? std::nullopt
                           : ConvertExactly(value, kUtf8Charset, codeset.c_str());
          // Without a value here, either names are kept as bytes or the conversion gave nothing;
          // the name is then used just as the file spells it.
          if (!s.SaveFile) s.SaveFile = std::string(value);
          // "~/" as a shell would read it.
          const std::optional<std::string> home = dos.GetEnvironment("HOME");
          // Only the "~" is replaced and the slash stays: with HOME "/h", "~/a.txt" becomes
          // "/h/a.txt". Without HOME the name keeps its "~".
          if (s.SaveFile->starts_with("~/") && home) s.SaveFile->replace(0, 1, *home);
          return true;
        }},
    Key{"encoding", "shift-jis or utf-8",
        [](UserSettings& s, std::string_view value, const System&) {
          const std::optional<TextEncoding> chosen = ChosenWord(value, kEncodings);
          if (chosen) s.Encoding = *chosen;
          return chosen.has_value();
        }},
    Key{"line-ends", "crlf or lf",
        [](UserSettings& s, std::string_view value, const System&) {
          const std::optional<LineEnds> chosen = ChosenWord(value, kLineEnds);
          if (chosen) s.SaveLineEnds = *chosen;
          return chosen.has_value();
        }},
    Key{"sound", "a sound device as TENO_BEEPER names one",
        [](UserSettings& s, std::string_view value, const System&) {
          if (value.empty()) return false;
          s.Sound = std::string(value);
          return true;
        }},
    Key{"volume", "a number from 0 to 100",
        [](UserSettings& s, std::string_view value, const System&) {
          const std::optional<int> number = NumberIn(value, 0, 100);
          if (number) s.Volume = *number;
          return number.has_value();
        }},
    Key{"read-aloud-ms", "a number of milliseconds from 100 to 10000",
        [](UserSettings& s, std::string_view value, const System&) {
          const std::optional<int> number = NumberIn(value, 100, 10000);
          if (number) s.ReadAloudMs = *number;
          return number.has_value();
        }},
    Key{"esc-wait-ms", "a number of milliseconds from 10 to 5000",
        [](UserSettings& s, std::string_view value, const System&) {
          const std::optional<int> number = NumberIn(value, 10, 5000);
          if (number) s.EscWaitMs = *number;
          return number.has_value();
        }},
    Key{"braille", "on or off",
        [](UserSettings& s, std::string_view value, const System&) {
          const std::optional<bool> chosen = ChosenWord(value, kSwitch);
          if (chosen) s.Braille = *chosen;
          return chosen.has_value();
        }},
    Key{"data-encoding", "shift-jis or utf-8",
        [](UserSettings& s, std::string_view value, const System&) {
          const std::optional<TextEncoding> chosen = ChosenWord(value, kEncodings);
          if (chosen) s.DataEncoding = *chosen;
          return chosen.has_value();
        }},
};

std::string_view Trimmed(std::string_view text) {
  // The "\r" is trimmed too, so a file with CRLF line ends parses like one with LF; otherwise
  // "on\r" would not match "on".
  const size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string_view::npos) return {};
  const size_t end = text.find_last_not_of(" \t\r");
  return text.substr(start, end - start + 1);
}

// What is wrong with the line, or "" when it was used.
std::string ApplyLine(UserSettings& settings, std::string_view line, const System& dos) {
  if (line.size() > kLongestLine) return "the line is longer than 4096 bytes";
  // Comes before the name and value are quoted in a problem text, so what is quoted is UTF-8.
  if (!IsUtf8(line)) return "the line is not UTF-8 text";
  // The first "=" divides the line and later ones belong to the value: "save-file = a=b.txt" names
  // "a=b.txt".
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return "no \"key = value\" here";
  const std::string_view name = Trimmed(line.substr(0, equals));
  const std::string_view value = Trimmed(line.substr(equals + 1));
  for (const Key& key : kKeys) {
    if (name != key.name) continue;
    if (key.apply(settings, value, dos)) return "";
    return std::string(name) + " takes " + std::string(key.takes) + ", not \"" +
           std::string(value) + "\"; the default is used";
  }
  return "no setting is called \"" + std::string(name) + "\"";
}

}  // namespace

std::string SettingsFilePath(const System& dos) {
  const std::string folder = UserDataFolder(dos);
  // An empty folder must stay empty, or the path would become "/teno.conf" in the root folder.
  return folder.empty() ? folder : folder + "/teno.conf";
}

UserSettings ParseSettings(std::string_view text, std::string_view file_name, const System& dos) {
  UserSettings settings;
  // Trimmed does not remove a byte order mark, so a key on the first line would otherwise not be
  // recognised.
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    // The last line may lack a line feed. npos + 1 would wrap to 0, remove nothing and keep the
    // loop running forever, so that case takes the whole rest.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before blank and comment lines are skipped, so the number matches the line in the
    // file.
    ++number;
    // A "#" begins a comment only as the first character after trimming; in "volume = 50 # low" it
    // is part of the value, which is then refused.
    if (line.empty() || line[0] == '#') continue;
    const std::string problem = ApplyLine(settings, line, dos);
    if (problem.empty()) continue;
    settings.Problems.push_back("teno: " + std::string(file_name) + ":" + std::to_string(number) +
                                ": " + problem);
    // Grows in step with Problems here, but a file that cannot be opened adds a problem with no
    // line number, so the two lists need not be equally long.
    settings.ProblemLines.push_back(number);
  }
  return settings;
}

UserSettings ReadSettingsFile(const System& dos) {
  const std::string path = SettingsFilePath(dos);
  if (path.empty()) return {};
  TextReader reader;
  if (!reader.Open(path)) {
    // Neither error is reported, since having no settings file is normal. ENOTDIR means that
    // something used as a folder in the path is not one, so the file cannot exist there either.
    if (errno == ENOENT || errno == ENOTDIR) return {};
    UserSettings settings;
    settings.Problems.push_back("teno: " + path + ": " + std::strerror(errno) +
                                "; the defaults are used");
    return settings;
  }
  std::string text;
  // The byte stays an int until it is appended, so that a negative result, which ends the loop,
  // differs from the byte values.
  for (int byte = reader.ReadByte(); byte >= 0 && text.size() < kLargestFile;
       byte = reader.ReadByte()) {
    text += static_cast<char>(byte);
  }
  return ParseSettings(text, path, dos);
}

}  // namespace teno
