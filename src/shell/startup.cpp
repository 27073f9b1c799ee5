// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/startup.h"

#include <array>
#include <string>
#include <utility>

#include "core/data_files.h"
#include "dict/dictionary.h"
#include "feedback/critical_error.h"
#include "feedback/mode_line.h"
#include "feedback/speech.h"
#include "feedback/status_line.h"
#include "feedback/tone_cues.h"
#include "files/recovery_file.h"
#include "files/save_names.h"
#include "shell/command_list.h"
#include "shell/entry_settings.h"
#include "shell/help_text.h"
#include "shell/key_loop.h"

namespace teno {
namespace {

// Room for a save name and one word of switches, as in "memo.txt /g2".
constexpr int kMaxArguments = 2;
// A question mark counts in first or second place, so "?", "/?" and "-?x" all ask for help. The
// length checks come first, so an empty or one-letter word is never read past its end.
bool AsksForHelp(std::string_view word) {
  return (!word.empty() && word[0] == '?') || (word.size() > 1 && word[1] == '?');
}

[[noreturn]] void ExitWithUsage(Teno& t) {
  ShowBanner(t);
  ShowUsage(t);
  BuzzMessage(t, msg::kUsage);
  EndProgram(t.platform, 1, true);
}

[[noreturn]] void ExitWithCommandList(Teno& t) {
  PlayCue(t, Cue::kCommandList);
  t.screen().ClearWindow();
  ShowBanner(t);
  t.screen().Write("\x1b[1A");
  ShowUsage(t);
  WriteCommandList(t);
  t.screen().Write("\x1b[1A");
  EndProgram(t.platform, 1, true);
}

void ClearBuffers(Teno& t) {
  t.text.Clear();
  t.cell.PreviousKeyEntry.Clear();
  t.LastChunk.Clear();
  t.memo.MemoText.Clear();
  t.OutputChunk.Clear();
  t.save.EnteredName.Clear();
}

void AnswerStartupDictionaryRequest(Teno& t) {
  // The exchange resets the request before the dictionary is loaded, so one request is answered
  // once. With kNone no case matches and nothing is loaded.
  switch (std::exchange(t.dict.StartupDictionaryRequest, dict_kind::kNone)) {
    case dict_kind::kSixDot:
      ToggleDictionary(t);
      break;
    case dict_kind::kEightDot:
      LoadEightDotDictionary(t);
      break;
  }
}

// Each line of the settings file not used goes to stderr at the end; one
// buzz with their line numbers now. A name warning, shown after it, keeps
// its MessageNumber.
void ReportSettingsProblems(Teno& t) {
  if (t.user_settings.Problems.empty()) return;
  for (const std::string& problem : t.user_settings.Problems) t.platform.LeaveNote(problem);
  const int name_warning = std::exchange(t.MessageNumber, msg::kSettingsProblem);
  ErrorBuzz(t);
  t.MessageNumber = name_warning;
}

}  // namespace

void ShowBanner(Teno& t) {
  t.screen().SetTextColor(Color::kYellow);
  t.screen().DirectWrite(kTitleBanner);
  t.screen().SetTextColor(Color::kWhite);
}

void ShowUsage(Teno& t) { t.screen().Write(kUsageLine); }

void Shutdown(Teno& t) {
  PlayCue(t, Cue::kQuit);
  t.screen().ClearWindow();
  // Resets the screen mode that RunTeno set with "\x1b[>1h"; the two sequences belong together.
  t.screen().Write("\x1b[>1l");
  // Every way out comes here once the text is safe: no reader stays silent.
  SwitchSpeechBackOn(t);
  EndProgram(t.platform, 1, false);
}

void QuitByEscape(Teno& t) {
  // This has to come first, as Shutdown does not return.
  KeepUnsavedText(t);
  Shutdown(t);
}

void RunTeno(Teno& t) {
  InstallCriticalErrorHandler(t);
  const std::vector<std::string>& words = t.Arguments;
  // Too many words end the run here, before a save name is resolved or a buffer cleared.
  if (words.size() > kMaxArguments) ExitWithUsage(t);

  ResolveEnvironmentSaveName(t);
  if (!words.empty()) {
    const std::string& first = words.front();
    if (AsksForHelp(first)) ExitWithCommandList(t);
    // With "memo.txt /g2" the first word becomes the name and the last is applied as switches
    // further down. With "/g2" alone the same word is first and last, so no name is taken from it.
    if (!IsSwitchWord(first)) ResolveArgumentSaveName(t, first);
  }

  ClearBuffers(t);
  t.screen().ClearWindow();
  t.screen().Write("\x1b[>1h");
  ShowBanner(t);
  DrawInitialModeLine(t);
  PlayCue(t, Cue::kStartupDone);
  MakeDataFilePaths(t);
  ReportSettingsProblems(t);
  // ReportSettingsProblems puts MessageNumber back, so a name warning set before it still gets its
  // own buzz here.
  if (t.MessageNumber == msg::kCommandLineNameWarning ||
      t.MessageNumber == msg::kEnvironmentNameWarning) {
    ErrorBuzz(t);
  }
  ShowHintLine(t);

  // The command line's switches come last, so they win.
  if (!t.user_settings.Switches.empty()) ApplySwitchWord(t, t.user_settings.Switches);
  if (!words.empty() && IsSwitchWord(words.back())) ApplySwitchWord(t, words.back());
  ShowModeLine(t);
  AnswerStartupDictionaryRequest(t);
  // RunTeno is declared noreturn, so the key loop must end the program itself, as Shutdown and
  // QuitByEscape do.
  RunKeyLoop(t);
}

}  // namespace teno
