// SPDX-License-Identifier: LGPL-2.1-or-later
#include "feedback/critical_error.h"

#include <array>
#include <string>
#include <utility>

#include "console/name_encoding.h"
#include "console/pc98_screen.h"
#include "console/shift_jis.h"
#include "feedback/tone_cues.h"

namespace teno {
namespace {

constexpr int kCriticalErrorPause = 700;  // ms, before the failed call returns

// DOS critical-error texts by code. The DOS texts ended in a carriage
// return that sent the drive name over the start of the text; the place
// comes after the text here. The not-ready text had no carriage return and
// keeps its own indent.
constexpr std::array<std::string_view, 16> kCriticalErrorTexts = {
    "Write protect",
    "unknown unit",
    "  ドライブの準備ができてませんよ",  // not ready
    "unknown command",
    "data error (CRC)",
    "bad request",
    "seek error",
    "unknown media type",
    "sector not found",
    "printer out of paper",
    "write fault",
    "read fault",
    "general failure",
    "reserved",
    "reserved",
    "invalid disk change",
};
constexpr int kGeneralFailure = 12;

}  // namespace

void InstallCriticalErrorHandler(Teno& t) {
  t.dos().SetCriticalErrorHandler(
      [&t](int code, std::string_view where) { CriticalErrorHandler(t, code, where); });
}

void CriticalErrorHandler(Teno& t, int code, std::string_view where) {
  const std::string_view text =
      kCriticalErrorTexts[code >= 0 && code < static_cast<int>(kCriticalErrorTexts.size())
                              ? code
                              : kGeneralFailure];
  PlayCue(t, Cue::kFileProblem);
  t.cell.PendingPrefix = 0;
  t.CriticalErrorRaised = true;
  std::string line = "\r\x1b[0K\x1b[17m  ";
  // The mount point is a path outside, in the locale's encoding.
  line.append(text).append(" ").append(WithoutControlBytes(ShownName(t.dos(), where)));
  line.append(":\r\x1b[m");
  t.screen().Write(line);
  t.tones().Wait(kCriticalErrorPause);
}

bool TakeCriticalErrorSignal(Teno& t) { return std::exchange(t.CriticalErrorRaised, false); }

}  // namespace teno
