// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

#include "core/state.h"

namespace teno {

void InsertPhrase(Teno& t, int line);    // ".1"-".7"
void LoadScriptName(Teno& t, int line);  // "..1"-"..7"

}  // namespace teno
