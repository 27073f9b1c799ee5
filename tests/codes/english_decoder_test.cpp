// SPDX-License-Identifier: LGPL-2.1-or-later
// English braille in foreign-letter set 2, typed as the user types it: a
// cell completed with RETURN has its single-cell meaning, with "+" it is the
// first cell of a contraction, with "0" it is read as a contraction.

#include "codes/english_decoder.h"

#include <gtest/gtest.h>

#include "codes/codes_fixture.h"
#include "shell/key_loop.h"

namespace teno::testing {
namespace {

class EnglishTest : public CodesTest {
 protected:
  std::string English(std::string_view keys) { return Write({"/g2"}, keys); }
  void ExpectEnglish(const std::vector<Typed>& rows) { ExpectWritten({"/g2"}, rows); }
};

TEST_F(EnglishTest, SingleCellMeanings) {
  ExpectEnglish({
      {"1\r", "a"},        {"12\r", "b"},
      {"14\r", "c"},       {"145\r", "d"},
      {"15\r", "e"},       {"124\r", "f"},
      {"1245\r", "g"},     {"125\r", "h"},
      {"24\r", "i"},       {"245\r", "j"},
      {"13\r", "k"},       {"123\r", "l"},
      {"134\r", "m"},      {"1345\r", "n"},
      {"135\r", "o"},      {"1234\r", "p"},
      {"12345\r", "q"},    {"1235\r", "r"},
      {"234\r", "s"},      {"2345\r", "t"},
      {"136\r", "u"},      {"1236\r", "v"},
      {"2456\r", "w"},     {"1346\r", "x"},
      {"13456\r", "y"},    {"1356\r", "z"},
      {"2\r", ","},        {"3\r", "'"},
      {"4\r", "("},        {"5\r", ")"},
      {"235\r", "!"},      {"236\r", "?"},
      {"2356\r", "\""},    {"45\r", "^"},
      {"456\r", "_"},      {"16\r", "ch"},
      {"146\r", "sh"},     {"1456\r", "th"},
      {"156\r", "wh"},     {"1256\r", "ou"},
      {"34\r", "st"},      {"246\r", "ow"},
      {"345\r", "ar"},     {"346\r", "ing"},
      {"1246\r", "ed"},    {"12456\r", "er"},
      {"126\r", "gh"},     {"23\r", "bb"},
      {"25\r", "cc"},      {"256\r", "dd"},
      {"26\r", "en"},      {"35\r", "in"},
      {"36\r", "com"},     {"356\r", "by"},
      {"2346\r", "the"},   {"12346\r", "and"},
      {"12356\r", "of"},   {"23456\r", "with"},
      {"123456\r", "for"}, {".\r", "."},  // the period command writes the full stop here
  });
}

// Every contraction once: the first cell typed with "+", the cell with "0".
TEST_F(EnglishTest, Contractions) {
  ExpectEnglish({
      {"10", "a"},
      {"20", "ea"},
      {"120", "but"},
      {"1+120", "about"},
      {"140", "can"},
      {"1+140", "according"},
      {"5+140", "christ"},
      {"23+140", "because"},
      {"456+140", "cannot"},
      {"1450", "do"},
      {"5+1450", "day"},
      {"14+1450", "could"},
      {"46+1450", "ound"},
      {"146+1450", "should"},
      {"234+1450", "said"},
      {"1234+1450", "paid"},
      {"1245+1450", "good"},
      {"2456+1450", "would"},
      {"150", "every"},
      {"5+150", "ever"},
      {"46+150", "ance"},
      {"56+150", "ence"},
      {"1240", "from"},
      {"1+1240", "after"},
      {"5+1240", "father"},
      {"23+1240", "before"},
      {"1346+1240", "itself"},
      {"12450", "go"},
      {"1+12450", "again"},
      {"5+12450", "god"},
      {"56+12450", "ong"},
      {"1250", "have"},
      {"5+1250", "here"},
      {"23+1250", "behind"},
      {"456+1250", "had"},
      {"240", "I"},
      {"15+240", "either"},
      {"2450", "just"},
      {"5+2450", "jesus"},
      {"130", "knowledge"},
      {"5+130", "know"},
      {"12345+130", "quick"},
      {"1230", "like"},
      {"1+1230", "also"},
      {"5+1230", "lord"},
      {"12+1230", "blind"},
      {"23+1230", "below"},
      {"56+1230", "ful"},
      {"123+1230", "little"},
      {"125+1230", "holy"},
      {"1245+1230", "glory"},
      {"1340", "more"},
      {"5+1340", "mother"},
      {"125+1340", "him"},
      {"456+1340", "many"},
      {"13450", "not"},
      {"5+13450", "name"},
      {"6+13450", "ation"},
      {"16+13450", "children"},
      {"23+13450", "beneath"},
      {"46+13450", "sion"},
      {"56+13450", "tion"},
      {"1350", "o"},
      {"5+1350", "one"},
      {"12340", "people"},
      {"5+12340", "part"},
      {"123450", "quite"},
      {"12350", "rather"},
      {"5+12350", "right"},
      {"123+12350", "letter"},
      {"1245+12350", "grace"},
      {"13456+12350", "your"},
      {"2340", "so"},
      {"5+2340", "some"},
      {"23+2340", "beside"},
      {"46+2340", "less"},
      {"56+2340", "ness"},
      {"456+2340", "spirit"},
      {"1346+2340", "its"},
      {"23450", "that"},
      {"5+23450", "time"},
      {"23+23450", "between"},
      {"46+23450", "ount"},
      {"56+23450", "ment"},
      {"1360", "us"},
      {"5+1360", "under"},
      {"45+1360", "upon"},
      {"456+1360", "unto"},
      {"12360", "very"},
      {"24560", "will"},
      {"5+24560", "work"},
      {"45+24560", "word"},
      {"456+24560", "world"},
      {"13460", "it"},
      {"134560", "you"},
      {"5+134560", "young"},
      {"6+134560", "ally"},
      {"23+134560", "beyond"},
      {"56+134560", "ity"},
      {"13560", "as"},
      {"160", "child"},
      {"5+160", "character"},
      {"134+160", "much"},
      {"234+160", "such"},
      {"1460", "shall"},
      {"14560", "this"},
      {"5+14560", "through"},
      {"45+14560", "those"},
      {"124+14560", "faith"},
      {"234+14560", "saith"},
      {"1560", "which"},
      {"5+1560", "where"},
      {"45+1560", "whose"},
      {"12560", "out"},
      {"5+12560", "ought"},
      {"340", "still"},
      {"134+340", "must"},
      {"23460", "the"},
      {"5+23460", "there"},
      {"45+23460", "these"},
      {"456+23460", "their"},
      {"230", "be"},
      {"250", "con"},
      {"260", "enough"},
      {"350", "in"},
      {"360", "com"},
      {"2350", "to"},
      {"2360", "his"},
      {"2560", "dis"},
      {"3560", "was"},
      {"23560", "were"},
      {"34560", "ble"},
      {"1260", "gh"},
      {"2460", "ow"},
      {"3450", "ar"},
      {"3460", "ing"},
      {"12460", "ed"},
      {"124560", "er"},
      {"123460", "and"},
      {"123560", "of"},
      {"234560", "with"},
      {"1234560", "for"},
  });
}

TEST_F(EnglishTest, RefusedContractionsWriteNothingAndDropTheFirstCell) {
  ExpectEnglish({
      {"30", ""},
      {"460", ""},
      {"1+10", ""},              // a has no contraction after a first cell
      {"5+12360", ""},           // nor v after dot 5
      {"5+1236012360", "very"},  // the first cell went with the refusal
      {"2356+20", ""},           // 2356 is a first cell with no reading of its own
  });
  English(
      "10"
      "5+12360");
  EXPECT_EQ(Cues(), "T02 T18 T30 T02 T28 T02 T02 T02 T02 T03");
  EXPECT_EQ(teno().cell.PendingPrefix, 0);
  EXPECT_EQ(teno().cell.ReserveFlag, 0);
  EXPECT_TRUE(teno().LastChunk.empty());  // nothing stale for "="
}

TEST_F(EnglishTest, ContractionCues) {
  EXPECT_EQ(English("1+120"), "about");
  EXPECT_EQ(Cues(), "T02 T28 T02 T02 T18 T30");
  // With the character monitor on, its notes stand for the word.
  Write({"/g2"}, "...6120");
  EXPECT_EQ(teno().text.view(), "but");
  EXPECT_EQ(Cues(), "T24 T25 T26 T71 T02 T02 T30");
  EXPECT_EQ(teno().cell.PendingPrefix, 0);
}

TEST_F(EnglishTest, PlusKeyStoresAFirstCell) {
  ExpectEnglish({
      {"4+", "("},      // cell 4 writes its parenthesis
      {"4+1\r", "(a"},  // and the reservation ends with it
      {"3+", ""},       // no first cell: refused
      {"3+1+120", "about"},
      {"45+1360", "upon"},
      {"45+136\r1360", "us"},  // after 45 the next cell is reserved too: u is refused
      {"45+5\r1450", "day"},   // and dot 5 takes the place of 45
      {"456+45+1360", "upon"},
      {"5+1+120", "about"},  // a stored first cell replaces the one pending
  });
}

TEST_F(EnglishTest, ACellCompletedWithReturnDropsThePendingFirstCell) {
  ExpectEnglish({
      {"1+14\r120", "cbut"},
      {"1+\r120", "\nbut"},
      {"5+46\r1450", "day"},  // the refused 46 keeps it
  });
}

TEST_F(EnglishTest, TwoCellReadings) {
  ExpectEnglish({
      {"5+36\r", "{"},
      {"5+2356\r", "("},
      {"36+2\r", "}"},
      {"6+36\r", ""},
      {"6+36\r1450", "do"},  // the refusal used the first cell up
      {"2356+2\r", ","},
      {"5+2\r", ","},
  });
}

TEST_F(EnglishTest, NumberMode) {
  ExpectEnglish({
      {"3456\r1\r12\r2\r14\r", "12.3"},
      {"3456\r1\r12\r2\r14\r13\r1\r", "12.3ka"},  // k ends it
      {"3456\r245\r24\r1245\r", "097"},
      {"3456\r1+12+", "12"},  // whichever key completes a digit
      {"3456+1\r", "1"},      // the number sign with "+"
      {"3456\r3456\r1\r", "1"},
      {"3456\r1\r\r1\r", "1\na"},  // the line end ends it
      {"3456\r1\r01\r", "1 a"},    // so does the space
      {"3456\r1\r6\r1\r", "1A"},   // and the capital sign, which then works
      {"3456\r10"
       "1\r",
       "a"},  // the 0 key is refused there and ends it
  });
  English("3456\r");
  EXPECT_EQ(Cues(), "T02 T02 T02 T02 T28");
}

TEST_F(EnglishTest, Capitals) {
  ExpectEnglish({
      {"6\r120", "But"},
      {"66\r120140", "BUTCAN"},
      {"6\r6\r120", "BUT"},
      {"6\r6\r6\r120", "but"},
      {"66\r56\r120", "but"},
      {"6\r1\r12\r", "Ab"},
      {"240", "I"},
      {"66\r240", "I"},
      {"6\r24010", "Ia"},          // "I" uses the capital up
      {"6\r3456\r1\r010", "1 A"},  // a digit leaves it for the next letter
      {"6\r8120", "but"},          // cancel ends a one-letter capital
      {"66\r8120", "BUT"},         // but not all capitals
      {"1+6\r120", "But"},         // the capital sign drops a first cell
      {"6\r***120", "but"},        // as a change of set does
  });
}

TEST_F(EnglishTest, CapitalSignsShowTheirState) {
  struct Case {
    const char* keys;
    int capital_state;
    const char* message;
    const char* kind;
  } cases[] = {
      {"6\r", 1, "文頭 大文字", "英小文字"},     {"6\r6\r", 2, "以後大文字", "英大文字"},
      {"66\r", 2, "以後大文字", "英大文字"},     {"6\r6\r6\r", 0, "以後小文字", "英小文字"},
      {"66\r56\r", 0, "以後小文字", "英小文字"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    English(std::string("1\r") + c.keys);
    EXPECT_EQ(teno().settings.CapitalState, static_cast<CapitalState>(c.capital_state));
    EXPECT_NE(StatusLine().find(c.message), std::string::npos);
    EXPECT_NE(ModeLine().find(c.kind), std::string::npos);
    EXPECT_EQ(teno().LastChunk, "a");  // "=" still has the letter
  }
}

TEST_F(EnglishTest, CapitalCuesTellTheState) {
  English("6\r6\r6\r");
  EXPECT_EQ(Cues(), "T02 T29 T83 T02 T29 T83 T83 T02 T29");
}

TEST_F(EnglishTest, FullWidthOutput) {
  ExpectWritten({"/g2z1"}, {
                               {"1+120", "ａｂｏｕｔ"},
                               {"240", "Ｉ"},
                               {"6\r120", "Ｂｕｔ"},
                               {"3456\r1\r2\r", "１．"},
                           });
}

TEST_F(EnglishTest, TheTemporarySetEndsWithItsCapitals) {
  // A reserved 56 in kana: the English set for a word; the line end ends it.
  EXPECT_EQ(Write({}, "56+6\r\r**10"), "\na");
  EXPECT_EQ(teno().settings.LetterSet, LetterSet::kForeignTwo);
  ;
  Write({}, "56+6\r/");
  EXPECT_EQ(teno().settings.LetterSet, LetterSet::kKana);
  ;
  EXPECT_EQ(teno().settings.TemporaryLetterSet, 0);
  EXPECT_EQ(teno().settings.CapitalState, CapitalState::kNone);
  ;
}

TEST_F(EnglishTest, AnEnglishCellNeverGoesToTheKanjiLookup) {
  English("");
  teno().settings.DictOn = 1;
  teno().cell.PreviousKeyEntry.Assign("120");  // a kanji code: two cells and the separator
  run->Continue(".*0");
  EXPECT_EQ(teno().text.view(), "but");
}

TEST_F(EnglishTest, ReachedWithTheLetterSetKeyAndSaved) {
  EXPECT_EQ(Saved({},
                  "**6\r120"
                  "0"
                  "1+120"),
            "But about\r\n");
}

}  // namespace
}  // namespace teno::testing
