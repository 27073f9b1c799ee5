// SPDX-License-Identifier: LGPL-2.1-or-later
#include "core/width_conversion.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace teno {
namespace {

// Full-width forms of 0x20 to 0x7E; the grave accent has none.
constexpr unsigned char kFirstAscii = 0x20;
constexpr std::array<std::string_view, 0x7F - kFirstAscii> kAsciiPieces = {
    "　", "！", "”",  "＃", "＄", "％", "＆", "’",   // 0x20
    "（", "）", "＊", "＋", "，", "－", "．", "／",  // 0x28
    "０", "１", "２", "３", "４", "５", "６", "７",  // 0x30
    "８", "９", "：", "；", "＜", "＝", "＞", "？",  // 0x38
    "＠", "Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ", "Ｇ",  // 0x40
    "Ｈ", "Ｉ", "Ｊ", "Ｋ", "Ｌ", "Ｍ", "Ｎ", "Ｏ",  // 0x48
    "Ｐ", "Ｑ", "Ｒ", "Ｓ", "Ｔ", "Ｕ", "Ｖ", "Ｗ",  // 0x50
    "Ｘ", "Ｙ", "Ｚ", "［", "￥", "］", "＾", "＿",  // 0x58
    "",   "ａ", "ｂ", "ｃ", "ｄ", "ｅ", "ｆ", "ｇ",  // 0x60
    "ｈ", "ｉ", "ｊ", "ｋ", "ｌ", "ｍ", "ｎ", "ｏ",  // 0x68
    "ｐ", "ｑ", "ｒ", "ｓ", "ｔ", "ｕ", "ｖ", "ｗ",  // 0x70
    "ｘ", "ｙ", "ｚ", "｛", "｜", "｝", "￣",        // 0x78
};

// Full-width forms of the half-width block 0xA1 to 0xDF, one two-byte
// character per byte, in byte order: punctuation, kana, then the sound marks.
constexpr unsigned char kFirstHalfWidthKana = 0xA1;
constexpr unsigned char kLastHalfWidthKana = 0xDF;
constexpr std::string_view kKatakanaPieces =
    "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテト"
    "ナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
constexpr std::string_view kHiraganaPieces =
    "。「」、・をぁぃぅぇぉゃゅょっーあいうえおかきくけこさしすせそたちつてと"
    "なにぬねのはひふへほまみむめもやゆよらりるれろわん゛゜";
constexpr size_t kHalfWidthKanaCount = kLastHalfWidthKana - kFirstHalfWidthKana + 1;
static_assert(kKatakanaPieces.size() == 2 * kHalfWidthKanaCount);
static_assert(kHiraganaPieces.size() == 2 * kHalfWidthKanaCount);

constexpr unsigned char kVoicedMark = 0xDE;
constexpr unsigned char kSemiVoicedMark = 0xDF;

// A kana and the sound mark after it that fold into one character. An empty
// form means the pair stays two characters in that form.
struct CombinedKana {
  unsigned char kana;
  unsigned char mark;
  std::string_view katakana;
  std::string_view hiragana;
};

constexpr std::array<CombinedKana, 26> kCombinedKana = {{
    {0xB3, kVoicedMark, "ヴ", ""},  // no hiragana for ｳﾞ
    {0xB6, kVoicedMark, "ガ", "が"},     {0xB7, kVoicedMark, "ギ", "ぎ"},
    {0xB8, kVoicedMark, "グ", "ぐ"},     {0xB9, kVoicedMark, "ゲ", "げ"},
    {0xBA, kVoicedMark, "ゴ", "ご"},     {0xBB, kVoicedMark, "ザ", "ざ"},
    {0xBC, kVoicedMark, "ジ", "じ"},     {0xBD, kVoicedMark, "ズ", "ず"},
    {0xBE, kVoicedMark, "ゼ", "ぜ"},     {0xBF, kVoicedMark, "ゾ", "ぞ"},
    {0xC0, kVoicedMark, "ダ", "だ"},     {0xC1, kVoicedMark, "ヂ", "ぢ"},
    {0xC2, kVoicedMark, "ヅ", "づ"},     {0xC3, kVoicedMark, "デ", "で"},
    {0xC4, kVoicedMark, "ド", "ど"},     {0xCA, kVoicedMark, "バ", "ば"},
    {0xCB, kVoicedMark, "ビ", "び"},     {0xCC, kVoicedMark, "ブ", "ぶ"},
    {0xCD, kVoicedMark, "ベ", "べ"},     {0xCE, kVoicedMark, "ボ", "ぼ"},
    {0xCA, kSemiVoicedMark, "パ", "ぱ"}, {0xCB, kSemiVoicedMark, "ピ", "ぴ"},
    {0xCC, kSemiVoicedMark, "プ", "ぷ"}, {0xCD, kSemiVoicedMark, "ペ", "ぺ"},
    {0xCE, kSemiVoicedMark, "ポ", "ぽ"},
}};

// The row of kCombinedKana for each kana byte and sound mark (voiced,
// semi-voiced), or -1: every byte of a chunk is looked up here.
constexpr auto kCombinedRow = [] {
  std::array<std::array<int8_t, 2>, 256> rows{};
  for (auto& marks : rows) marks = {-1, -1};
  for (size_t i = 0; i < kCombinedKana.size(); ++i) {
    rows[kCombinedKana[i].kana][kCombinedKana[i].mark - kVoicedMark] = static_cast<int8_t>(i);
  }
  return rows;
}();

// The combined character for `kana` followed by `next`, or empty.
std::string_view CombinedPiece(unsigned char kana, unsigned char next, KanaForm form) {
  if (next != kVoicedMark && next != kSemiVoicedMark) return {};
  const int row = kCombinedRow[kana][next - kVoicedMark];
  if (row < 0) return {};
  const CombinedKana& pair = kCombinedKana[row];
  return form == KanaForm::kKatakana ? pair.katakana : pair.hiragana;
}

// The full-width character for one byte, or empty when it has none.
std::string_view Piece(unsigned char byte, KanaForm form) {
  if (byte >= kFirstAscii && byte < kFirstAscii + kAsciiPieces.size()) {
    return kAsciiPieces[byte - kFirstAscii];
  }
  if (byte >= kFirstHalfWidthKana && byte <= kLastHalfWidthKana) {
    const std::string_view pieces = form == KanaForm::kKatakana ? kKatakanaPieces : kHiraganaPieces;
    return pieces.substr(2 * (byte - kFirstHalfWidthKana), 2);
  }
  return {};
}

// Every byte value once, for the half-width forms read back.
constexpr std::array<char, 256> AllBytes() {
  std::array<char, 256> bytes{};
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i);
  return bytes;
}
constexpr std::array<char, 256> kBytes = AllBytes();

