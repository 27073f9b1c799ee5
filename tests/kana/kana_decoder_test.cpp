// SPDX-License-Identifier: LGPL-2.1-or-later
#include "kana/kana_decoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "harness/fake_platform.h"
#include "harness/hex.h"
#include "shell/key_loop.h"

namespace teno {
namespace {

using ::testing::HasSubstr;
using testing::Hex;

// Types six-dot cells into a program state and checks the characters, flags and cues that come
// back. The tables give the Shift-JIS bytes expected for a cell alone, after a prefix, in number
// mode and in foreign set 1. The fixture owns one TenoRun and sends cells through DecodeTypedCell,
// so a prefix or flag left by one cell acts on the next. Table-driven tests call Restart before a
// row and set up letter set, prefix and counts after it, because Restart discards the whole state.
// Results are then read from the output chunk, the repeat chunk, the cue log and two screen rows.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The prefix cells a pending prefix can come from, and whether ReserveFlag is
// still set after each was reserved.
struct PrefixCell {
  // The raised dots written as decimal digits in rising order: 2356 means dots 2, 3, 5 and 6. Cell
  // turns the number back into those digits.
  int cell;
  // 1 means a following prefix cell replaces this one; 0 means a following prefix cell needs its
  // own + key or falls into the error outcome.
  int reserve_flag;
};
// 56 is missing because completing it with + switches the letter set and leaves nothing pending.
// 3456 is missing because it opens number mode, which has its own tests.
constexpr PrefixCell kPendingPrefixes[] = {
    {4, 1}, {5, 0}, {6, 0}, {26, 1}, {36, 0}, {45, 1}, {46, 1}, {256, 1}, {456, 1}, {2356, 0},
};

// Adds 56 by hand, since it accepts the + key without ever becoming the pending prefix.
bool IsPrefixCell(int cell) {
  return cell == 56 || std::ranges::any_of(kPendingPrefixes, [&](const PrefixCell& prefix) {
           return prefix.cell == cell;
         });
}

// A null `bytes` is allowed only where the test using the table checks for it, as the foreign set
// test does; Hex cannot take a null pointer.
struct CellBytes {
  int cell;
  const char* bytes;
};

// The kana set with no prefix pending; prefix cells completed with RETURN.
const CellBytes kKanaWithoutPrefix[] = {
    {1, "ｱ"},       {2, "ｯ"},     {3, "ﾜ"},     {4, "･"},     {5, "ﾞ"},     {6, "ﾟ"},
    {12, "ｲ"},      {13, "ﾅ"},    {14, "ｳ"},    {15, "ﾗ"},    {16, "ｶ"},    {24, "ｵ"},
    {25, "ｰ"},      {26, "?"},    {34, "ﾔ"},    {35, "ｦ"},    {36, "\""},   {45, "｢"},
    {46, "｣"},      {56, "､"},    {123, "ﾆ"},   {124, "ｴ"},   {125, "ﾘ"},   {126, "ｷ"},
    {134, "ﾇ"},     {135, "ﾀ"},   {136, "ﾊ"},   {145, "ﾙ"},   {146, "ｸ"},   {156, "ｻ"},
    {234, "ﾉ"},     {235, "!"},   {236, "?"},   {245, "ﾛ"},   {246, "ｺ"},   {256, "｡"},
    {345, "ﾖ"},     {346, "ﾕ"},   {356, "ﾝ"},   {1234, "ﾈ"},  {1235, "ﾁ"},  {1236, "ﾋ"},
    {1245, "ﾚ"},    {1246, "ｹ"},  {1256, "ｼ"},  {1345, "ﾂ"},  {1346, "ﾌ"},  {1356, "ﾏ"},
    {1456, "ｽ"},    {2345, "ﾄ"},  {2346, "ﾎ"},  {2356, "\""}, {2456, "ｿ"},  {12345, "ﾃ"},
    {12346, "ﾍ"},   {12356, "ﾐ"}, {12456, "ｾ"}, {13456, "ﾑ"}, {23456, "ﾓ"}, {123456, "ﾒ"},
    {456, "(^_^)"},
};

// The cell typed last stands first: {16, 5, "ｶﾞ"} is cell 5 as the prefix, then cell 16.
struct PrefixedBytes {
  int cell;
  int prefix;
  const char* bytes;
};

// The kana set after a prefix cell; 56 and 2356 are listed further below.
const PrefixedBytes kKanaAfterPrefix[] = {
    {1, 45, "ｧ"},       {2, 2356, ")"},     {2, 36, "}"},        {12, 45, "ｨ"},
    {13, 4, "ﾆｬ"},      {14, 45, "ｩ"},      {15, 4, "ﾘｬ"},       {16, 4, "ｷｬ"},
    {16, 5, "ｶﾞ"},      {16, 45, "ｷﾞｬ"},    {24, 45, "ｫ"},       {34, 45, "ｬ"},
    {36, 5, "{"},       {124, 45, "ｪ"},     {126, 5, "ｷﾞ"},      {134, 4, "ﾆｭ"},
    {135, 4, "ﾁｬ"},     {135, 5, "ﾀﾞ"},     {135, 45, "ﾁﾞｬ"},    {135, 26, "ﾂｧ"},
    {136, 4, "ﾋｬ"},     {136, 5, "ﾊﾞ"},     {136, 6, "ﾊﾟ"},      {136, 45, "ﾋﾞｬ"},
    {136, 46, "ﾋﾟｬ"},   {136, 26, "ﾌｧ"},    {136, 256, "ｳﾞｧ"},   {145, 4, "ﾘｭ"},
    {146, 4, "ｷｭ"},     {146, 5, "ｸﾞ"},     {146, 45, "ｷﾞｭ"},    {156, 4, "ｼｬ"},
    {156, 5, "ｻﾞ"},     {156, 45, "ｼﾞｬ"},   {234, 4, "ﾆｮ"},      {245, 4, "ﾘｮ"},
    {246, 4, "ｷｮ"},     {246, 5, "ｺﾞ"},     {246, 45, "ｷﾞｮ"},    {345, 45, "ｮ"},
    {346, 45, "ｭ"},     {1235, 4, "ﾃｨ"},    {1235, 5, "ﾁﾞ"},     {1235, 45, "ﾃﾞｨ"},
    {1235, 26, "ﾂｨ"},   {1236, 5, "ﾋﾞ"},    {1236, 6, "ﾋﾟ"},     {1236, 26, "ﾌｨ"},
    {1236, 256, "ｳﾞｨ"}, {1246, 5, "ｹﾞ"},    {1256, 5, "ｼﾞ"},     {1345, 4, "ﾁｭ"},
    {1345, 5, "ﾂﾞ"},    {1345, 45, "ﾁﾞｭ"},  {1345, 456, "ﾃﾞｭ"},  {1345, 26, "ﾄｩ"},
    {1345, 256, "ﾄﾞｩ"}, {1346, 4, "ﾋｭ"},    {1346, 5, "ﾌﾞ"},     {1346, 6, "ﾌﾟ"},
    {1346, 45, "ﾋﾞｭ"},  {1346, 46, "ﾋﾟｭ"},  {1356, 4, "ﾐｬ"},     {1456, 4, "ｼｭ"},
    {1456, 5, "ｽﾞ"},    {1456, 45, "ｼﾞｭ"},  {2345, 4, "ﾁｮ"},     {2345, 5, "ﾄﾞ"},
    {2345, 45, "ﾁﾞｮ"},  {2345, 26, "ﾂｫ"},   {2346, 4, "ﾋｮ"},     {2346, 5, "ﾎﾞ"},
    {2346, 6, "ﾎﾟ"},    {2346, 45, "ﾋﾞｮ"},  {2346, 46, "ﾋﾟｮ"},   {2346, 26, "ﾌｫ"},
    {2346, 256, "ｳﾞｫ"}, {2456, 4, "ｼｮ"},    {2456, 5, "ｿﾞ"},     {2456, 45, "ｼﾞｮ"},
    {12345, 4, "ﾁｪ"},   {12345, 5, "ﾃﾞ"},   {12345, 26, "ﾂｪ"},   {12346, 5, "ﾍﾞ"},
    {12346, 6, "ﾍﾟ"},   {12346, 26, "ﾌｪ"},  {12346, 256, "ｳﾞｪ"}, {12456, 4, "ｼｪ"},
    {12456, 5, "ｾﾞ"},   {12456, 45, "ｼﾞｪ"}, {13456, 4, "ﾐｭ"},    {23456, 4, "ﾐｮ"},
};

// Number mode: the digits and the decimal point.
const CellBytes kNumberMode[] = {
    {1, "1"},    {12, "2"},  {14, "3"}, {145, "4"}, {15, "5"}, {124, "6"},
    {1245, "7"}, {125, "8"}, {24, "9"}, {245, "0"}, {2, "."},
};

// Foreign-letter set 1; nullptr: refused with the error buzz.
const CellBytes kForeignSetOne[] = {
    {1, "A"},     {2, ","},      {3, "'"},      {4, "("},       {5, ")"},        {6, nullptr},
    {12, "B"},    {13, "K"},     {14, "C"},     {15, "E"},      {16, "*"},       {23, ";"},
    {24, "I"},    {25, ":"},     {26, ">"},     {34, "/"},      {35, "<"},       {36, "-"},
    {45, "^"},    {46, nullptr}, {56, nullptr}, {123, "L"},     {124, "F"},      {125, "H"},
    {126, "{"},   {134, "M"},    {135, "O"},    {136, "U"},     {145, "D"},      {146, "#"},
    {156, "~"},   {234, "S"},    {235, "!"},    {236, "?"},     {245, "J"},      {246, "@"},
    {256, "."},   {345, "}"},    {346, "+"},    {356, nullptr}, {456, "_"},      {1234, "P"},
    {1235, "R"},  {1236, "V"},   {1245, "G"},   {1246, "\\"},   {1256, "|"},     {1345, "N"},
    {1346, "X"},  {1356, "Z"},   {1456, "$"},   {2345, "T"},    {2346, nullptr}, {2356, "\""},
    {2456, "W"},  {12345, "Q"},  {12346, "&"},  {12356, "["},   {12456, "%"},    {13456, "Y"},
    {23456, "]"}, {123456, "="},
};

// Labels a failing row, for example "cell 16 after 5". Prefix 0 stands for none and is left out.
std::string Name(int cell, int prefix = 0) {
  std::string name = "cell " + std::to_string(cell);
  if (prefix != 0) name += " after " + std::to_string(prefix);
  return name;
}

// One run of the program state per case; cells are completed as the key
// loop completes them.
class KanaDecoderTest : public ::testing::Test {
 protected:
  // `plus`: the cell was completed with the + key.
  testing::RunResult Cell(int cell, bool plus = false) { return Dots(std::to_string(cell), plus); }
  // Takes the dots as text so that the blank cell can be an empty string, which no cell number
  // gives.
  testing::RunResult Dots(std::string_view dots, bool plus = false) {
    // The flag is only set here, never cleared. With `plus` false a flag left by the previous cell
    // stays in force, which is what lets a test type a reserved prefix and then a plain cell.
    if (plus) teno().cell.ReserveFlag = 1;
    // Through the key loop's step from a typed cell to its decoder, which
    // runs the blank cell's commands and keeps the repeat chunk.
    return run->Call([&] {
      run->teno.cell.keys.Assign(dots);
      DecodeTypedCell(run->teno);
    });
  }
  // Cell(0) would not do, since it would type the digit "0" instead of no dots.
  testing::RunResult BlankCell(bool plus = false) { return Dots("", plus); }

