// SPDX-License-Identifier: LGPL-2.1-or-later
#include "files/phrase_files.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "console/name_encoding.h"
#include "console/system.h"
#include "feedback/critical_error.h"
#include "feedback/status_line.h"
#include "feedback/tone_cues.h"

namespace teno {
namespace {

// Entries are counted by reads, not by lines: one read takes at most
// size - 1 bytes, up to and including an LF.
constexpr size_t kNamePieceSize = 30;
// bytes, its LF counted: a phrase read shorter than this is missing, so a
// last line of one byte without its LF is no phrase. A name needs only a
// character besides its LF.
constexpr size_t kShortestPhraseRead = 2;
constexpr size_t kShortestNameRead = 1;

// Entry `number` (from 1) without its LF, or nullopt when the file ends
// first, the entry holds nothing or its read was shorter than
// `shortest_read`. A read can end inside a double-byte
// character; the half on either side of that cut is dropped, so an entry
// never puts a broken character into the text or a name. Control bytes are
// dropped too: an entry never moves the cursor or changes the colours.
template <size_t PieceSize>
std::optional<std::string_view> FindEntry(TextReader& reader, int number, size_t shortest_read,
                                          std::array<char, PieceSize>& piece) {
  std::string_view entry;
  size_t read_length = 0;
  bool starts_with_trail_byte = false;
  for (int i = 1; i <= number; ++i) {
    if (!reader.ReadLine(piece.data(), piece.size())) return std::nullopt;
    std::string_view text(piece.data(), std::strlen(piece.data()));
    read_length = text.size();
    if (starts_with_trail_byte && !text.empty()) text.remove_prefix(1);
    const bool ends_line = !text.empty() && text.back() == '\n';
    if (ends_line) text.remove_suffix(1);
    const size_t whole = WholeCharacterPrefix(text, text.size());
    starts_with_trail_byte = !ends_line && whole < text.size();
    entry = text.substr(0, whole);
  }
  if (entry.empty() || read_length < shortest_read) return std::nullopt;
  char* const kept = piece.data() + (entry.data() - piece.data());
  const size_t length = RemoveControlBytes(kept, entry.size());
  if (length == 0) return std::nullopt;
  return std::string_view(kept, length);
}

// Entry `number` of the file at `path`, read into `piece`; nullopt once the
// failure has been reported: `missing_message` when the file cannot be opened
// (a device fault was shown already), msg::kNoString when there is no such entry.
template <size_t PieceSize>
std::optional<std::string_view> ReadEntry(Teno& t, const std::string& path, int missing_message,
                                          int number, size_t shortest_read,
                                          std::array<char, PieceSize>& piece) {
  TextReader reader;
  if (!t.dos().OpenText(reader, System::FindCaseBlind(path), UserDataSource(t.user_settings))) {
    TakeCriticalErrorSignal(t);
    PlayCue(t, Cue::kFileProblem);
    ShowMessage(t, missing_message);
    return std::nullopt;
  }
  const std::optional<std::string_view> entry = FindEntry(reader, number, shortest_read, piece);
  reader.Close();
  if (!entry) BuzzMessage(t, msg::kNoString);
  return entry;
}

}  // namespace

std::optional<Phrase> ReadPhrase(Teno& t, int line) {
  std::array<char, kPhrasePieceSize> piece{};
  const std::optional<std::string_view> phrase =
      ReadEntry(t, t.PhraseTablePath, msg::kNoPhraseTable, line, kShortestPhraseRead, piece);
  if (!phrase) return std::nullopt;
  return Phrase(*phrase);
}

void LoadScriptName(Teno& t, int line) {
  std::array<char, kNamePieceSize> piece{};
  const std::optional<std::string_view> name =
      ReadEntry(t, t.NameScriptPath, msg::kNoNameScript, line, kShortestNameRead, piece);
  if (!name) return;

  t.save.SaveFileName.Assign(OutsideName(t.dos(), *name));
  PlayCue(t, Cue::kSaveNameTaken);
  t.save.SaveNameState = save_name_state::kChosen;
  ShowMessage(t, msg::kScriptNameOk);
}

}  // namespace teno
