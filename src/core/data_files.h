// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include <string>
#include <string_view>

#include "console/system.h"
#include "core/state.h"

namespace teno {

// The data files are named after the program: /usr/bin/teno reads
// teno.tbl, teno.nam, teno.dic, teno8.dic and tenomy.dic. An installed
// program's folders are not the user's to write to, so each file is looked
// for in the user's own data folder first, then beside the program (the
// build tree), then in <program dir>/../share/teno (an installed program);
// each time its name is found ignoring ASCII case.

// $XDG_CONFIG_HOME/teno, else $HOME/.config/teno; empty when neither names
// an absolute folder.
std::string UserDataFolder(const System& dos);

// The path of the data file named by the program's stem and `suffix`
// (".tbl", "8.dic", "my.dic"): the first of the three places that holds it,
// else the path beside the program, which need not exist.
std::string DataFilePath(const Teno& t, std::string_view suffix);

// Sets ProgramPath and the four data-file paths.
void MakeDataFilePaths(Teno& t);

}  // namespace teno
