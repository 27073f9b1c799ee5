#include "shell/startup.h"

#include <array>
#include <string>

#include "feedback/mode_line.h"
#include "feedback/status_line.h"
#include "feedback/tone_cues.h"
#include "files/data_files.h"
#include "files/save_names.h"
#include "shell/command_list.h"
#include "shell/entry_settings.h"
#include "shell/key_loop.h"

namespace teno {
namespace {

constexpr int kMaxArguments = 2;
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

// The title fills row 1 exactly, so the console's wrap and the CR LF leave
// the cursor on row 3; the usage and hint lines go one row up from there.
constexpr char kTitleLine[] =
    " テンキーのみによる片手ライター(テノ)                               Linux 版 1.0\r\n";
static_assert(sizeof(kTitleLine) - 1 == Pc98Screen::kColumns + 2);

bool AsksForHelp(std::string_view word) {
  return word == "--help" || (!word.empty() && word[0] == '?') ||
         (word.size() > 1 && word[1] == '?');
}

[[noreturn]] void ExitWithUsage(Teno& t) {
  ShowBanner(t);
  ShowUsage(t);
  BuzzMessage(t, 100);
  EndProgram(t.platform, 1, true);
}

[[noreturn]] void ExitWithCommandList(Teno& t) {
  PlayCue(t, Cue::T91);
  t.screen().ClearWindow();
  ShowBanner(t);
  t.screen().Write("\e[1A");
  ShowUsage(t);
  WriteCommandList(t);
  t.screen().Write("\e[1A");
  EndProgram(t.platform, 1, true);
}

[[noreturn]] void ExitWithVersion(Teno& t) {
  ShowBanner(t);
  EndProgram(t.platform, 1, true);
}

void ClearBuffers(Teno& t) {
  t.text.Clear();
  t.PreviousKeyEntry.Clear();
  t.LastChunk.Clear();
  t.MemoText.Clear();
  t.OutputChunk.Clear();
  t.EnteredName.Clear();
}

void AnswerStartupDictionaryRequest(Teno& t) {
  const int request = t.state.PendingPrefix;
  if (request == signal::kStartupSixDotDictionary) {
    t.state.PendingPrefix = 0;
    ToggleDictionary(t);
  } else if (request == signal::kStartupEightDotDictionary) {
    t.state.PendingPrefix = 0;
    LoadEightDotDictionary(t);
  }
}

}  // namespace

void ShowBanner(Teno& t) {
  t.screen().SetTextColor(6);
  t.screen().DirectWrite(kTitleLine);
  t.screen().SetTextColor(7);
}

void ShowUsage(Teno& t) {
  t.screen().Write(" USAGE: TENO [(セーブファイル名) (/{m2～m4}{g1･g2}{z1･Z2}{d6･d8})]\n");
}

void ShowHintLine(Teno& t) {
  t.screen().Write("\e[1A");
  t.screen().SetTextColor(3);
  t.screen().DirectWrite(
      "    コマンド解説を見るには ..,    テノを終了するには ....(CR) か ESCキー\r\n");
  t.screen().SetTextColor(7);
  t.state.HintLinePending = 1;
}

void EraseHintLine(Teno& t) { t.screen().Write("\e[1A\e[0K\e[1B"); }

void Shutdown(Teno& t) {
  PlayCue(t, Cue::T50);
  t.screen().ClearWindow();
  t.screen().Write("\e[>1l");
  EndProgram(t.platform, 1, false);
}

void CriticalErrorHandler(Teno& t, int code, std::string_view where) {
  const std::string_view text =
      kCriticalErrorTexts[code >= 0 && code < static_cast<int>(kCriticalErrorTexts.size())
                              ? code
                              : kGeneralFailure];
  PlayCue(t, Cue::T04);
  t.state.PendingPrefix = signal::kCriticalError;
  std::string line = "\r\e[0K\e[17m  ";
  line.append(text).append(" ").append(where).append(":\r\e[m");
  t.screen().Write(line);
  t.tones().Wait(kCriticalErrorPause);
}

bool TakeCriticalErrorSignal(Teno& t) {
  if (t.state.PendingPrefix != signal::kCriticalError) return false;
  t.state.PendingPrefix = 0;
  return true;
}

void RunTeno(Teno& t) {
  t.dos().SetCriticalErrorHandler(
      [&t](int code, std::string_view where) { CriticalErrorHandler(t, code, where); });
  const std::vector<std::string>& words = t.Arguments;
  if (words.size() > kMaxArguments) ExitWithUsage(t);

  ResolveEnvironmentSaveName(t);
  if (!words.empty()) {
    const std::string& first = words.front();
    if (AsksForHelp(first)) ExitWithCommandList(t);
    if (first == "--version") ExitWithVersion(t);
    if (!IsSwitchWord(first)) ResolveArgumentSaveName(t, first);
  }

  ClearBuffers(t);
  t.screen().ClearWindow();
  t.screen().Write("\e[>1h");
  ShowBanner(t);
  DrawInitialModeLine(t);
  PlayCue(t, Cue::T01);
  MakeDataFilePaths(t);
  if (t.MessageNumber == 72 || t.MessageNumber == 81) ErrorBuzz(t);
  ShowHintLine(t);

  if (!words.empty() && IsSwitchWord(words.back())) ApplySwitchWord(t, words.back());
  ShowModeLine(t);
  AnswerStartupDictionaryRequest(t);
  RunKeyLoop(t);
}

}  // namespace teno
