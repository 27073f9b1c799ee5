// SPDX-License-Identifier: LGPL-2.1-or-later
#include "files/save.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/name_encoding.h"
#include "console/pc98_screen.h"
#include "console/shift_jis.h"
#include "feedback/critical_error.h"
#include "feedback/messages.h"
#include "feedback/screen_layout.h"
#include "feedback/status_line.h"
#include "feedback/tone_cues.h"
#include "files/name_entry.h"
#include "files/save_encoding.h"
#include "files/save_names.h"

namespace teno {
namespace {

constexpr int kQuitNoticeMs = 800;  // the save notice stays this long before the quit

// A row-24 notice around the SaveFileName, written directly, not through the
// message catalogue.
struct NameNotice {
  std::string_view head;
  std::string_view tail;
  std::string_view reading;  // for the braille display, without the name
};
constexpr NameNotice kSavedNotice{"\x1b[20m  文書は ",
                                  " でセーブしました。 引き続き入力ができます。\x1b[m\r",
                                  "ﾌﾞﾝｼｮｦ ｾｰﾌﾞ ｼﾏｼﾀ"};
constexpr NameNotice kSavedBeforeQuitNotice{"\x1b[20m  文書は ", " でセーブしました。\x1b[m\r",
                                            "ﾌﾞﾝｼｮｦ ｾｰﾌﾞ ｼﾏｼﾀ"};
constexpr NameNotice kNotSavedNotice{"\x1b[17m  ",
                                     " にセーブできません。テキストは残っています。\x1b[m\r",
                                     "ｾｰﾌﾞ ﾃﾞｷﾏｾﾝ ﾃｷｽﾄﾊ ﾉｺｯﾃｲﾏｽ"};
// The file holds text in the other encoding, which a save would mix in.
constexpr NameNotice kUtf8FileNotice{
    "\x1b[17m  ", " は UTF-8 の文書です。セーブしません。テキストは残っています。\x1b[m\r",
    "ﾕｰﾃｨｰｴﾌｴｲﾄﾉ ﾌﾞﾝｼｮﾃﾞｽ ｾｰﾌﾞ ｼﾏｾﾝ"};
constexpr NameNotice kShiftJisFileNotice{
    "\x1b[17m  ", " は Shift-JIS の文書です。セーブしません。テキストは残っています。\x1b[m\r",
    "ｼﾌﾄｼﾞｽﾉ ﾌﾞﾝｼｮﾃﾞｽ ｾｰﾌﾞ ｼﾏｾﾝ"};
static_assert(IsKanaReading(kSavedNotice.reading) &&
                  IsKanaReading(kSavedBeforeQuitNotice.reading) &&
                  IsKanaReading(kNotSavedNotice.reading) &&
                  IsKanaReading(kUtf8FileNotice.reading) &&
                  IsKanaReading(kShiftJisFileNotice.reading),
              "a notice's reading is kana only");

constexpr std::string_view kElision = "…";  // two columns

// Columns a console text takes: one per byte, escape sequences ("\x1b[" with
// parameter bytes and a final byte) and control bytes excepted. A Shift-JIS
// pair is two bytes and two columns.
size_t Columns(std::string_view text) {
  size_t columns = 0;
  size_t at = 0;
  while (at < text.size()) {
    const unsigned char byte = static_cast<unsigned char>(text[at++]);
    if (byte == 0x1B && at < text.size() && text[at] == '[') {
      ++at;
      while (at < text.size() && text[at] >= 0x20 && text[at] <= 0x3F) ++at;
      ++at;  // the final byte
    } else if (byte >= 0x20) {
      ++columns;
    }
  }
  return columns;
}

// The end of `name` that fits in `columns`, starting at a whole character.
std::string_view NameTail(std::string_view name, size_t columns) {
  size_t at = 0;
  while (at < name.size() && name.size() - at > columns) {
    at += CharacterWidth(name, at);
  }
  return name.substr(at);
}

// Writes the notice from column 1 of the cursor row. A name too long for the
// row is shown by its end, after "…", so the notice keeps its verb and never
// runs into the mode line.
void WriteNameNotice(Teno& t, const NameNotice& notice) {
  Pc98Screen& screen = t.screen();
  // Without its control bytes, which would move the cursor off the row or
  // change the colours.
  const std::string name = WithoutControlBytes(ShownName(t.dos(), t.save.SaveFileName.view()));
  const size_t room = Pc98Screen::kColumns - Columns(notice.head) - Columns(notice.tail);
  screen.Write(notice.head);
  if (name.size() <= room) {
    screen.Write(name);
  } else {
    screen.Write(kElision);
    screen.Write(NameTail(name, room - Columns(kElision)));
  }
  screen.Write(notice.tail);
  t.NoticeReading = notice.reading;
}

void PlaySavedCues(Teno& t) {
  PlayCue(t, Cue::kSaved);
  if (t.settings.NabccActive) PlayCue(t, Cue::kNabccName);
}

struct CursorPlace {
  int column;
  int row;
};

// The file could not be opened or written whole (the System has cut a
// partial append back), or holds the other encoding: the pad stays as it
// was for another try. The cursor goes back to `text_end`, where it stood
// before the attempt.
void ReportSaveFailure(Teno& t, CursorPlace text_end, const NameNotice& notice) {
  // A device fault was already shown on the text row.
  TakeCriticalErrorSignal(t);
  PlayCue(t, Cue::kFileProblem);
  Pc98Screen& screen = t.screen();
  screen.Write(sequence::kHideCursor);
  screen.MoveCursor(1, kStatusRow);
  screen.Write(sequence::kClearToLineEnd);
  WriteNameNotice(t, notice);
  screen.MoveCursor(text_end.column, text_end.row);
  t.CursorRestorePending = 1;
  // Left raised, the request would retry at once and without end; the next
  // character raises it again.
  t.AutoSaveRequest = 0;
}

enum class AfterSave { kWriteOn, kQuit };

// True when the text was saved and the program is to end.
bool Save(Teno& t, AfterSave after) {
  // Only a termination request saves while a name is being typed; the name
  // on the pad's last line is no text.
  if (t.name.NameEntryActive) AbandonNameEntry(t);
  // The final LF goes to the file only, so a failed save leaves the pad
  // exactly as it was; a good one empties it anyway.
  const std::string file_text = TextForFile(t);
  if (file_text.empty()) {
    BuzzMessage(t, msg::kNoTextToSave);
    t.LastChunk.Clear();
    return false;
  }

  ResolveSaveTimeName(t);
  Pc98Screen& screen = t.screen();
  const CursorPlace text_end{screen.CursorColumn(), screen.CursorRow()};
  const std::string path(t.save.SaveFileName.view());
  const UserSettings& format = t.user_settings;
  if (const std::optional<TextEncoding> other = OtherEncodingInFile(path, format.Encoding)) {
    ReportSaveFailure(t, text_end,
                      *other == TextEncoding::kUtf8 ? kUtf8FileNotice : kShiftJisFileNotice);
    return false;
  }
  const AppendResult written = t.dos().AppendBytes(path, SaveFileBytes(file_text, format));
  if (!written.ok) {
    ReportSaveFailure(t, text_end, kNotSavedNotice);
    return false;
  }

  t.text.Clear();
  t.ColumnCount = 0;
  t.cell.DropPendingPrefixes();

  screen.Write("\n");
  PlaySavedCues(t);
  ClearTextRowsUp(t);
  screen.Write(sequence::kHideCursor);
  screen.MoveCursor(1, kStatusRow);
  const bool quitting = after == AfterSave::kQuit;
  WriteNameNotice(t, quitting ? kSavedBeforeQuitNotice : kSavedNotice);
  if (quitting) t.tones().Wait(kQuitNoticeMs);
  screen.MoveCursor(1, kFirstTextRow);
  t.CursorRestorePending = 1;

  if (t.AutoSaveRequest) {
    PlaySavedCues(t);
    t.AutoSaveRequest = 0;
    ShowHintLine(t);
    return false;
  }
  ShowHintLine(t);
  if (quitting) return true;
  t.LastChunk.Clear();
  return false;
}

// A save name that may work, or false when this choice has none.
using NameChoice = bool (*)(Teno&);

constexpr NameChoice kTerminationNames[] = {
    [](Teno&) { return true; },  // as chosen
    [](Teno& t) {
      t.save.SaveNameState = save_name_state::kStandard;
      return true;
    },
    [](Teno& t) {
      const std::optional<std::string> home = t.dos().GetEnvironment("HOME");
      if (!home) return false;
      t.save.SaveFileName.Assign(*home + "/" + std::string(StandardSaveName(t)));
      t.save.SaveNameState = save_name_state::kChosen;
      return true;
    },
};

// The last way out when no other name took the text: a file of its own in
// each last-resort folder in turn, made here and so nobody else's.
void SaveInTemporaryFile(Teno& t) {
  const std::string_view standard = StandardSaveName(t);
  const std::string suffix(standard.substr(standard.rfind('.')));
  for (const std::string& folder : LastResortFolders(t)) {
    const std::optional<std::string> path = t.dos().CreateUniqueFile(folder + "/teno-", suffix);
    if (!path) continue;
    t.save.SaveFileName.Assign(*path);
    t.save.SaveNameState = save_name_state::kChosen;
    if (t.save.SaveFileName.view() == *path) Save(t, AfterSave::kWriteOn);
    if (t.text.empty()) return;
    t.dos().DeleteFile(*path);
  }
}

}  // namespace

std::vector<std::string> LastResortFolders(Teno& t) {
  std::vector<std::string> folders;
  const std::optional<std::string> temporary = t.dos().GetEnvironment("TMPDIR");
  if (temporary && !temporary->empty()) folders.push_back(*temporary);
  folders.push_back("/tmp");
  const std::optional<std::string> home = t.dos().GetEnvironment("HOME");
  if (home && !home->empty()) folders.push_back(*home);
  return folders;
}

std::string TextForFile(const Teno& t) {
  std::string file_text(t.text.view());
  if (!file_text.empty() && file_text.back() != '\n') file_text += '\n';
  return file_text;
}

std::string ShownPath(std::string_view name) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(std::string(name), error);
  return WithoutControlBytes(error ? name : absolute.string());
}

bool SaveText(Teno& t) {
  return Save(t, t.cell.DotPrefixCount == dot_prefix::kSaveAndQuit ? AfterSave::kQuit
                                                                   : AfterSave::kWriteOn);
}

void SaveBeforeTermination(Teno& t) {
  // The name on the pad's last line is no text.
  if (t.name.NameEntryActive) AbandonNameEntry(t);
  if (t.text.empty()) return;
  for (const NameChoice choose : kTerminationNames) {
    if (choose(t)) Save(t, AfterSave::kWriteOn);
    if (t.text.empty()) break;
  }
  if (!t.text.empty()) SaveInTemporaryFile(t);
  t.platform.LeaveNote(t.text.empty()
                           ? "teno: the text was saved in " + ShownPath(t.save.SaveFileName)
                           : "teno: the text could not be saved anywhere and is lost");
}

}  // namespace teno
