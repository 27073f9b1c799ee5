// SPDX-License-Identifier: LGPL-2.1-or-later
#include "feedback/text_room.h"

#include "feedback/status_line.h"

namespace teno {

bool RoomInText(Teno& t, size_t bytes) {
  if (bytes <= t.text.room()) return true;
  ErrorBuzz(t);
  t.AutoSaveRequest = 1;
  return false;
}

}  // namespace teno
