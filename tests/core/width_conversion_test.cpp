// SPDX-License-Identifier: LGPL-2.1-or-later
#include "core/width_conversion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "harness/fake_platform.h"
#include "harness/hex.h"

namespace teno {
namespace {

using testing::Hex;

// Two-byte Shift-JIS codes as bytes: Sjis({0x82A9}) is "か".
std::string Sjis(std::initializer_list<int> codes) {
  std::string bytes;
  for (int code : codes) {
    // High byte first, the order in which Shift-JIS stores a pair: 0x82A9 becomes 82 A9.
    bytes += static_cast<char>(code >> 8);
    bytes += static_cast<char>(code & 0xFF);
  }
  return bytes;
}

// The i-th two-byte character of `characters`.
std::string NthCharacter(std::string_view characters, size_t i) {
  // Works only on text made up wholly of two-byte characters; a single byte among them would shift
  // every later offset.
  return std::string(characters.substr(2 * i, 2));
}

// What one input byte turns into in each kana form. The two are equal for all but the kana
// letters, and both are empty for a byte that gives no output.
struct Expected {
  std::string katakana;
  std::string hiragana;
};

// Every single byte that has a full-width form, from the conversion tables.
std::map<int, Expected> FullWidthForms() {
  // Keyed by the byte's value as an int from 0 to 255; a plain char could be negative from 0x80
  // up.
  std::map<int, Expected> forms;
  auto both = [&](int byte, const std::string& piece) { forms[byte] = {piece, piece}; };
  for (int i = 0; i < 10; ++i) both('0' + i, Sjis({0x824F + i}));
  for (int i = 0; i < 26; ++i) both('A' + i, Sjis({0x8260 + i}));
  // Small letters need a start of their own: the capitals end at 0x8279 and `a` is at 0x8281, so
  // one run from 0x8260 would miss them.
  for (int i = 0; i < 26; ++i) both('a' + i, Sjis({0x8281 + i}));
  // Symbols follow no arithmetic and are listed one by one. The last entries, from 0xA1, are
  // half-width Japanese punctuation, the long-vowel mark and the two sound marks, which look the
  // same in both kana forms.
  const std::map<int, int> symbols = {
      {0x20, 0x8140}, {0x21, 0x8149}, {0x22, 0x8168}, {0x23, 0x8194}, {0x24, 0x8190},
      {0x25, 0x8193}, {0x26, 0x8195}, {0x27, 0x8166}, {0x28, 0x8169}, {0x29, 0x816A},
      {0x2A, 0x8196}, {0x2B, 0x817B}, {0x2C, 0x8143}, {0x2D, 0x817C}, {0x2E, 0x8144},
      {0x2F, 0x815E}, {0x3A, 0x8146}, {0x3B, 0x8147}, {0x3C, 0x8183}, {0x3D, 0x8181},
      {0x3E, 0x8184}, {0x3F, 0x8148}, {0x40, 0x8197}, {0x5B, 0x816D}, {0x5C, 0x818F},
      {0x5D, 0x816E}, {0x5E, 0x814F}, {0x5F, 0x8151}, {0x7B, 0x816F}, {0x7C, 0x8162},
      {0x7D, 0x8170}, {0x7E, 0x8150}, {0xA1, 0x8142}, {0xA2, 0x8175}, {0xA3, 0x8176},
      {0xA4, 0x8141}, {0xA5, 0x8145}, {0xB0, 0x815B}, {0xDE, 0x814A}, {0xDF, 0x814B},
  };
  for (const auto& [byte, code] : symbols) both(byte, Sjis({code}));
  // A run of consecutive half-width bytes: the character at index i belongs to first_byte + i, so
  // ク in the row from 0xB6 is 0xB8. Both strings need the same number of characters, because the
  // loop below takes its length from the katakana.
  struct KanaRow {
    int first_byte;
    std::string_view katakana;
    std::string_view hiragana;
  };
  const KanaRow kana_rows[] = {
      {0xA6, "ヲ", "を"},
      {0xA7, "ァィゥェォ", "ぁぃぅぇぉ"},
      {0xAC, "ャュョ", "ゃゅょ"},
      {0xAF, "ッ", "っ"},
      {0xB1, "アイウエオ", "あいうえお"},
      {0xB6, "カキクケコ", "かきくけこ"},
      {0xBB, "サシスセソ", "さしすせそ"},
      {0xC0, "タチツテト", "たちつてと"},
      {0xC5, "ナニヌネノ", "なにぬねの"},
      {0xCA, "ハヒフヘホ", "はひふへほ"},
      {0xCF, "マミムメモ", "まみむめも"},
      {0xD4, "ヤユヨ", "やゆよ"},
      {0xD7, "ラリルレロ", "らりるれろ"},
      {0xDC, "ワ", "わ"},
      {0xDD, "ン", "ん"},
  };
  for (const KanaRow& row : kana_rows) {
    for (size_t i = 0; i < row.katakana.size() / 2; ++i) {
      forms[row.first_byte + static_cast<int>(i)] = {NthCharacter(row.katakana, i),
                                                     NthCharacter(row.hiragana, i)};
    }
  }
  return forms;
}

// Bytes missing from the map, such as 0x60, 0x7F, 0xA0 and the lead bytes 0x81 to 0x9F standing
// alone, must convert to nothing. Comparing in hex makes a failure readable whatever the
// terminal's encoding.
TEST(FullWidthText, EverySingleByteInBothKanaForms) {
  const std::map<int, Expected> forms = FullWidthForms();
  // Stops the test if the expectations themselves are incomplete: a byte entered twice would
  // replace its first entry and leave the count short.
  ASSERT_EQ(forms.size(), 94u + 63u);  // 0x20-0x7E less the grave accent, 0xA1-0xDF
  for (int byte = 0x20; byte <= 0xDF; ++byte) {
    char trace[16];
    std::snprintf(trace, sizeof trace, "byte %02X", byte);
    SCOPED_TRACE(trace);
    const std::string input(1, static_cast<char>(byte));
    const auto found = forms.find(byte);
    const Expected expected = found == forms.end() ? Expected{} : found->second;
    EXPECT_EQ(Hex(FullWidthText(input, KanaForm::kKatakana).view()), Hex(expected.katakana));
    EXPECT_EQ(Hex(FullWidthText(input, KanaForm::kHiragana).view()), Hex(expected.hiragana));
  }
}

// These expectations are numbers, not kana literals, so they do not depend on the encoding the
// compiler gives the literals in FullWidthForms.
TEST(FullWidthText, AnchorsInTheShiftJisTable) {
  EXPECT_EQ(FullWidthText("\xB1", KanaForm::kKatakana), Sjis({0x8341}));  // ア
  EXPECT_EQ(FullWidthText("\xB1", KanaForm::kHiragana), Sjis({0x82A0}));  // あ
  EXPECT_EQ(FullWidthText("\xDD", KanaForm::kKatakana), Sjis({0x8393}));  // ン
  EXPECT_EQ(FullWidthText("\xDD", KanaForm::kHiragana), Sjis({0x82F1}));  // ん
}

// Adds the bytes outside the range of the loop above: control bytes below 0x20, and 0xE0 and 0xFF.
// Only the 0xB6 leaves anything behind.
TEST(FullWidthText, BytesWithoutAFullWidthFormVanish) {
  EXPECT_EQ(FullWidthText("\x01\xB6\x09\x1B`\x7F\x80\xA0\xE0\xFF", KanaForm::kHiragana), "か");
  EXPECT_EQ(FullWidthText("`", KanaForm::kHiragana), "");
}

// A sound mark joins the kana before it only if Shift-JIS has the combined character in the form
// asked for; otherwise it is written as a full-width mark of its own. So ｳﾞ gives ヴ in katakana
// but う゛ in hiragana. One kana takes one mark: in B6 DE DE the second DE stays separate.
TEST(FullWidthText, SoundMarksFoldWhereACombinedKanaExists) {
  struct Case {
    const char* name;
    std::string_view input;
    std::string_view katakana;
    std::string_view hiragana;
  };
  const Case cases[] = {
      {"ｶﾞ", "\xB6\xDE", "ガ", "が"},
      {"ﾄﾞ, last of the voiced row", "\xC4\xDE", "ド", "ど"},
      {"ｿﾞ", "\xBF\xDE", "ゾ", "ぞ"},
      {"ﾊﾞ", "\xCA\xDE", "バ", "ば"},
      {"ﾎﾞ", "\xCE\xDE", "ボ", "ぼ"},
      {"ﾊﾟ", "\xCA\xDF", "パ", "ぱ"},
      {"ﾎﾟ", "\xCE\xDF", "ポ", "ぽ"},
      {"ｳﾞ", "\xB3\xDE", "ヴ", "う゛"},
      {"ｳﾟ", "\xB3\xDF", "ウ゜", "う゜"},
      {"ｶﾟ", "\xB6\xDF", "カ゜", "か゜"},
      {"ﾅﾞ", "\xC5\xDE", "ナ゛", "な゛"},
      {"ﾏﾟ", "\xCF\xDF", "マ゜", "ま゜"},
      {"ｱﾞ", "\xB1\xDE", "ア゛", "あ゛"},
      {"lone ﾞ", "\xDE", "゛", "゛"},
      {"lone ﾟ", "\xDF", "゜", "゜"},
      {"mark before the kana", "\xDE\xB6", "゛カ", "゛か"},
      {"second mark stays", "\xB6\xDE\xDE", "ガ゛", "が゛"},
      {"ｷﾞｬ", "\xB7\xDE\xAC", "ギャ", "ぎゃ"},
      {"ｳﾞｧ", "\xB3\xDE\xA7", "ヴァ", "う゛ぁ"},
      {"ﾋﾟｮ", "\xCB\xDF\xAE", "ピョ", "ぴょ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Hex(FullWidthText(c.input, KanaForm::kKatakana).view()), Hex(c.katakana));
    EXPECT_EQ(Hex(FullWidthText(c.input, KanaForm::kHiragana).view()), Hex(c.hiragana));
  }
  // Shift-JIS values of the combined characters.
  EXPECT_EQ(FullWidthText("\xB6\xDE", KanaForm::kHiragana), Sjis({0x82AA}));
  // ヴ needs its own handling: が is the code after か, but ヴ comes after ン (0x8393), far from ウ.
  EXPECT_EQ(FullWidthText("\xB3\xDE", KanaForm::kKatakana), Sjis({0x8394}));
  EXPECT_EQ(FullWidthText("\xCA\xDF", KanaForm::kKatakana), Sjis({0x8370}));
}

// One line feed anywhere switches conversion off for the whole chunk, so the kana on either side
// of it stay half-width.
TEST(FullWidthText, ChunkWithALineFeedStaysAsWritten) {
  for (std::string_view input : {"\n", "\xB6\n", "\xB1\n\xB2", "\nab"}) {
    SCOPED_TRACE(Hex(input));
    EXPECT_EQ(FullWidthText(input, KanaForm::kHiragana), input);
    EXPECT_EQ(FullWidthText(input, KanaForm::kKatakana), input);
  }
}

TEST(FullWidthText, SmileyBecomesFiveFullWidthCharacters) {
  EXPECT_EQ(Hex(FullWidthText("(^_^)", KanaForm::kHiragana).view()),
            Hex(Sjis({0x8169, 0x814F, 0x8151, 0x814F, 0x816A})));
}

// Eleven pairs take 22 bytes; the 23rd stays unused, since half a pair is never written.
TEST(FullWidthText, LongTextIsCutAtTheLastWholeCharacter) {
  // Eleven full-width characters fill the 23 bytes of a chunk.
  EXPECT_EQ(FullWidthText("abcdefghijklmnopqrstuvw", KanaForm::kHiragana),
            "ａｂｃｄｅｆｇｈｉｊｋ");
  EXPECT_EQ(FullWidthText("\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB\xBC", KanaForm::kKatakana),
            "アイウエオカキクケコサ");
  // Ten digits take 20 bytes, leaving room for one more character. The kana and its mark must be
  // folded before the limit applies: counted apart they would need four bytes.
  EXPECT_EQ(FullWidthText("0123456789\xB6\xDE", KanaForm::kHiragana), "０１２３４５６７８９が");
  // With `a` as the eleventh character が no longer fits, and it goes whole.
  EXPECT_EQ(FullWidthText("0123456789a\xB6\xDE", KanaForm::kHiragana), "０１２３４５６７８９ａ");
}

class ConvertChunkWidthTest : public ::testing::Test {
 protected:
  // Runs the conversion in place on OutputChunk, as the program does. The value 0 leaves the chunk
  // half-width, 1 writes hiragana and 2 katakana. Setting and chunk are both set on every call, so
  // a test can call this repeatedly on the same `run`.
  std::string Convert(int width_kana, std::string_view chunk) {
    run.teno.settings.WidthKana = static_cast<WidthKana>(width_kana);
    run.teno.OutputChunk.Assign(chunk);
    ConvertChunkWidth(run.teno);
    return std::string(run.teno.OutputChunk.view());
  }
  testing::TenoRun run;
};

TEST_F(ConvertChunkWidthTest, KanaFormFollowsWidthKana) {
  EXPECT_EQ(Convert(1, "\xB7\xDE\xAC"), "ぎゃ");
  EXPECT_EQ(Convert(2, "\xB7\xDE\xAC"), "ギャ");
  EXPECT_EQ(Convert(2, "\xB0\xA6"), "ーヲ");
  EXPECT_EQ(Convert(1, "\xB0\xA6"), "ーを");
}

// The sound mark is not folded either; both bytes stay as they are.
TEST_F(ConvertChunkWidthTest, HalfWidthOutputIsNotTouched) {
  EXPECT_EQ(Convert(0, "\xB6\xDE"), "\xB6\xDE");
}

// The first byte decides for the whole chunk: 漢 begins with a lead byte, so the half-width kana
// after it stays half-width.
TEST_F(ConvertChunkWidthTest, ChunkStartingWithALeadByteIsNotTouched) {
  EXPECT_EQ(Convert(1, "漢\xB6"), "漢\xB6");
}

TEST_F(ConvertChunkWidthTest, LineFeedOfTheBlankCellPassesThrough) {
  EXPECT_EQ(Convert(2, "\n"), "\n");
}

}  // namespace
}  // namespace teno
