// SPDX-License-Identifier: LGPL-2.1-or-later
#include "files/recovery_file.h"

#include <cerrno>
#include <cstdio>

#include "console/system.h"
#include "files/name_entry.h"
#include "files/save.h"
#include "files/save_encoding.h"
#include "files/save_names.h"

namespace teno {
namespace {

// Files that start in the same second get a number after the time.
constexpr int kMostNumberedNames = 100;
constexpr char kSharedFolderPrefix[] = "teno-";

// "20260512-134500" and, for the second and later files of that second, "-2"...
std::string TimeStamp(const LocalDateTime& now, int number) {
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day,
                now.hour, now.minute, now.second);
  return number == 1 ? std::string(stamp) : std::string(stamp) + "-" + std::to_string(number);
}

std::optional<std::string> NonEmpty(const std::optional<std::string>& value) {
  if (!value || value->empty()) return std::nullopt;
  return value;
}

// Where a recovery file may go: the program's own folder is made when
// missing; a shared one must be there, and its files show whose they are.
struct Place {
  std::string folder;
  bool own;
};

// A new file at `place` that holds the text, or nullopt.
std::optional<std::string> WriteInto(Teno& t, const Place& place, const std::string& text) {
  if (place.own && !t.dos().MakeDirectories(place.folder)) return std::nullopt;
  const std::string_view prefix = place.own ? "" : kSharedFolderPrefix;
  const std::string_view standard = StandardSaveName(t);
  const std::string suffix(standard.substr(standard.rfind('.')));
  const LocalDateTime now = t.dos().Now();
  for (int number = 1; number <= kMostNumberedNames; ++number) {
    const std::string path =
        place.folder + "/" + std::string(prefix) + TimeStamp(now, number) + suffix;
    if (!t.dos().CreateNewFile(path)) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    if (t.dos().AppendBytes(path, SaveFileBytes(text, t.user_settings)).ok) return path;
    // AppendText took away what it wrote; the empty file goes too.
    t.dos().DeleteFile(path);
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> RecoveryFolders(Teno& t) {
  std::vector<std::string> folders;
  const std::optional<std::string> state = NonEmpty(t.dos().GetEnvironment("XDG_STATE_HOME"));
  const std::optional<std::string> home = NonEmpty(t.dos().GetEnvironment("HOME"));
  // A relative XDG path is to be ignored, as the XDG rules say.
  if (state && state->front() == '/') {
    folders.push_back(*state + "/teno");
  } else if (home) {
    folders.push_back(*home + "/.local/state/teno");
  }
  return folders;
}

std::optional<std::string> KeepUnsavedText(Teno& t) {
  // The name on the pad's last line is no text.
  if (t.name.NameEntryActive) AbandonNameEntry(t);
  const std::string text = TextForFile(t);
  if (text.empty()) return std::nullopt;
  std::vector<Place> places;
  for (const std::string& folder : RecoveryFolders(t)) places.push_back({folder, true});
  for (const std::string& folder : LastResortFolders(t)) places.push_back({folder, false});
  std::optional<std::string> path;
  for (const Place& place : places) {
    if ((path = WriteInto(t, place, text))) break;
  }
  t.platform.LeaveNote(path ? "teno: the text that was not saved is kept in " + ShownPath(*path)
                            : "teno: the text that was not saved could not be kept anywhere");
  return path;
}

}  // namespace teno
