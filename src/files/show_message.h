#pragma once

#include "feedback/status_line.h"
#include "shell/state.h"

namespace teno {

// Sets the MessageNumber and shows it on the status line.
inline void ShowMessage(Teno& t, int message) {
  t.MessageNumber = message;
  ShowStatusLine(t);
}

// Sets the MessageNumber for the error buzz, whose error rule shows it.
inline void BuzzMessage(Teno& t, int message) {
  t.MessageNumber = message;
  ErrorBuzz(t);
}

}  // namespace teno
