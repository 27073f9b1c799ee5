// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/read_key.h"

#include "files/save.h"
#include "shell/braille_view.h"
#include "shell/startup.h"

namespace teno {

int ReadKey(Teno& t) {
  ShowOnBraille(t);
  const int key = t.platform.Keys().ReadKey();
  if (key == key::kTerminate) {
    SaveBeforeTermination(t);
    Shutdown(t);
  }
  return key;
}

int PollKey(Teno& t) {
  const int key = t.platform.Keys().PollKey();
  // Heard during a read-aloud or a cue preview, the request saves at once.
  if (key == key::kTerminate) {
    SaveBeforeTermination(t);
    Shutdown(t);
  }
  return key;
}

}  // namespace teno
