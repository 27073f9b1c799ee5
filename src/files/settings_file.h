// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <string>
#include <string_view>

#include "console/system.h"
#include "core/user_settings.h"

namespace teno {

// $XDG_CONFIG_HOME/teno/teno.conf, else ~/.config/teno/teno.conf; empty when
// neither folder is named.
std::string SettingsFilePath(const System& dos);

// The settings of `text` (the file's UTF-8 bytes): "key = value" lines, "#"
// comment lines and blank lines. A line not understood, or a value out of
// range, keeps that setting's default and is named in Problems; `file_name`
// starts each problem.
UserSettings ParseSettings(std::string_view text, std::string_view file_name, const System& dos);

// The settings file read once at start; a missing file is all defaults.
UserSettings ReadSettingsFile(const System& dos);

}  // namespace teno
