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

namespace teno {
namespace {

using ::testing::HasSubstr;
using testing::Hex;

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The prefix cells a pending prefix can come from, and whether ReserveFlag is
// still set after each was reserved.
struct PrefixCell {
  int cell;
  int reserve_flag;
};
constexpr PrefixCell kPendingPrefixes[] = {
    {4, 1}, {5, 0}, {6, 0}, {26, 1}, {36, 0}, {45, 1}, {46, 1}, {256, 1}, {456, 1}, {2356, 0},
};

bool IsPrefixCell(int cell) {
  return cell == 56 || std::ranges::any_of(kPendingPrefixes, [&](const PrefixCell& prefix) {
           return prefix.cell == cell;
         });
}

struct CellBytes {
  int cell;
  const char* bytes;
};

// The kana set with no prefix pending; prefix cells completed with RETURN.
const CellBytes kKanaWithoutPrefix[] = {
    {1, "\xB1"},
    {2, "\xAF"},
    {3, "\xDC"},
    {4, "\xA5"},
    {5, "\xDE"},
    {6, "\xDF"},
    {12, "\xB2"},
    {13, "\xC5"},
    {14, "\xB3"},
    {15, "\xD7"},
    {16, "\xB6"},
    {24, "\xB5"},
    {25, "\xB0"},
    {26, "\x3F"},
    {34, "\xD4"},
    {35, "\xA6"},
    {36, "\x22"},
    {45, "\xA2"},
    {46, "\xA3"},
    {56, "\xA4"},
    {123, "\xC6"},
    {124, "\xB4"},
    {125, "\xD8"},
    {126, "\xB7"},
    {134, "\xC7"},
    {135, "\xC0"},
    {136, "\xCA"},
    {145, "\xD9"},
    {146, "\xB8"},
    {156, "\xBB"},
    {234, "\xC9"},
    {235, "\x21"},
    {236, "\x3F"},
    {245, "\xDB"},
    {246, "\xBA"},
    {256, "\xA1"},
    {345, "\xD6"},
    {346, "\xD5"},
    {356, "\xDD"},
    {1234, "\xC8"},
    {1235, "\xC1"},
    {1236, "\xCB"},
    {1245, "\xDA"},
    {1246, "\xB9"},
    {1256, "\xBC"},
    {1345, "\xC2"},
    {1346, "\xCC"},
    {1356, "\xCF"},
    {1456, "\xBD"},
    {2345, "\xC4"},
    {2346, "\xCE"},
    {2356, "\x22"},
    {2456, "\xBF"},
    {12345, "\xC3"},
    {12346, "\xCD"},
    {12356, "\xD0"},
    {12456, "\xBE"},
    {13456, "\xD1"},
    {23456, "\xD3"},
    {123456, "\xD2"},
    {456, "\x28\x5E\x5F\x5E\x29"},
};

struct PrefixedBytes {
  int cell;
  int prefix;
  const char* bytes;
};

// The kana set after a prefix cell; 56 and 2356 are listed further below.
const PrefixedBytes kKanaAfterPrefix[] = {
    {1, 45, "\xA7"},
    {2, 2356, "\x29"},
    {2, 36, "\x7D"},
    {12, 45, "\xA8"},
    {13, 4, "\xC6\xAC"},
    {14, 45, "\xA9"},
    {15, 4, "\xD8\xAC"},
    {16, 4, "\xB7\xAC"},
    {16, 5, "\xB6\xDE"},
    {16, 45, "\xB7\xDE\xAC"},
    {24, 45, "\xAB"},
    {34, 45, "\xAC"},
    {36, 5, "\x7B"},
    {124, 45, "\xAA"},
    {126, 5, "\xB7\xDE"},
    {134, 4, "\xC6\xAD"},
    {135, 4, "\xC1\xAC"},
    {135, 5, "\xC0\xDE"},
    {135, 45, "\xC1\xDE\xAC"},
    {135, 26, "\xC2\xA7"},
    {136, 4, "\xCB\xAC"},
    {136, 5, "\xCA\xDE"},
    {136, 6, "\xCA\xDF"},
    {136, 45, "\xCB\xDE\xAC"},
    {136, 46, "\xCB\xDF\xAC"},
    {136, 26, "\xCC\xA7"},
    {136, 256, "\xB3\xDE\xA7"},
    {145, 4, "\xD8\xAD"},
    {146, 4, "\xB7\xAD"},
    {146, 5, "\xB8\xDE"},
    {146, 45, "\xB7\xDE\xAD"},
    {156, 4, "\xBC\xAC"},
    {156, 5, "\xBB\xDE"},
    {156, 45, "\xBC\xDE\xAC"},
    {234, 4, "\xC6\xAE"},
    {245, 4, "\xD8\xAE"},
    {246, 4, "\xB7\xAE"},
    {246, 5, "\xBA\xDE"},
    {246, 45, "\xB7\xDE\xAE"},
    {345, 45, "\xAE"},
    {346, 45, "\xAD"},
    {1235, 4, "\xC3\xA8"},
    {1235, 5, "\xC1\xDE"},
    {1235, 45, "\xC3\xDE\xA8"},
    {1235, 26, "\xC2\xA8"},
    {1236, 5, "\xCB\xDE"},
    {1236, 6, "\xCB\xDF"},
    {1236, 26, "\xCC\xA8"},
    {1236, 256, "\xB3\xDE\xA8"},
    {1246, 5, "\xB9\xDE"},
    {1256, 5, "\xBC\xDE"},
    {1345, 4, "\xC1\xAD"},
    {1345, 5, "\xC2\xDE"},
    {1345, 45, "\xC1\xDE\xAD"},
    {1345, 456, "\xC3\xDE\xAD"},
    {1345, 26, "\xC4\xA9"},
    {1345, 256, "\xC4\xDE\xA9"},
    {1346, 4, "\xCB\xAD"},
    {1346, 5, "\xCC\xDE"},
    {1346, 6, "\xCC\xDF"},
    {1346, 45, "\xCB\xDE\xAD"},
    {1346, 46, "\xCB\xDF\xAD"},
    {1356, 4, "\xD0\xAC"},
    {1456, 4, "\xBC\xAD"},
    {1456, 5, "\xBD\xDE"},
    {1456, 45, "\xBC\xDE\xAD"},
    {2345, 4, "\xC1\xAE"},
    {2345, 5, "\xC4\xDE"},
    {2345, 45, "\xC1\xDE\xAE"},
    {2345, 26, "\xC2\xAB"},
    {2346, 4, "\xCB\xAE"},
    {2346, 5, "\xCE\xDE"},
    {2346, 6, "\xCE\xDF"},
    {2346, 45, "\xCB\xDE\xAE"},
    {2346, 46, "\xCB\xDF\xAE"},
    {2346, 26, "\xCC\xAB"},
    {2346, 256, "\xB3\xDE\xAB"},
    {2456, 4, "\xBC\xAE"},
    {2456, 5, "\xBF\xDE"},
    {2456, 45, "\xBC\xDE\xAE"},
    {12345, 4, "\xC1\xAA"},
    {12345, 5, "\xC3\xDE"},
    {12345, 26, "\xC2\xAA"},
    {12346, 5, "\xCD\xDE"},
    {12346, 6, "\xCD\xDF"},
    {12346, 26, "\xCC\xAA"},
    {12346, 256, "\xB3\xDE\xAA"},
    {12456, 4, "\xBC\xAA"},
    {12456, 5, "\xBE\xDE"},
    {12456, 45, "\xBC\xDE\xAA"},
    {13456, 4, "\xD0\xAD"},
    {23456, 4, "\xD0\xAE"},
};

// Number mode: the digits and the decimal point.
const CellBytes kNumberMode[] = {
    {1, "1"},    {12, "2"},  {14, "3"}, {145, "4"}, {15, "5"}, {124, "6"},
    {1245, "7"}, {125, "8"}, {24, "9"}, {245, "0"}, {2, "."},
};

// Foreign-letter set 1; nullptr: refused with the error buzz.
const CellBytes kForeignSetOne[] = {
    {1, "\x41"},     {2, "\x2C"},      {3, "\x27"},     {4, "\x28"},     {5, "\x29"},
    {6, nullptr},    {12, "\x42"},     {13, "\x4B"},    {14, "\x43"},    {15, "\x45"},
    {16, "\x2A"},    {23, "\x3B"},     {24, "\x49"},    {25, "\x3A"},    {26, "\x3E"},
    {34, "\x2F"},    {35, "\x3C"},     {36, "\x2D"},    {45, "\x5E"},    {46, nullptr},
    {56, nullptr},   {123, "\x4C"},    {124, "\x46"},   {125, "\x48"},   {126, "\x7B"},
    {134, "\x4D"},   {135, "\x4F"},    {136, "\x55"},   {145, "\x44"},   {146, "\x23"},
    {156, "\x7E"},   {234, "\x53"},    {235, "\x21"},   {236, "\x3F"},   {245, "\x4A"},
    {246, "\x40"},   {256, "\x2E"},    {345, "\x7D"},   {346, "\x2B"},   {356, nullptr},
    {456, "\x5F"},   {1234, "\x50"},   {1235, "\x52"},  {1236, "\x56"},  {1245, "\x47"},
    {1246, "\x5C"},  {1256, "\x7C"},   {1345, "\x4E"},  {1346, "\x58"},  {1356, "\x5A"},
    {1456, "\x24"},  {2345, "\x54"},   {2346, nullptr}, {2356, "\x22"},  {2456, "\x57"},
    {12345, "\x51"}, {12346, "\x26"},  {12356, "\x5B"}, {12456, "\x25"}, {13456, "\x59"},
    {23456, "\x5D"}, {123456, "\x3D"},
};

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
  testing::RunResult Dots(std::string_view dots, bool plus = false) {
    if (plus) state().ReserveFlag = 1;
    return run->Call([&] {
      run->teno.DotString.Assign(dots);
      DecodeKanaCell(run->teno);
    });
  }
  testing::RunResult BlankCell(bool plus = false) { return Dots("", plus); }