  // A fresh program state, as at start.
  void Restart() {
    run.reset();  // its directory is left before the next one is made
    run = std::make_unique<testing::TenoRun>();
  }
  // Puts the state where a typed prefix would have left it, but without the T28 cue of a typed
  // one. Cue checks after it therefore see only the cell under test.
  void Pending(int prefix, int reserve_flag) {
    teno().cell.PendingPrefix = prefix;
    teno().cell.ReserveFlag = reserve_flag;
  }

  // The reference belongs to the current run; Restart destroys that object, so fetch it again
  // afterwards instead of keeping it.
  Teno& teno() { return run->teno; }
  EntrySettings& settings() { return run->teno.settings; }
  std::string Chunk() { return Hex(teno().OutputChunk.view()); }
  std::string LastChunk() { return Hex(teno().LastChunk.view()); }
  // The log runs from the start of the run, so a test that types two cells must expect the cues of
  // both.
  std::string Cues() { return run->platform.beeper.CueLog(); }
  std::string StatusLine() { return run->platform.screen.RowText(24); }
  std::string ModeLine() { return run->platform.screen.RowText(25); }

  // Fits only a run that has made no other cue, because the log must be exactly one T03; set the
  // prefix with Pending, not by typing it. The repeat chunk is left to the caller.
  void ExpectErrorOutcome() {
    EXPECT_EQ(Chunk(), "");
    EXPECT_EQ(teno().cell.PendingPrefix, 0);
    EXPECT_EQ(teno().cell.ReserveFlag, 0);
    EXPECT_EQ(Cues(), "T03");
  }

