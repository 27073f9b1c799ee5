// SPDX-License-Identifier: LGPL-2.1-or-later
#include "core/data_files.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>

namespace teno {
namespace {

std::optional<std::string> AbsoluteFolder(const System& dos, const std::string& variable) {
  std::optional<std::string> folder = dos.GetEnvironment(variable);
  if (!folder || folder->empty() || folder->front() != '/') return std::nullopt;
  return folder;
}

// The program's path without its extension: /opt/teno/teno.exe and
// /opt/teno/teno both give /opt/teno/teno.
std::string ProgramStem(const std::string& program) {
  const size_t slash = program.rfind('/');
  const size_t dot = program.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    return program.substr(0, dot);
  }
  return program;
}

// A folder of that name is no data file and does not hide the one beside
// the program; anything else the user put there is theirs to be read.
bool IsFileOtherThanFolder(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

}  // namespace

std::string UserDataFolder(const System& dos) {
  if (std::optional<std::string> config = AbsoluteFolder(dos, "XDG_CONFIG_HOME")) {
    return *config + "/teno";
  }
  if (std::optional<std::string> home = AbsoluteFolder(dos, "HOME")) {
    return *home + "/.config/teno";
  }
  return "";
}

std::string DataFilePath(const Teno& t, std::string_view suffix) {
  const std::string beside_program = ProgramStem(t.ProgramPath).append(suffix);
  const size_t slash = beside_program.rfind('/');
  const std::string name = beside_program.substr(slash == std::string::npos ? 0 : slash + 1);
  // /usr/bin/teno: /usr/share/teno.
  const std::string installed_folder =
      std::filesystem::path(beside_program).parent_path().parent_path() / "share/teno";
  const std::string user_folder = UserDataFolder(t.platform.Dos());

  std::string candidates[] = {user_folder.empty() ? "" : user_folder + "/" + name, beside_program,
                              installed_folder + "/" + name};
  for (std::string& candidate : candidates) {
    if (candidate.empty()) continue;
    candidate = System::FindCaseBlind(candidate);
    if (IsFileOtherThanFolder(candidate)) return candidate;
  }
  return beside_program;
}

void MakeDataFilePaths(Teno& t) {
  t.ProgramPath = t.dos().ProgramPath();
  t.DictionaryPath = DataFilePath(t, ".dic");
  t.PhraseTablePath = DataFilePath(t, ".tbl");
  t.NameScriptPath = DataFilePath(t, ".nam");
  t.UserDictionaryPath = DataFilePath(t, "my.dic");
}

}  // namespace teno