  // A fresh program state, as at start.
  void Restart() {
    run.reset();  // its directory is left before the next one is made
    run = std::make_unique<testing::TenoRun>();
  }
  void Pending(int prefix, int reserve_flag) {
    state().PendingPrefix = prefix;
    state().ReserveFlag = reserve_flag;
  }

  Teno& teno() { return run->teno; }
  EntryState& state() { return run->teno.state; }
  EntrySettings& settings() { return run->teno.settings; }
  std::string Chunk() { return Hex(teno().OutputChunk.view()); }
  std::string LastChunk() { return Hex(teno().LastChunk.view()); }
  std::string Cues() { return run->platform.beeper.CueLog(); }
  std::string StatusLine() { return run->platform.screen.RowText(24); }
  std::string ModeLine() { return run->platform.screen.RowText(25); }

  void ExpectErrorOutcome() {
    EXPECT_EQ(Chunk(), "");
    EXPECT_EQ(state().PendingPrefix, 0);
    EXPECT_EQ(state().ReserveFlag, 0);
    EXPECT_EQ(Cues(), "T03");
  }

  std::unique_ptr<testing::TenoRun> run = std::make_unique<testing::TenoRun>();
};

TEST_F(KanaDecoderTest, KanaSetWithoutAPrefix) {
  ASSERT_EQ(std::size(kKanaWithoutPrefix), 61u);  // every cell but 23 and 3456
  for (const CellBytes& row : kKanaWithoutPrefix) {
    SCOPED_TRACE(Name(row.cell));
    Restart();
    Cell(row.cell);
    EXPECT_EQ(Chunk(), Hex(row.bytes));
    EXPECT_EQ(LastChunk(), Hex(row.bytes));
    EXPECT_EQ(state().PendingPrefix, 0);
    EXPECT_EQ(Cues(), "");
  }
}

TEST_F(KanaDecoderTest, KanaSetAfterEachPrefixItCombinesWith) {
  std::vector<PrefixedBytes> cases(std::begin(kKanaAfterPrefix), std::end(kKanaAfterPrefix));
  for (const PrefixCell& prefix : kPendingPrefixes) {
    cases.push_back({56, prefix.cell, "\xA4"});
    cases.push_back({2356, prefix.cell, prefix.cell == 5 ? "\x28" : "\x22"});
  }
  for (const PrefixedBytes& row : cases) {
    SCOPED_TRACE(Name(row.cell, row.prefix));
    Restart();
    const auto prefix = std::ranges::find(kPendingPrefixes, row.prefix, &PrefixCell::cell);
    ASSERT_NE(prefix, std::end(kPendingPrefixes));
    Pending(prefix->cell, prefix->reserve_flag);
    Cell(row.cell);
    EXPECT_EQ(Chunk(), Hex(row.bytes));
    EXPECT_EQ(LastChunk(), Hex(row.bytes));
    EXPECT_EQ(state().PendingPrefix, 0);
    EXPECT_EQ(state().ReserveFlag, 0);
    EXPECT_EQ(Cues(), "");
  }
}

TEST_F(KanaDecoderTest, LetterAfterAPrefixItDoesNotCombineWithIsTheErrorOutcome) {
  for (const CellBytes& letter : kKanaWithoutPrefix) {
    if (IsPrefixCell(letter.cell)) continue;
    for (const PrefixCell& prefix : kPendingPrefixes) {
      const bool combines = std::ranges::any_of(kKanaAfterPrefix, [&](const PrefixedBytes& row) {
        return row.cell == letter.cell && row.prefix == prefix.cell;
      });
      if (combines) continue;
      SCOPED_TRACE(Name(letter.cell, prefix.cell));
      Restart();
      teno().LastChunk.Assign("\xB1");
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
    teno().LastChunk.Assign("\xB1");
    Cell(prefix.cell, /*plus=*/true);
    EXPECT_EQ(Chunk(), "");
    EXPECT_EQ(state().PendingPrefix, prefix.cell);
    EXPECT_EQ(state().ReserveFlag, prefix.reserve_flag);
    EXPECT_EQ(Cues(), "T28");
    EXPECT_EQ(LastChunk(), "");
  }
}

TEST_F(KanaDecoderTest, PrefixCellWhileReserveFlagStaysSetReplacesThePendingPrefix) {
  for (const PrefixCell& next : kPendingPrefixes) {
    if (next.cell == 2356) continue;  // a character after any prefix
    SCOPED_TRACE(Name(next.cell, 4));
    Restart();
    Cell(4, /*plus=*/true);
    Cell(next.cell);
    EXPECT_EQ(Chunk(), "");
    EXPECT_EQ(state().PendingPrefix, next.cell);
    EXPECT_EQ(state().ReserveFlag, next.reserve_flag);
    EXPECT_EQ(Cues(), "T28 T28");
  }
}

TEST_F(KanaDecoderTest, ReservedPrefixThenCellAsTyped) {
  struct Case {
    int prefix;
    int cell;
    const char* bytes;  // nullptr: the error outcome
  };
  const Case cases[] = {
      {4, 16, "\xB7\xAC"}, {5, 16, "\xB6\xDE"}, {45, 16, "\xB7\xDE\xAC"}, {46, 16, nullptr},
      {45, 1, "\xA7"},     {45, 34, "\xAC"},    {5, 4, nullptr},          {4, 2356, "\x22"},
      {5, 456, nullptr},   {4, 56, "\xA4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.cell, c.prefix));
    Restart();
    Cell(c.prefix, /*plus=*/true);
    Cell(c.cell);
    EXPECT_EQ(Chunk(), c.bytes ? Hex(c.bytes) : "");
    EXPECT_EQ(Cues(), c.bytes ? "T28" : "T28 T03");
    EXPECT_EQ(state().PendingPrefix, 0);
    EXPECT_EQ(state().ReserveFlag, 0);
  }
}

TEST_F(KanaDecoderTest, PlusKeyOnACellThatIsNoPrefixIsRefused) {
  for (int cell : {1, 16, 23, 2, 123456}) {
    SCOPED_TRACE(Name(cell));
    Restart();
    teno().LastChunk.Assign("\xB1");
    Cell(cell, /*plus=*/true);
    EXPECT_EQ(Chunk(), "");
    EXPECT_EQ(state().ReserveFlag, 0);
    EXPECT_EQ(state().PendingPrefix, 0);
    EXPECT_EQ(Cues(), "T03");
    EXPECT_EQ(LastChunk(), Hex("\xB1"));
    EXPECT_THAT(StatusLine(), HasSubstr(Utf8(u8"ＥＲＲＯＲ")));
  }
}

TEST_F(KanaDecoderTest, NumberModeGivesTheDigitsInEveryLetterSet) {
  for (int letter_set : {0, 1, 2}) {
    for (const CellBytes& digit : kNumberMode) {
      SCOPED_TRACE(Name(digit.cell) + " in letter set " + std::to_string(letter_set));
      Restart();
      settings().LetterSet = letter_set;
      Cell(3456, /*plus=*/true);
      EXPECT_EQ(state().PendingPrefix, 3456);
      EXPECT_EQ(state().ReserveFlag, 1);
      Cell(digit.cell);
      EXPECT_EQ(Chunk(), Hex(digit.bytes));
      EXPECT_EQ(LastChunk(), Hex(digit.bytes));
      EXPECT_EQ(state().PendingPrefix, 3456);
      EXPECT_EQ(state().ReserveFlag, 0);
      EXPECT_EQ(Cues(), "T28");
    }
  }
}

TEST_F(KanaDecoderTest, NumberSequenceEndsAtTheFirstCellThatIsNoDigit) {
  Cell(3456);
  std::string written;
  for (int cell : {1, 12, 2, 245}) {
    Cell(cell);
    written += teno().OutputChunk.view();
  }
  EXPECT_EQ(written, "12.0");
  EXPECT_EQ(state().PendingPrefix, 3456);
  Cell(1);
  EXPECT_EQ(Chunk(), Hex("1"));
  Cell(16);
  EXPECT_EQ(Chunk(), Hex("\xB6"));
  EXPECT_EQ(state().PendingPrefix, 0);
  Cell(1);
  EXPECT_EQ(Chunk(), Hex("\xB1"));
  EXPECT_EQ(Cues(), "T28");
}

TEST_F(KanaDecoderTest, NumberSignWhateverIsPending) {
  for (int letter_set : {0, 1, 2}) {
    SCOPED_TRACE("letter set " + std::to_string(letter_set));
    Restart();
    settings().LetterSet = letter_set;
    Pending(45, 1);
    Cell(3456);
    EXPECT_EQ(state().PendingPrefix, 3456);
    EXPECT_EQ(state().ReserveFlag, 1);
    EXPECT_EQ(Chunk(), "");
    EXPECT_EQ(Cues(), "T28");
  }
}

TEST_F(KanaDecoderTest, ForeignSetOne) {
  ASSERT_EQ(std::size(kForeignSetOne), 62u);  // every cell but the number sign
  for (const CellBytes& row : kForeignSetOne) {
    SCOPED_TRACE(Name(row.cell));
    Restart();
    settings().LetterSet = 1;
    Cell(row.cell);
    EXPECT_EQ(Chunk(), row.bytes ? Hex(row.bytes) : "");
    EXPECT_EQ(Cues(), row.bytes ? "" : "T03");
    EXPECT_EQ(settings().LetterSet, 1);
    EXPECT_EQ(settings().WidthKana, 0);
  }
}

TEST_F(KanaDecoderTest, ForeignSetOneRefusedCellKeepsThePendingPrefix) {
  for (int cell : {6, 46, 56, 356, 2346}) {
    SCOPED_TRACE(Name(cell));
    Restart();
    settings().LetterSet = 1;
    Pending(5, 0);
    Cell(cell);
    EXPECT_EQ(Cues(), "T03");
    EXPECT_EQ(state().PendingPrefix, 5);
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
    int pending_after;
  };
  const Case cases[] = {
      {2, 36, 0, "\x7D", 0},    {2, 2356, 0, "\x29", 0},
      {36, 5, 0, "\x7B", 0},    {2356, 5, 0, "\x28", 0},
      {2356, 4, 1, "\x22", 0},  {16, 4, 1, "\x2A", 4},
      {36, 6, 0, "\x2D", 6},  // no katakana sign outside the kana set
      {2, 4, 1, "\x2C", 4},     {1, 45, 1, "\x41", 45},
      {16, 3456, 1, "\x2A", 0},  // a reserved number sign, then no digit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.cell, c.prefix));
    Restart();
    settings().LetterSet = 1;
    Pending(c.prefix, c.reserve_flag);
    Cell(c.cell);
    EXPECT_EQ(Chunk(), Hex(c.bytes));
    EXPECT_EQ(Cues(), "");
    // A prefix that is ignored is left for the character cue to drop.
    EXPECT_EQ(state().PendingPrefix, c.pending_after);
    // Its reserve must not outlive the character: the next kana would be
    // refused as a non-prefix cell completed with the + key.
    EXPECT_EQ(state().ReserveFlag, 0);
  }
}

TEST_F(KanaDecoderTest, ForeignSetTwoCellsAreRefusedForNow) {
  settings().LetterSet = 2;
  Cell(1);
  ExpectErrorOutcome();
}

TEST_F(KanaDecoderTest, KanaFormSwitch) {
  struct Case {
    int width_kana;
    int width_kana_after;
    const char* cues;
    const char8_t* message;
    const char8_t* kind_label;  // on the mode line; nullptr: not redrawn
  };
  const Case cases[] = {
      {1, 2, "T62", u8"カタカナ", u8"カタカナ"},
      {2, 1, "T63", u8"ひらがな", u8"ひらがな"},
      {0, 0, "T03", u8"ＥＲＲＯＲ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("WidthKana " + std::to_string(c.width_kana));
    Restart();
    settings().WidthKana = c.width_kana;
    Cell(23);
    EXPECT_EQ(settings().WidthKana, c.width_kana_after);
    EXPECT_EQ(Cues(), c.cues);
    EXPECT_THAT(StatusLine(), HasSubstr(Utf8(c.message)));
    if (c.kind_label) {
      EXPECT_THAT(ModeLine(), HasSubstr(Utf8(c.kind_label)));
    } else {
      EXPECT_EQ(ModeLine(), "");
    }
    EXPECT_EQ(Chunk(), "");
  }
}

TEST_F(KanaDecoderTest, KanaFormSwitchWithAPrefixPendingIsTheErrorOutcome) {
  settings().WidthKana = 1;
  Pending(4, 1);
  Cell(23);
  ExpectErrorOutcome();
  EXPECT_EQ(settings().WidthKana, 1);
}

TEST_F(KanaDecoderTest, KatakanaSign) {
  struct Case {
    int width_kana;
    int width_kana_after;
    const char* cues;
  };
  const Case cases[] = {{1, 2, "T28 T62"}, {2, 2, "T28 T03"}, {0, 0, "T28 T03"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("WidthKana " + std::to_string(c.width_kana));
    Restart();
    settings().WidthKana = c.width_kana;
    Cell(6, /*plus=*/true);
    Cell(36);
    EXPECT_EQ(settings().WidthKana, c.width_kana_after);
    EXPECT_EQ(Cues(), c.cues);
    EXPECT_EQ(Chunk(), "");
    EXPECT_EQ(state().PendingPrefix, 0);
    EXPECT_EQ(state().ReserveFlag, 0);
    if (c.width_kana_after != c.width_kana) {
      EXPECT_THAT(StatusLine(), HasSubstr(Utf8(u8"カタカナ")));
    }
  }
}

TEST_F(KanaDecoderTest, ReservedCell56WritesTheWordInTheEnglishSetUntilTheLineEnd) {
  Cell(56, /*plus=*/true);
  EXPECT_EQ(settings().LetterSet, 2);
  EXPECT_EQ(settings().TemporaryLetterSet, 1);
  EXPECT_EQ(state().PendingPrefix, 0);
  EXPECT_EQ(state().ReserveFlag, 0);
  EXPECT_EQ(Chunk(), "");
  EXPECT_EQ(Cues(), "T21");
  EXPECT_EQ(teno().MessageNumber, 29);
  EXPECT_THAT(StatusLine(), HasSubstr(Utf8(u8"一時外字２")));
  EXPECT_THAT(ModeLine(), HasSubstr(Utf8(u8"英小文字")));

  BlankCell();
  EXPECT_EQ(Chunk(), Hex("\n"));
  EXPECT_EQ(settings().LetterSet, 0);
  EXPECT_EQ(settings().TemporaryLetterSet, 0);
  EXPECT_EQ(Cues(), "T21 T22 T12");
  EXPECT_THAT(StatusLine(), HasSubstr(Utf8(u8"改行")));
  EXPECT_THAT(ModeLine(), HasSubstr(Utf8(u8"カタカナ")));
}

TEST_F(KanaDecoderTest, LineEnd) {
  Cell(5, /*plus=*/true);  // a prefix without ReserveFlag does not stop the line end
  teno().LastChunk.Assign("\xB1");
  state().ColumnCount = 12;
  BlankCell();
  EXPECT_EQ(Chunk(), Hex("\n"));
  EXPECT_EQ(LastChunk(), "");
  EXPECT_EQ(state().PendingPrefix, 0);
  EXPECT_EQ(state().ColumnCount, 0);
  EXPECT_EQ(teno().MessageNumber, 118);
  EXPECT_EQ(Cues(), "T28 T12");
  EXPECT_THAT(StatusLine(), HasSubstr(Utf8(u8"改行")));
}

TEST_F(KanaDecoderTest, LineEndEndsNumberMode) {
  Cell(3456);
  BlankCell();
  EXPECT_EQ(Chunk(), Hex("\n"));
  EXPECT_EQ(state().PendingPrefix, 0);
}

TEST_F(KanaDecoderTest, BlankCellWhileReserveFlagIsSetDropsThePrefix) {
  struct Case {
    const char* name;
    int prefix;
  };
  for (const Case& c : {Case{"+ with no dots", 0}, Case{"RETURN after a reserved 4", 4}}) {
    SCOPED_TRACE(c.name);
    Restart();
    Pending(c.prefix, 0);
    teno().LastChunk.Assign("\xB1");
    BlankCell(/*plus=*/true);
    ExpectErrorOutcome();
    EXPECT_EQ(LastChunk(), "");
    EXPECT_EQ(state().ColumnCount, 0);
  }
}

TEST_F(KanaDecoderTest, PeriodCommand) {
  struct Case {
    int letter_set;
    int prefix;
    int reserve_flag;
    const char* bytes;
  };
  const Case cases[] = {
      {0, 0, 0, "\xA1"},    {1, 0, 0, "\x2E"},
      {2, 0, 0, "\x2E"},    {0, 4, 1, "\xA1"},  // a reserved prefix is dropped, not refused
      {0, 3456, 0, "\xA1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("letter set " + std::to_string(c.letter_set) + " prefix " +
                 std::to_string(c.prefix));
    Restart();
    settings().LetterSet = c.letter_set;
    Pending(c.prefix, c.reserve_flag);
    state().DotPrefixCount = 1;
    BlankCell();
    EXPECT_EQ(Chunk(), Hex(c.bytes));
    EXPECT_EQ(LastChunk(), Hex(c.bytes));
    EXPECT_EQ(state().DotPrefixCount, 0);
    EXPECT_EQ(state().PendingPrefix, 0);
    EXPECT_EQ(state().ReserveFlag, 0);
    EXPECT_EQ(Cues(), "T30");
  }
}

TEST_F(KanaDecoderTest, BlankCellServesTheSaveNameEntryFirst) {
  state().NameEntryActive = 1;
  state().DateTimeCount = 1;
  state().DotPrefixCount = 2;
  teno().LastChunk.Assign("\xB1");
  BlankCell();
  EXPECT_EQ(state().NameEntryActive, 0);
  EXPECT_EQ(state().DateTimeCount, 1);
  EXPECT_EQ(state().DotPrefixCount, 2);
  EXPECT_EQ(Chunk(), "");
  EXPECT_EQ(LastChunk(), Hex("\xB1"));  // an empty name leaves it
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
  const Case cases[] = {
      {"date and time", 3, 0, "\xB1\n  2026/05/12 13:45:00\n", "T49"},
      {"text clear", 0, 4, "", "T42"},
      {"both: the date first", 1, 1, "\xB1\n  2026/05/12\n", "T47"},
  };
  for (const Case& c : cases) {
    for (int dot_prefix_count : {2, 3, 4}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(dot_prefix_count) + " dots");
      Restart();
      teno().text.Assign("\xB1");
      state().DateTimeCount = c.date_time_count;
      state().EditCommandCount = c.edit_command_count;
      state().DotPrefixCount = dot_prefix_count;
      state().ReserveFlag = 1;
      const testing::RunResult result = BlankCell();
      EXPECT_FALSE(result.exited);
      EXPECT_EQ(Hex(teno().text.view()), Hex(c.text));
      EXPECT_EQ(state().DateTimeCount, 0);
      EXPECT_EQ(state().EditCommandCount, 0);
      EXPECT_EQ(state().DotPrefixCount, 0);
      EXPECT_EQ(state().ReserveFlag, 0);
      EXPECT_EQ(Chunk(), "");
      EXPECT_EQ(Cues(), c.cues);
    }
  }
}

TEST_F(KanaDecoderTest, FourDotsQuitAtOnceWithoutText) {
  state().DotPrefixCount = 4;
  const testing::RunResult result = BlankCell();
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_code, 1);
}

TEST_F(KanaDecoderTest, DeclinedQuitLeavesTheTextAndTheRepeatChunk) {
  teno().text.Assign("\xB1");
  teno().LastChunk.Assign("\xB1");
  state().DotPrefixCount = 4;
  state().ReserveFlag = 1;  // the quit comes before the reserved blank cell
  run->platform.keyboard.Push("5");
  const testing::RunResult result = BlankCell();
  EXPECT_FALSE(result.exited);
  EXPECT_EQ(Hex(teno().text.view()), Hex("\xB1"));
  EXPECT_EQ(LastChunk(), Hex("\xB1"));
  EXPECT_EQ(state().DotPrefixCount, 0);
  EXPECT_THAT(StatusLine(), HasSubstr(Utf8(u8"キャンセル")));
}

TEST_F(KanaDecoderTest, TwoAndThreeDotsSave) {
  for (int dot_prefix_count : {2, 3}) {
    SCOPED_TRACE(std::to_string(dot_prefix_count) + " dots");
    Restart();
    state().DefaultNameReason = 2;  // no name from the environment
    teno().text.Assign("\xB1");
    state().DotPrefixCount = dot_prefix_count;
    const testing::RunResult result = BlankCell();
    EXPECT_EQ(result.exited, dot_prefix_count == 3);
    EXPECT_EQ(run->platform.system.ReadFile("tenomemo.txt"), "\xB1\r\n");
    EXPECT_EQ(Hex(teno().text.view()), "");
    EXPECT_EQ(Chunk(), "");
  }
}

TEST_F(KanaDecoderTest, RepeatChunkFollowsTheOutcome) {
  struct Case {
    const char* name;
    void (*arrange)(Teno&);
    int cell;  // 0: the blank cell
    const char* last_chunk;
  };
  const Case cases[] = {
      {"a character", [](Teno&) {}, 16, "\xB6"},
      {"a reserved prefix", [](Teno& t) { t.state.ReserveFlag = 1; }, 4, ""},
      {"the number sign", [](Teno&) {}, 3456, ""},
      {"a digit", [](Teno& t) { t.state.PendingPrefix = 3456; }, 1, "1"},
      {"the error outcome", [](Teno& t) { t.state.PendingPrefix = 5; }, 3, ""},
      {"a refused + key", [](Teno& t) { t.state.ReserveFlag = 1; }, 16, "\xB1"},
      {"the kana form switch", [](Teno& t) { t.settings.WidthKana = 1; }, 23, ""},
      {"a refused cell of foreign set 1", [](Teno& t) { t.settings.LetterSet = 1; }, 6, ""},
      {"the line end", [](Teno&) {}, 0, ""},
      {"the period", [](Teno& t) { t.state.DotPrefixCount = 1; }, 0, "\xA1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    teno().LastChunk.Assign("\xB1");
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
