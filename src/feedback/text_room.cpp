// SPDX-License-Identifier: LGPL-2.1-or-later
#include "feedback/text_room.h"

#include "feedback/status_line.h"

namespace teno {

// Buzzes through the error rule first, then only flags the save.
void RefuseForNoRoom(Teno& t) {
  ErrorBuzz(t);
  t.AutoSaveRequest = 1;
}

}  // namespace teno