std::string_view ByteOf(unsigned char byte) { return {&kBytes[byte], 1}; }

// The voiced and semi-voiced kana as their two half-width bytes.
struct HalfWidthPair {
  std::array<char, 2> bytes;
};
constexpr std::array<HalfWidthPair, kCombinedKana.size()> CombinedPairs() {
  std::array<HalfWidthPair, kCombinedKana.size()> pairs{};
  for (size_t i = 0; i < kCombinedKana.size(); ++i) {
    pairs[i].bytes = {static_cast<char>(kCombinedKana[i].kana),
                      static_cast<char>(kCombinedKana[i].mark)};
  }
  return pairs;
}
constexpr std::array<HalfWidthPair, kCombinedKana.size()> kCombinedPairs = CombinedPairs();

}  // namespace

std::string_view HalfWidthForm(std::string_view character) {
  for (size_t i = 0; i < kCombinedKana.size(); ++i) {
    if (character == kCombinedKana[i].katakana || character == kCombinedKana[i].hiragana) {
      return {kCombinedPairs[i].bytes.data(), 2};
    }
  }
  for (int byte = kFirstHalfWidthKana; byte <= kLastHalfWidthKana; ++byte) {
    if (character == Piece(byte, KanaForm::kKatakana) ||
        character == Piece(byte, KanaForm::kHiragana)) {
      return ByteOf(byte);
    }
  }
  for (size_t i = 0; i < kAsciiPieces.size(); ++i) {
    if (!kAsciiPieces[i].empty() && character == kAsciiPieces[i]) {
      return ByteOf(static_cast<unsigned char>(kFirstAscii + i));
    }
  }
  return {};
}

Chunk FullWidthText(std::string_view half_width, KanaForm form) {
  Chunk result;
  // A line end keeps the whole chunk as the decoder wrote it.
  if (half_width.find('\n') != std::string_view::npos) {
    result.AppendCut(half_width);
    return result;
  }
  for (size_t i = 0; i < half_width.size(); ++i) {
    const auto byte = static_cast<unsigned char>(half_width[i]);
    const auto next = i + 1 < half_width.size() ? static_cast<unsigned char>(half_width[i + 1]) : 0;
    std::string_view piece = CombinedPiece(byte, next, form);
    if (piece.empty()) {
      piece = Piece(byte, form);
    } else {
      ++i;  // the mark is part of the combined character
    }
    if (!result.Append(piece)) break;
  }
  return result;
}

void ConvertChunkToFullWidth(Teno& t) {
  if (t.OutputChunk.empty() || IsShiftJisLeadByte(t.OutputChunk[0])) return;
  t.OutputChunk = FullWidthText(
      t.OutputChunk.view(),
      t.settings.WidthKana == WidthKana::kFullKatakana ? KanaForm::kKatakana : KanaForm::kHiragana);
}

}  // namespace teno
