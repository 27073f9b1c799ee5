// SPDX-License-Identifier: LGPL-2.1-or-later
#include "console/name_encoding.h"

#include <array>
#include <optional>

#include "console/shift_jis.h"
#include "console/text_encoding.h"

namespace teno {
namespace {

// Upper case, as glibc spells them; the codesets whose names need no change.
constexpr std::array<std::string_view, 8> kByteCodesets = {
    "", "ANSI_X3.4-1968", "ASCII", "646", "SHIFT_JIS", "SJIS", "CP932", "WINDOWS-31J"};

// Folds only a to z, by hand, so the result does not depend on the locale and other bytes pass
// unchanged.
std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool IsUtf8Codeset(std::string_view codeset) {
  const std::string upper = Upper(codeset);
  return upper == "UTF-8" || upper == "UTF8";
}

}  // namespace

// The whole name must match once its case is folded: "sjis" counts, and so does an empty codeset,
// while any spelling not in the table goes through conversion.
bool NamesStayBytes(std::string_view codeset) {
  const std::string upper = Upper(codeset);
  for (const std::string_view bytes : kByteCodesets) {
    if (upper == bytes) return true;
  }
  return false;
}

std::string ShownName(const System& dos, std::string_view outside) {
  const std::string codeset = dos.NameCodeset();
  if (NamesStayBytes(codeset)) return std::string(outside);
  // When the conversion yields nothing at all, the name is shown with its outside bytes.
  return ConvertWithSubstitutes(outside, codeset.c_str(), kShiftJisCharset, kShiftJisSubstitute)
      .value_or(std::string(outside));
}

std::string OutsideName(const System& dos, std::string_view shift_jis) {
  const std::string codeset = dos.NameCodeset();
  if (NamesStayBytes(codeset)) return std::string(shift_jis);
  // All or nothing: a substitute character here would make open(2) name a different file.
  return ConvertExactly(shift_jis, kShiftJisCharset, codeset.c_str())
      .value_or(std::string(shift_jis));
}

// UTF-8 is matched in both spellings and any case; every other codeset is counted by
// CharacterWidth.
CharacterWidthRule OutsideCharacterWidth(const System& dos) {
  if (IsUtf8Codeset(dos.NameCodeset())) return Utf8CharacterWidth;
  return CharacterWidth;
}

}  // namespace teno