  // The initializer gives a test its first run, so one with a single case needs no Restart.
  std::unique_ptr<testing::TenoRun> run = std::make_unique<testing::TenoRun>();
};

TEST_F(KanaDecoderTest, KanaSetWithoutAPrefix) {
  // Six dots give 2^6 - 1 = 63 cells that are not blank; without the form switch 23 and the number
  // sign 3456, 61 remain. The count catches a lost row but not a row entered twice.
  ASSERT_EQ(std::size(kKanaWithoutPrefix), 61u);  // every cell but 23 and 3456
  for (const CellBytes& row : kKanaWithoutPrefix) {
    SCOPED_TRACE(Name(row.cell));
    Restart();
    Cell(row.cell);
    EXPECT_EQ(Chunk(), Hex(row.bytes));
    EXPECT_EQ(LastChunk(), Hex(row.bytes));
    EXPECT_EQ(teno().cell.PendingPrefix, 0);
    // A plain character makes no cue in the decoder, so any entry here means another branch was
    // taken.
    EXPECT_EQ(Cues(), "");
  }
}

TEST_F(KanaDecoderTest, KanaSetAfterEachPrefixItCombinesWith) {
  // Copied into a vector so that the rows for 56 and 2356 can be added for the ten prefixes, 20
  // rows in all.
  std::vector<PrefixedBytes> cases(std::begin(kKanaAfterPrefix), std::end(kKanaAfterPrefix));
  for (const PrefixCell& prefix : kPendingPrefixes) {
    cases.push_back({56, prefix.cell, "､"});
    // Only prefix 5 turns 2356 into an opening bracket; after the others it writes the quotation
    // mark it also writes alone.
    cases.push_back({2356, prefix.cell, prefix.cell == 5 ? "(" : "\""});
  }
  for (const PrefixedBytes& row : cases) {
    SCOPED_TRACE(Name(row.cell, row.prefix));
    Restart();
    // Looks up the flag this prefix leaves, comparing by the `cell` member. The row after 45 thus
    // starts with ReserveFlag 1, the row after 5 with 0.
    const auto prefix = std::ranges::find(kPendingPrefixes, row.prefix, &PrefixCell::cell);
    // Stops before the end iterator is read if a row names a prefix that kPendingPrefixes lacks.
    ASSERT_NE(prefix, std::end(kPendingPrefixes));
    Pending(prefix->cell, prefix->reserve_flag);
    Cell(row.cell);
    EXPECT_EQ(Chunk(), Hex(row.bytes));
    EXPECT_EQ(LastChunk(), Hex(row.bytes));
    EXPECT_EQ(teno().cell.PendingPrefix, 0);
    // Must be 0 even for prefixes that started with 1: a flag left set would make the next letter
    // count as completed with the + key.
    EXPECT_EQ(teno().cell.ReserveFlag, 0);
    EXPECT_EQ(Cues(), "");
  }
}

TEST_F(KanaDecoderTest, LetterAfterAPrefixItDoesNotCombineWithIsTheErrorOutcome) {
  for (const CellBytes& letter : kKanaWithoutPrefix) {
    // Prefix cells follow other rules: 56 and 2356 write a character after any prefix, and the
    // rest are tested on their own below.
    if (IsPrefixCell(letter.cell)) continue;
    for (const PrefixCell& prefix : kPendingPrefixes) {
      // The pairs are derived from the table, so adding a combination to kKanaAfterPrefix removes
      // it here. 16 after 46 has no row and is expected to fail; 16 after 45 has one and is
      // skipped.
      const bool combines = std::ranges::any_of(kKanaAfterPrefix, [&](const PrefixedBytes& row) {
        return row.cell == letter.cell && row.prefix == prefix.cell;
      });
      if (combines) continue;
      SCOPED_TRACE(Name(letter.cell, prefix.cell));
      Restart();
      // Filled in first, so that the empty repeat chunk checked below proves it was cleared and
      // not just never set.
      teno().LastChunk.Assign("ｱ");
      Pending(prefix.cell, prefix.reserve_flag);
      Cell(letter.cell);
      ExpectErrorOutcome();
      EXPECT_EQ(LastChunk(), "");
    }
  }
}

TEST_F(KanaDecoderTest, PrefixCellWithReturnWhileAPrefixIsPendingIsTheErrorOutcome) {
  // The prefixes that leave ReserveFlag clear; 36 after 5 and 6 combines.
  for (int cell : {4, 5, 6, 26, 36, 45, 46, 256, 456}) {
    for (int prefix : {5, 6, 36, 2356}) {
      // 5 then 36 writes "{", and 6 then 36 is the katakana sign, which switches the kana form
      // instead of writing.
      if (cell == 36 && (prefix == 5 || prefix == 6)) continue;
      SCOPED_TRACE(Name(cell, prefix));
      Restart();
      Pending(prefix, 0);
      Cell(cell);
      ExpectErrorOutcome();
    }
  }
}

TEST_F(KanaDecoderTest, ReservedPrefixCellBecomesThePendingPrefix) {
  for (const PrefixCell& prefix : kPendingPrefixes) {
    SCOPED_TRACE(Name(prefix.cell));
    Restart();
    teno().LastChunk.Assign("ｱ");
    Cell(prefix.cell, /*plus=*/true);
    EXPECT_EQ(Chunk(), "");
    EXPECT_EQ(teno().cell.PendingPrefix, prefix.cell);
    // Dots set the flag to 1 for the + key, so for 5, 6, 36 and 2356 the decoder has to clear it
    // again, while for 4 and the others it has to leave it.
    EXPECT_EQ(teno().cell.ReserveFlag, prefix.reserve_flag);
    EXPECT_EQ(Cues(), "T28");
    EXPECT_EQ(LastChunk(), "");
  }
}

TEST_F(KanaDecoderTest, PrefixCellWhileReserveFlagStaysSetReplacesThePendingPrefix) {
  for (const PrefixCell& next : kPendingPrefixes) {
    if (next.cell == 2356) continue;  // a character after any prefix
    SCOPED_TRACE(Name(next.cell, 4));
    Restart();
    // Cell 4 leaves ReserveFlag at 1, so the next cell is taken as reserved although it is
    // completed without the + key.
    Cell(4, /*plus=*/true);
    Cell(next.cell);
    EXPECT_EQ(Chunk(), "");
    EXPECT_EQ(teno().cell.PendingPrefix, next.cell);
    // The flag follows the new prefix, not the old one: 4 then 36 ends with 0, 4 then 45 with 1.
    EXPECT_EQ(teno().cell.ReserveFlag, next.reserve_flag);
    EXPECT_EQ(Cues(), "T28 T28");
  }
}

// Types both cells instead of using Pending, so the state that the first really leaves is what the
// second meets.
TEST_F(KanaDecoderTest, ReservedPrefixThenCellAsTyped) {
  struct Case {
    int prefix;
    int cell;
    const char* bytes;  // nullptr: the error outcome
  };
  // {5, 4} fails because 5 leaves the flag clear and 4 is then a plain prefix cell; {46, 16} fails
  // because no kana is defined for that pair.
  const Case cases[] = {
      {4, 16, "ｷｬ"}, {5, 16, "ｶﾞ"},   {45, 16, "ｷﾞｬ"}, {46, 16, nullptr}, {45, 1, "ｧ"},
      {45, 34, "ｬ"}, {5, 4, nullptr}, {4, 2356, "\""}, {5, 456, nullptr}, {4, 56, "､"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.cell, c.prefix));
    Restart();
    Cell(c.prefix, /*plus=*/true);
    Cell(c.cell);
    EXPECT_EQ(Chunk(), c.bytes ? Hex(c.bytes) : "");
    // T28 comes from reserving the prefix. The kana that completes it is silent, and only a
    // failure adds T03.
    EXPECT_EQ(Cues(), c.bytes ? "T28" : "T28 T03");
    EXPECT_EQ(teno().cell.PendingPrefix, 0);
    EXPECT_EQ(teno().cell.ReserveFlag, 0);
  }
}

// A refusal is milder than the error outcome: the cue is the same T03, but the repeat chunk
// survives, so the repeat key still has its character.
TEST_F(KanaDecoderTest, PlusKeyOnACellThatIsNoPrefixIsRefused) {
  for (int cell : {1, 16, 23, 2, 123456}) {
    SCOPED_TRACE(Name(cell));
    Restart();
    teno().LastChunk.Assign("ｱ");
    Cell(cell, /*plus=*/true);
    EXPECT_EQ(Chunk(), "");
    EXPECT_EQ(teno().cell.ReserveFlag, 0);
    EXPECT_EQ(teno().cell.PendingPrefix, 0);
    EXPECT_EQ(Cues(), "T03");
    EXPECT_EQ(LastChunk(), Hex("ｱ"));
    EXPECT_THAT(StatusLine(), HasSubstr(Utf8(u8"ＥＲＲＯＲ")));
  }
}

TEST_F(KanaDecoderTest, NumberModeGivesTheDigitsInEveryLetterSet) {
  for (int letter_set : {0, 1, 2}) {
    for (const CellBytes& digit : kNumberMode) {
      SCOPED_TRACE(Name(digit.cell) + " in letter set " + std::to_string(letter_set));
      Restart();
      settings().LetterSet = static_cast<LetterSet>(letter_set);
      Cell(3456, /*plus=*/true);
      EXPECT_EQ(teno().cell.PendingPrefix, 3456);
      EXPECT_EQ(teno().cell.ReserveFlag, 1);
      Cell(digit.cell);
      EXPECT_EQ(Chunk(), Hex(digit.bytes));
      EXPECT_EQ(LastChunk(), Hex(digit.bytes));
      // A digit leaves 3456 pending, which is what keeps number mode going; only the flag is
      // dropped, so the next digit is not refused as a + cell.
      EXPECT_EQ(teno().cell.PendingPrefix, 3456);
      EXPECT_EQ(teno().cell.ReserveFlag, 0);
      EXPECT_EQ(Cues(), "T28");
    }
  }
}

TEST_F(KanaDecoderTest, NumberSequenceEndsAtTheFirstCellThatIsNoDigit) {
  // The number sign works without the + key too.
  Cell(3456);
  std::string written;
  for (int cell : {1, 12, 2, 245}) {
    Cell(cell);
    // OutputChunk holds the output of the latest cell only, so the sequence is collected here: 1,
    // 12, 2 and 245 give "1", "2", "." and "0".
    written += teno().OutputChunk.view();
  }
  EXPECT_EQ(written, "12.0");
  EXPECT_EQ(teno().cell.PendingPrefix, 3456);
  Cell(1);
  EXPECT_EQ(Chunk(), Hex("1"));
  // A cell that is no digit ends number mode and still writes its own kana; it is not lost or
  // refused.
  Cell(16);
  EXPECT_EQ(Chunk(), Hex("ｶ"));
  EXPECT_EQ(teno().cell.PendingPrefix, 0);
  // The same cell that gave "1" above gives ｱ once the mode has ended.
  Cell(1);
  EXPECT_EQ(Chunk(), Hex("ｱ"));
  EXPECT_EQ(Cues(), "T28");
}

TEST_F(KanaDecoderTest, NumberSignWhateverIsPending) {
  for (int letter_set : {0, 1, 2}) {
    SCOPED_TRACE("letter set " + std::to_string(letter_set));
    Restart();
    settings().LetterSet = static_cast<LetterSet>(letter_set);
    // In the kana set 45 pending would make an unsuitable letter fail; the number sign replaces
    // the prefix instead, with the T28 cue of a reservation.
    Pending(45, 1);
    Cell(3456);
    EXPECT_EQ(teno().cell.PendingPrefix, 3456);
    EXPECT_EQ(teno().cell.ReserveFlag, 1);
    EXPECT_EQ(Chunk(), "");
    EXPECT_EQ(Cues(), "T28");
  }
}

TEST_F(KanaDecoderTest, ForeignSetOne) {
  // 63 cells less the number sign 3456, which starts number mode in this set as well.
  ASSERT_EQ(std::size(kForeignSetOne), 62u);  // every cell but the number sign
  for (const CellBytes& row : kForeignSetOne) {
    SCOPED_TRACE(Name(row.cell));
    Restart();
    settings().LetterSet = LetterSet::kForeignOne;
    Cell(row.cell);
    EXPECT_EQ(Chunk(), row.bytes ? Hex(row.bytes) : "");
    EXPECT_EQ(Cues(), row.bytes ? "" : "T03");
    EXPECT_EQ(settings().LetterSet, LetterSet::kForeignOne);
    ;
    // Cell 23 is the kana form switch in the kana set but writes ";" here, so the form must stay
    // untouched.
    EXPECT_EQ(settings().WidthKana, WidthKana::kHalfKatakana);
    ;
  }
}

TEST_F(KanaDecoderTest, ForeignSetOneRefusedCellKeepsThePendingPrefix) {
  // The five cells whose row in kForeignSetOne is null.
  for (int cell : {6, 46, 56, 356, 2346}) {
    SCOPED_TRACE(Name(cell));
    Restart();
    settings().LetterSet = LetterSet::kForeignOne;
    Pending(5, 0);
    Cell(cell);
    EXPECT_EQ(Cues(), "T03");
    // Unlike the error outcome of the kana set, a refusal here does not drop the prefix, so
    // ExpectErrorOutcome would not fit.
    EXPECT_EQ(teno().cell.PendingPrefix, 5);
  }
}

TEST_F(KanaDecoderTest, ForeignSetOneReadsOnlyTheBracketPrefixes) {
  // The prefix was reserved in the kana set before "*" switched the letter set;
  // reserve_flag is what that prefix cell left.
  struct Case {
    int cell;
    int prefix;
    int reserve_flag;
    const char* bytes;
    // 0 where the prefix was used or number mode ended; otherwise the ignored prefix itself, as
    // with 16 after 4, which writes "*" and leaves 4 pending.
    int pending_after;
  };
  const Case
      cases[] =
          {
              {2, 36, 0, "}", 0},    {2, 2356, 0, ")", 0},
              {36, 5, 0, "{", 0},    {2356, 5, 0, "(", 0},
              {2356, 4, 1, "\"", 0}, {16, 4, 1, "*", 4},
              {36, 6, 0, "-", 6},  // no katakana sign outside the kana set
              {2, 4, 1, ",", 4},     {1, 45, 1, "A", 45},
              {16, 3456, 1, "*", 0},  // a reserved number sign, then no digit
          };
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.cell, c.prefix));
    Restart();
    settings().LetterSet = LetterSet::kForeignOne;
    Pending(c.prefix, c.reserve_flag);
    Cell(c.cell);
    EXPECT_EQ(Chunk(), Hex(c.bytes));
    EXPECT_EQ(Cues(), "");
    // A prefix that is ignored is left for the character cue to drop.
    EXPECT_EQ(teno().cell.PendingPrefix, c.pending_after);
    // Its reserve must not outlive the character: the next kana would be
    // refused as a non-prefix cell completed with the + key.
    EXPECT_EQ(teno().cell.ReserveFlag, 0);
  }
}

