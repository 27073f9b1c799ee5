// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <functional>
#include <string>

namespace teno {

// Whether a sound server or a sound card can be there, told from files and
// the environment alone, before any sound library is loaded (loading and
// asking them costs more than the rest of the start-up). Each answer errs
// towards "may": a "may" is then tried for real, a "no" never is.
struct SoundPresence {
  bool server_may_answer = false;  // PulseAudio, or PipeWire's pulse server
  bool card_may_open = false;      // the ALSA "default" device
};

// The system's own places that tell; tests name folders of their own.
struct SoundPlaces {
  std::string card_folder = "/dev/snd";
  std::string system_server_socket = "/var/run/pulse/native";
  std::string server_settings = "/etc/pulse/client.conf";  // and its ".d" folder
  std::string alsa_settings_folders[3] = {"/etc/alsa/conf.d", "/usr/etc/alsa/conf.d",
                                          "/var/lib/alsa/conf.d"};
  std::string alsa_settings_files[2] = {"/etc/asound.conf", "/usr/etc/asound.conf"};
};

// The environment's value of a name, or nullptr.
using EnvironmentLookup = std::function<const char*(const char*)>;
EnvironmentLookup ProcessEnvironment();  // std::getenv

// Each costs a few file lookups; the card's reads ALSA's settings folders.
bool SoundServerMayAnswer(const EnvironmentLookup& environment = ProcessEnvironment(),
                          const SoundPlaces& places = {});
bool SoundCardMayOpen(const EnvironmentLookup& environment = ProcessEnvironment(),
                      const SoundPlaces& places = {});

}  // namespace teno
