// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/devices/sound_presence.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace teno {
namespace {

// A settings file larger than this is not one a person wrote.
constexpr size_t kLargestSettingsFile = 64 * 1024;

// The server's settings that make it reachable other than by a socket file.
constexpr std::array<std::string_view, 3> kServerKeys = {"default-server", "auto-connect-localhost",
                                                         "auto-connect-display"};

// Spellings that give ALSA's "default" device another meaning.
constexpr std::array<std::string_view, 2> kDefaultDeviceOverrides = {"!default", "pcm.default"};

bool IsSocket(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// The text of a regular file, "" for anything else; never blocks.
std::string SmallFileText(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "";
  std::string text;
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    char bytes[4096];
    for (ssize_t count;
         text.size() < kLargestSettingsFile && (count = read(fd, bytes, sizeof bytes)) > 0;) {
      text.append(bytes, static_cast<size_t>(count));
    }
  }
  close(fd);
  return text;
}

// Calls `visit` with the path of each entry of `folder` (none when it cannot be read).
template <typename Visit>
void ForEachEntry(const std::string& folder, Visit visit) {
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (visit(name, folder + "/" + std::string(name))) break;
  }
  closedir(listing);
}

// A playback device of a card: pcmC<card>D<device>p.
bool IsPlaybackDevice(std::string_view name) {
  if (!name.starts_with("pcmC") || !name.ends_with('p')) return false;
  name = name.substr(4, name.size() - 5);
  const size_t d = name.find('D');
  if (d == 0 || d == std::string_view::npos || d + 1 == name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (i != d && (name[i] < '0' || name[i] > '9')) return false;
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A "key = value" line of the server's settings sets one of kServerKeys.
bool NamesAServer(std::string_view text) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const size_t equals = line.find('=');
    if (line.empty() || line[0] == ';' || line[0] == '#' || equals == std::string_view::npos) {
      continue;
    }
    const std::string_view key = Trimmed(line.substr(0, equals));
    if (Trimmed(line.substr(equals + 1)).empty()) continue;
    for (std::string_view server_key : kServerKeys) {
      if (key == server_key) return true;
    }
  }
  return false;
}

bool SettingsNameAServer(const std::string& path) {
  if (NamesAServer(SmallFileText(path))) return true;
  bool named = false;
  ForEachEntry(path + ".d", [&](std::string_view name, const std::string& entry) {
    return named = name.ends_with(".conf") && NamesAServer(SmallFileText(entry));
  });
  return named;
}

class Probe {
 public:
  Probe(const EnvironmentLookup& environment, const SoundPlaces& places)
      : environment_(environment), places_(places) {}

  bool ServerMayAnswer() const {
    // A server named outright, or one the X display may name (asking the
    // display costs as much as the sound library itself).
    if (!Value("PULSE_SERVER").empty() || !Value("DISPLAY").empty()) return true;
    if (IsSocket(places_.system_server_socket) || RuntimeSocketExists()) return true;
    const std::string client_settings = Value("PULSE_CLIENTCONFIG");
    if (!client_settings.empty()) return SettingsNameAServer(client_settings);
    for (const std::string& folder : UserServerFolders()) {
      if (SettingsNameAServer(folder + "/client.conf")) return true;
    }
    return SettingsNameAServer(places_.server_settings);
  }

  bool CardMayOpen() const {
    bool card = false;
    ForEachEntry(places_.card_folder, [&](std::string_view name, const std::string&) {
      return card = IsPlaybackDevice(name);
    });
    if (card || !Value("ALSA_CONFIG_PATH").empty()) return true;
    // Settings of the user's or the system's own may send "default" anywhere.
    const std::string home = Value("HOME");
    if (!home.empty() && (Exists(home + "/.asoundrc") || Exists(ConfigHome() + "/alsa/asoundrc"))) {
      return true;
    }
    for (const std::string& file : places_.alsa_settings_files) {
      if (Exists(file)) return true;
    }
    for (const std::string& folder : places_.alsa_settings_folders) {
      ForEachEntry(folder, [&](std::string_view name, const std::string& path) {
        if (!name.ends_with(".conf")) return false;
        const std::string text = SmallFileText(path);
        for (std::string_view spelling : kDefaultDeviceOverrides) {
          if (text.find(spelling) != std::string::npos) return card = true;
        }
        return false;
      });
      if (card) return true;
    }
    return false;
  }

 private:
  std::string Value(const char* name) const {
    const char* value = environment_(name);
    return value == nullptr ? "" : value;
  }

  std::string ConfigHome() const {
    const std::string config = Value("XDG_CONFIG_HOME");
    return config.empty() ? Value("HOME") + "/.config" : config;
  }

  // Where the user's server settings (and, without XDG_RUNTIME_DIR, its
  // socket's folder) are looked for.
  std::vector<std::string> UserServerFolders() const {
    const std::string named = Value("PULSE_CONFIG_PATH");
    if (!named.empty()) return {named};
    const std::string home = Value("HOME");
    if (home.empty()) return {};
    std::vector<std::string> folders = {home + "/.pulse", home + "/.config/pulse"};
    if (ConfigHome() != home + "/.config") folders.push_back(ConfigHome() + "/pulse");
    return folders;
  }

  // The user's server listens in its runtime folder: named, under
  // XDG_RUNTIME_DIR, or else a "<machine>-runtime" link in the user's folder.
  bool RuntimeSocketExists() const {
    const std::string named = Value("PULSE_RUNTIME_PATH");
    if (!named.empty()) return IsSocket(named + "/native");
    const std::string runtime = Value("XDG_RUNTIME_DIR");
    if (!runtime.empty()) return IsSocket(runtime + "/pulse/native");
    bool found = false;
    for (const std::string& folder : UserServerFolders()) {
      ForEachEntry(folder, [&](std::string_view name, const std::string& path) {
        return found = name.ends_with("-runtime") && IsSocket(path + "/native");
      });
      if (found) return true;
    }
    return false;
  }

  const EnvironmentLookup& environment_;
  const SoundPlaces& places_;
};

}  // namespace

EnvironmentLookup ProcessEnvironment() {
  return [](const char* name) { return std::getenv(name); };
}

bool SoundServerMayAnswer(const EnvironmentLookup& environment, const SoundPlaces& places) {
  return Probe(environment, places).ServerMayAnswer();
}

bool SoundCardMayOpen(const EnvironmentLookup& environment, const SoundPlaces& places) {
  return Probe(environment, places).CardMayOpen();
}

}  // namespace teno
