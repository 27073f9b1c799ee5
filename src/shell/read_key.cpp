// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/read_key.h"

#include "files/save.h"
#include "shell/startup.h"

namespace teno {

void EndOnTermination(Teno& t) {
  SaveBeforeTermination(t);
  Shutdown(t);
}

int PollKey(Teno& t) {
  const int key = t.platform.Keys().PollKey();
  // Heard during a read-aloud or a cue preview, the request saves at once.
  if (key == key::kTerminate) EndOnTermination(t);
  return key;
}

}  // namespace teno