// One cell is enough to show the route: cell 1 gives "a" here, "A" in foreign set 1 and ｱ in the
// kana set.
TEST_F(KanaDecoderTest, ForeignSetTwoCellsAreTheEnglishDecoders) {
  settings().LetterSet = LetterSet::kForeignTwo;
  Cell(1);
  EXPECT_EQ(Chunk(), Hex("a"));
  EXPECT_EQ(LastChunk(), Hex("a"));
  EXPECT_EQ(Cues(), "");
}

TEST_F(KanaDecoderTest, KanaFormSwitch) {
  struct Case {
    int width_kana;
    int width_kana_after;
    const char* cues;
    const char8_t* message;
    const char8_t* kind_label;  // on the mode line; nullptr: not redrawn
  };
  // Forms 1 and 2 swap with each other. Form 0 has no partner, so the switch is refused and the
  // value stays.
  const Case cases[] = {
      {1, 2, "T62", u8"カタカナ", u8"カタカナ"},
      {2, 1, "T63", u8"ひらがな", u8"ひらがな"},
      {0, 0, "T03", u8"ＥＲＲＯＲ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("WidthKana " + std::to_string(c.width_kana));
    Restart();
    settings().WidthKana = static_cast<WidthKana>(c.width_kana);
    Cell(23);
    EXPECT_EQ(settings().WidthKana, static_cast<WidthKana>(c.width_kana_after));
    EXPECT_EQ(Cues(), c.cues);
    EXPECT_THAT(StatusLine(), HasSubstr(Utf8(c.message)));
    if (c.kind_label) {
      EXPECT_THAT(ModeLine(), HasSubstr(Utf8(c.kind_label)));
    } else {
      // The row is still empty because no start-up has drawn it and a refused switch does not
      // redraw it.
      EXPECT_EQ(ModeLine(), "");
    }
    EXPECT_EQ(Chunk(), "");
  }
}

TEST_F(KanaDecoderTest, KanaFormSwitchWithAPrefixPendingIsTheErrorOutcome) {
  settings().WidthKana = WidthKana::kFullHiragana;
  // 23 does not combine with a prefix, so the pending 4 turns the switch into an error and the
  // form must not change.
  Pending(4, 1);
  Cell(23);
  ExpectErrorOutcome();
  EXPECT_EQ(settings().WidthKana, WidthKana::kFullHiragana);
  ;
}

TEST_F(KanaDecoderTest, KatakanaSign) {
  struct Case {
    int width_kana;
    int width_kana_after;
    const char* cues;
  };
  // The sign works one way only: 1 becomes 2, but 2 does not go back to 1 as it does with cell 23.
  // The leading T28 is the reservation of cell 6.
  const Case cases[] = {{1, 2, "T28 T62"}, {2, 2, "T28 T03"}, {0, 0, "T28 T03"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("WidthKana " + std::to_string(c.width_kana));
    Restart();
    settings().WidthKana = static_cast<WidthKana>(c.width_kana);
    Cell(6, /*plus=*/true);
    Cell(36);
    EXPECT_EQ(settings().WidthKana, static_cast<WidthKana>(c.width_kana_after));
    EXPECT_EQ(Cues(), c.cues);
    EXPECT_EQ(Chunk(), "");
    EXPECT_EQ(teno().cell.PendingPrefix, 0);
    EXPECT_EQ(teno().cell.ReserveFlag, 0);
    if (c.width_kana_after != c.width_kana) {
      EXPECT_THAT(StatusLine(), HasSubstr(Utf8(u8"カタカナ")));
    }
  }
}

TEST_F(KanaDecoderTest, ReservedCell56WritesTheWordInTheEnglishSetUntilTheLineEnd) {
  Cell(56, /*plus=*/true);
  EXPECT_EQ(settings().LetterSet, LetterSet::kForeignTwo);
  ;
  EXPECT_EQ(settings().TemporaryLetterSet, 1);
  // 56 takes effect at once: it changes the letter set and leaves no prefix behind for the next
  // cell.
  EXPECT_EQ(teno().cell.PendingPrefix, 0);
  EXPECT_EQ(teno().cell.ReserveFlag, 0);
  EXPECT_EQ(Chunk(), "");
  EXPECT_EQ(Cues(), "T21");
  EXPECT_EQ(teno().MessageNumber, 29);
  EXPECT_THAT(StatusLine(), HasSubstr(Utf8(u8"一時外字２")));
  EXPECT_THAT(ModeLine(), HasSubstr(Utf8(u8"英小文字")));

  // The blank cell does two things in a fixed order, shown by the cues below: T22 for the return
  // to the kana set, then T12 for the line end.
  BlankCell();
  EXPECT_EQ(Chunk(), Hex("\n"));
  EXPECT_EQ(settings().LetterSet, LetterSet::kKana);
  ;
  EXPECT_EQ(settings().TemporaryLetterSet, 0);
  EXPECT_EQ(Cues(), "T21 T22 T12");
  EXPECT_THAT(StatusLine(), HasSubstr(Utf8(u8"改行")));
  EXPECT_THAT(ModeLine(), HasSubstr(Utf8(u8"カタカナ")));
}

TEST_F(KanaDecoderTest, LineEnd) {
  Cell(5, /*plus=*/true);  // a prefix without ReserveFlag does not stop the line end
  teno().LastChunk.Assign("ｱ");
  // Any value but 0 will do; it makes the reset to 0 visible.
  teno().ColumnCount = 12;
  BlankCell();
  EXPECT_EQ(Chunk(), Hex("\n"));
  // The line end is written but not kept for repeating, so the repeat key cannot add further line
  // ends.
  EXPECT_EQ(LastChunk(), "");
  EXPECT_EQ(teno().cell.PendingPrefix, 0);
  EXPECT_EQ(teno().ColumnCount, 0);
  EXPECT_EQ(teno().MessageNumber, 118);
  EXPECT_EQ(Cues(), "T28 T12");
  EXPECT_THAT(StatusLine(), HasSubstr(Utf8(u8"改行")));
}

TEST_F(KanaDecoderTest, LineEndEndsNumberMode) {
  Cell(3456);
  BlankCell();
  EXPECT_EQ(Chunk(), Hex("\n"));
  EXPECT_EQ(teno().cell.PendingPrefix, 0);
}

TEST_F(KanaDecoderTest, BlankCellWhileReserveFlagIsSetDropsThePrefix) {
  struct Case {
    const char* name;
    int prefix;
  };
  for (const Case& c : {Case{"+ with no dots", 0}, Case{"RETURN after a reserved 4", 4}}) {
    SCOPED_TRACE(c.name);
    Restart();
    // The flag is passed as 0 because BlankCell(true) sets it. Both cases thus reach the decoder
    // with ReserveFlag 1 and differ only in the prefix.
    Pending(c.prefix, 0);
    teno().LastChunk.Assign("ｱ");
    BlankCell(/*plus=*/true);
    ExpectErrorOutcome();
    EXPECT_EQ(LastChunk(), "");
    EXPECT_EQ(teno().ColumnCount, 0);
  }
}

TEST_F(KanaDecoderTest, PeriodCommand) {
  struct Case {
    int letter_set;
    int prefix;
    int reserve_flag;
    const char* bytes;
  };
  // The sign depends on the letter set alone: with 3456 pending the kana set still writes "｡", not
  // the decimal point of number mode.
  const Case cases[] = {
      {0, 0, 0, "｡"},    {1, 0, 0, "."},
      {2, 0, 0, "."},    {0, 4, 1, "｡"},  // a reserved prefix is dropped, not refused
      {0, 3456, 0, "｡"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("letter set " + std::to_string(c.letter_set) + " prefix " +
                 std::to_string(c.prefix));
    Restart();
    settings().LetterSet = static_cast<LetterSet>(c.letter_set);
    Pending(c.prefix, c.reserve_flag);
    // One dot typed ahead of the RETURN; 2, 3 and 4 select saving, saving with exit, and quitting
    // in the tests below.
    teno().cell.DotPrefixCount = 1;
    BlankCell();
    EXPECT_EQ(Chunk(), Hex(c.bytes));
    EXPECT_EQ(LastChunk(), Hex(c.bytes));
    EXPECT_EQ(teno().cell.DotPrefixCount, 0);
    EXPECT_EQ(teno().cell.PendingPrefix, 0);
    EXPECT_EQ(teno().cell.ReserveFlag, 0);
    EXPECT_EQ(Cues(), "T30");
  }
}

TEST_F(KanaDecoderTest, BlankCellServesTheSaveNameEntryFirst) {
  teno().name.NameEntryActive = 1;
  teno().cell.DateTimeCount = 1;
  teno().cell.DotPrefixCount = 2;
  teno().LastChunk.Assign("ｱ");
  BlankCell();
  EXPECT_EQ(teno().name.NameEntryActive, 0);
  // The date and dot counts keep their values, which shows that the name entry ended the blank
  // cell before either was looked at.
  EXPECT_EQ(teno().cell.DateTimeCount, 1);
  EXPECT_EQ(teno().cell.DotPrefixCount, 2);
  EXPECT_EQ(Chunk(), "");
  EXPECT_EQ(LastChunk(), Hex("ｱ"));  // an empty name leaves it
  EXPECT_THAT(StatusLine(), HasSubstr(Utf8(u8"セーブファイル名登録中断")));
}

TEST_F(KanaDecoderTest, BlankCellServesDateAndEditingCommandsBeforeSaveAndQuit) {
  struct Case {
    const char* name;
    int date_time_count;
    int edit_command_count;
    const char* text;
    const char* cues;
  };
  // In the last case the date is written and the edit command is dropped without running, so ｱ is
  // still there although both counts are cleared.
  const Case cases[] = {
      {"date and time", 3, 0, "ｱ\n  2026/05/12 13:45:00\n", "T49"},
      {"text clear", 0, 4, "", "T42"},
      {"both: the date first", 1, 1, "ｱ\n  2026/05/12\n", "T47"},
  };
  for (const Case& c : cases) {
    for (int dot_prefix_count : {2, 3, 4}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(dot_prefix_count) + " dots");
      Restart();
      teno().text.Assign("ｱ");
      teno().cell.DateTimeCount = c.date_time_count;
      teno().cell.EditCommandCount = c.edit_command_count;
      teno().cell.DotPrefixCount = dot_prefix_count;
      // Set to show that these commands also come before the reserved blank cell, whose T03 would
      // otherwise appear in the cues.
      teno().cell.ReserveFlag = 1;
      const testing::RunResult result = BlankCell();
      // Counts 3 and 4 would end the program if the dots were served first.
      EXPECT_FALSE(result.exited);
      EXPECT_EQ(Hex(teno().text.view()), Hex(c.text));
      EXPECT_EQ(teno().cell.DateTimeCount, 0);
      EXPECT_EQ(teno().cell.EditCommandCount, 0);
      EXPECT_EQ(teno().cell.DotPrefixCount, 0);
      EXPECT_EQ(teno().cell.ReserveFlag, 0);
      EXPECT_EQ(Chunk(), "");
      EXPECT_EQ(Cues(), c.cues);
    }
  }
}

TEST_F(KanaDecoderTest, FourDotsQuitAtOnceWithoutText) {
  // With no text there is nothing to lose, so the program ends without asking and no key has to be
  // supplied.
  teno().cell.DotPrefixCount = 4;
  const testing::RunResult result = BlankCell();
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_code, 1);
}

TEST_F(KanaDecoderTest, DeclinedQuitLeavesTheTextAndTheRepeatChunk) {
  teno().text.Assign("ｱ");
  teno().LastChunk.Assign("ｱ");
  teno().cell.DotPrefixCount = 4;
  teno().cell.ReserveFlag = 1;  // the quit comes before the reserved blank cell
  // The question reads its answer during the call, so the key must be waiting beforehand. "5" is
  // not RETURN and therefore declines.
  run->platform.keyboard.Push("5");
  const testing::RunResult result = BlankCell();
  EXPECT_FALSE(result.exited);
  EXPECT_EQ(Hex(teno().text.view()), Hex("ｱ"));
  EXPECT_EQ(LastChunk(), Hex("ｱ"));
  EXPECT_EQ(teno().cell.DotPrefixCount, 0);
  EXPECT_THAT(StatusLine(), HasSubstr(Utf8(u8"キャンセル")));
}

TEST_F(KanaDecoderTest, TwoAndThreeDotsSave) {
  for (int dot_prefix_count : {2, 3}) {
    SCOPED_TRACE(std::to_string(dot_prefix_count) + " dots");
    Restart();
    teno().save.DefaultNameReason = 2;  // no name from the environment
    teno().text.Assign("ｱ");
    teno().cell.DotPrefixCount = dot_prefix_count;
    const testing::RunResult result = BlankCell();
    EXPECT_EQ(result.exited, dot_prefix_count == 3);
    // ｱ is the single byte B1, and the file gets a closing CR LF although the text has no line
    // end.
    EXPECT_EQ(run->platform.system.ReadFile("tenomemo.txt"), "\xB1\r\n");
    EXPECT_EQ(Hex(teno().text.view()), "");
    EXPECT_EQ(Chunk(), "");
  }
}

TEST_F(KanaDecoderTest, RepeatChunkFollowsTheOutcome) {
  struct Case {
    const char* name;
    // Runs after the repeat chunk is filled and before the cell is typed. A plain function
    // pointer, so the lambdas cannot capture.
    void (*arrange)(Teno&);
    int cell;  // 0: the blank cell
    const char* last_chunk;
  };
  // A written character replaces the repeat chunk, and of the outcomes without one only the
  // refused + key keeps ｱ; the others empty it.
  const Case cases[] = {
      {"a character", [](Teno&) {}, 16, "ｶ"},
      {"a reserved prefix", [](Teno& t) { t.cell.ReserveFlag = 1; }, 4, ""},
      {"the number sign", [](Teno&) {}, 3456, ""},
      {"a digit", [](Teno& t) { t.cell.PendingPrefix = 3456; }, 1, "1"},
      {"the error outcome", [](Teno& t) { t.cell.PendingPrefix = 5; }, 3, ""},
      {"a refused + key", [](Teno& t) { t.cell.ReserveFlag = 1; }, 16, "ｱ"},
      {"the kana form switch", [](Teno& t) { t.settings.WidthKana = WidthKana::kFullHiragana; }, 23,
       ""},
      {"a refused cell of foreign set 1",
       [](Teno& t) { t.settings.LetterSet = LetterSet::kForeignOne; }, 6, ""},
      {"the line end", [](Teno&) {}, 0, ""},
      {"the period", [](Teno& t) { t.cell.DotPrefixCount = 1; }, 0, "｡"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    teno().LastChunk.Assign("ｱ");
    c.arrange(teno());
    if (c.cell == 0) {
      BlankCell();
    } else {
      Cell(c.cell);
    }
    EXPECT_EQ(LastChunk(), Hex(c.last_chunk));
  }
}

}  // namespace
}  // namespace teno
