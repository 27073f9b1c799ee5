// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/system.h"
#include "console/text_encoding.h"

namespace teno {

enum class LineEnds { kCrLf, kLf };

// What the settings file (teno.conf) chose; every field starts at the
// program's own default, which a run without the file keeps.
struct UserSettings {
  std::string Switches;                 // a switch word applied before the command line's
  std::optional<std::string> SaveFile;  // the save name when TENOTXT is not set
  TextEncoding Encoding = TextEncoding::kShiftJis;  // of the save file
  LineEnds SaveLineEnds = LineEnds::kCrLf;
  std::optional<std::string> Sound;  // as TENO_BEEPER names a device
  int Volume = 100;                  // percent of the cues' full loudness
  int ReadAloudMs = 500;             // a line of the read-aloud stays this long
  std::optional<int> EscWaitMs;      // the lone-Esc wait, when ESCDELAY is not set
  TextEncoding DataEncoding = TextEncoding::kShiftJis;  // of the user's own data files
  bool Braille = true;  // a braille display through a BrlAPI server, when one answers

  // What was not used, each "teno: FILE:LINE: why" for stderr, and the
  // numbers of those lines for the status row (none for a file that could
  // not be read).
  std::vector<std::string> Problems;
  std::vector<int> ProblemLines;
};

// How the user's own data files (phrases, names, user dictionary) are read:
// UTF-8 when marked, or whenever well-formed once the user says so.
inline TextSource UserDataSource(const UserSettings& settings) {
  return settings.DataEncoding == TextEncoding::kUtf8 ? TextSource::kUtf8 : TextSource::kMarkedUtf8;
}

}  // namespace teno
