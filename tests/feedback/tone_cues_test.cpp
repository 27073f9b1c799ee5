// SPDX-License-Identifier: LGPL-2.1-or-later
#include "feedback/tone_cues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "feedback/cue_steps.h"
#include "harness/fake_platform.h"
#include "shell/read_key.h"

namespace teno {
namespace {

using testing::Steps;
using testing::TenoRun;
using testing::Times;

// Plays cues into a recording beeper and compares what it heard, written out as text, with the
// expected notes. Play empties the recorder, sounds one cue and renders the events; a test first
// sets the fields of run.teno that the cue depends on. GoogleTest builds a new fixture for each
// test, so such changes end with the test, but the rows of one table share the run and hand their
// settings on to the next row. The base class needs its leading :: because plain testing means
// teno::testing in here.
class ToneCueTest : public ::testing::Test {
 protected:
  // The cue's steps as the beeper heard them.
  std::string Play(Cue cue) {
    // The recorder belongs to the run, not to a single cue, so without this a loop over several
    // cues would get the earlier steps back in front of the new ones.
    run.platform.beeper.Clear();
    run.Call([&] { PlayCue(run.teno, cue); });
    return Steps(run.platform.beeper.Events());
  }

  TenoRun run;
};

// A cue as played from outside: its id, its steps, the end reset, the drain.
std::string Heard(std::string_view id, std::string_view steps) {
  // The tail suits a cue that plays no other cue: Heard("T12", "1850/100") gives "T12, 1850/100,
  // end, drain". A cue with another one nested in it has two "end" steps and one "drain", so those
  // expectations are spelled out by hand. The views are copied into strings because + does not
  // join a std::string and a std::string_view.
  return std::string(id) + ", " + std::string(steps) + ", end, drain";
}

// Every cue that does not read the settings, in the notation of the cue
// table: f/ms, rest ms, hold ms, ( … )×n written out by Times.
TEST_F(ToneCueTest, ConstantCuesPlayTheirNotes) {
  // Shared because T58 and T81 open with exactly these notes. Times puts ", " between its copies
  // but none after the last, so each join has to bring its own separator.
  const std::string kT57 =
      Times(6, "1000/15, 1334/15") + ", rest 100, " + Times(6, "1000/15, 1334/15");
  // T58 is T57 with a third, lower group, and T89 builds on T58 in turn; a change to either
  // constant therefore moves the expectations of several rows.
  const std::string kT58 = kT57 + ", rest 100, " + Times(6, "800/15, 1067/15");
  // T08, T10, T29 and T30 have no row here because their notes depend on the program state; they
  // have tests of their own below.
  const struct {
    teno::Cue cue;
    std::string steps;
  } kCases[] = {
      {Cue::kStartupDone, Heard("T01", "1500/100, rest 100, 1500/60, rest 60, 1490/60")},
      {Cue::kKeyTick, Heard("T02", "3200/5, rest 15")},
      {Cue::kErrorBuzz, Heard("T03", Times(4, "1100/20, 1150/20"))},
      {Cue::kFileProblem, Heard("T04", Times(150, "1125/2, 1500/2"))},
      {Cue::kCancel,
       Heard("T05",
             "1500/10, 1450/10, 1400/10, 1350/10, 1300/10, 1250/10, 1200/10, 1150/10, "
             "1100/10, 1050/10, 1000/10, 950/10, 900/10")},
      {Cue::kNotUsableHere,
       Heard("T06", Times(2, "870/30, rest 30") + ", " + Times(2, "1160/30, rest 30") + ", " +
                        Times(2, "1315/30, rest 30") + ", 1740/40")},
      {Cue::kDotDeleted,
       Heard("T07", "2400/10, 2300/10, 2200/10, 2100/10, 2000/10, 1900/10, 1800/10, 1700/10")},
      {Cue::kSearchFound, Heard("T09", Times(2, "704/40, 880/40, 1440/40, 1320/60"))},
      {Cue::kDictionarySwap, Heard("T11", Times(4, "850/40, 1700/40"))},
      {Cue::kLineBreak, Heard("T12", "1850/100")},
      {Cue::kTenKeyOff,
       Heard("T13", Times(3, "600/30, 750/30") + ", " + Times(3, "800/30, 1000/30"))},
      {Cue::kTenKeyOn,
       Heard("T14", Times(3, "800/30, 1000/30") + ", " + Times(3, "600/30, 750/30"))},
      {Cue::kSearchForward,
       Heard("T15", "400/30, 500/30, 1000/30, 1150/30, " + Times(2, "1900/30, 1750/30, 1600/30"))},
      {Cue::kSearchBackward,
       Heard("T16", "3800/30, 2850/30, 1900/30, 1750/30, " + Times(2, "500/30, 600/30, 700/30"))},
      {Cue::kSearchFuzzy,
       Heard("T17",
             "1400/30, 1550/30, 1400/30, 1600/30, 1400/30, 1550/30, 1300/30, 1450/30, "
             "1500/30, 1550/30")},
      {Cue::kContraction, Heard("T18", Times(3, "4000/30, rest 30"))},
      {Cue::kSpeechSwitched, Heard("T19", "1350/180, 900/300")},
      {Cue::kForeignSetOne, Heard("T20", Times(2, "900/30, 1350/30") + ", 1800/80")},
      {Cue::kForeignSetTwo, Heard("T21", Times(2, "900/30, 1350/30") + ", " +
                                             Times(2, "1200/30, 1600/30") + ", 2400/80, 3600/100")},
      {Cue::kKanaSet, Heard("T22", Times(2, "1800/30, 1350/30") + ", 900/80, 450/100")},
      {Cue::kCurrentLine, Heard("T23", Times(8, "900/20, 1500/20"))},
      {Cue::kPrefixOnce, Heard("T24", "800/50, 1000/100")},
      {Cue::kPrefixTwice, Heard("T25", "800/50, 1200/100")},
      {Cue::kPrefixThrice, Heard("T26", "800/50, 1500/100")},
      {Cue::kPrefixFourTimes, Heard("T27", "800/50, 1750/100")},
      {Cue::kPrefixAccepted, Heard("T28", "2500/30, 3000/30")},
      {Cue::kReady, Heard("T31", "hold 500, 2100/50")},
      {Cue::kDeletePhraseItem, Heard("T32", "950/60")},
      {Cue::kDeleteLineItem, Heard("T33", "950/40, rest 40, 950/40")},
      {Cue::kDeleteTwoLinesItem, Heard("T34", Times(2, "950/40, rest 40") + ", 950/40")},
      {Cue::kClearTextItem, Heard("T35", Times(3, "950/40, rest 40") + ", 950/40")},
      {Cue::kSixDotDictionary,
       Heard("T36", Times(4, "800/20, 1000/20") + ", " + Times(4, "640/20, 800/20") + ", " +
                        Times(4, "800/20, 1000/20"))},
      {Cue::kEightDotDictionary,
       Heard("T37", Times(4, "1900/20, 2375/20") + ", " + Times(4, "1520/20, 1900/20") + ", " +
                        Times(4, "1900/20, 2375/20"))},
      {Cue::kSaved, Heard("T38", "1550/150, 1240/250")},
      {Cue::kPhraseDeleted,
       Heard("T39", Times(2, "1100/20, 1650/20") + ", " + Times(2, "1000/20, 1500/20"))},
      {Cue::kLineDeleted,
       Heard("T40",
             "1500/20, 1550/20, 1600/20, 1650/20, 1700/20, 1750/20, 1800/20, 1850/20, "
             "1900/20, 1950/20")},
      {Cue::kTwoLinesDeleted,
       Heard("T41", Times(2,
                          "1500/20, 1550/20, 1600/20, 1650/20, 1700/20, 1750/20, "
                          "1800/20, 1850/20, 1900/20, 1950/20"))},
      {Cue::kTextCleared,
       Heard("T42",
             "1500/20, 1550/20, 1600/20, 1650/20, 1700/20, 1750/20, 1800/20, 1850/20, "
             "1900/20, 1950/20, 2000/20, 1950/20, 1900/20, 1850/20, 1800/20, 1750/20, "
             "1700/20, 1650/20, 1600/20, 1550/20, 1500/20")},
      {Cue::kLinesJoined, Heard("T43", "1600/70, 1100/70, 1440/70, 990/70")},
      {Cue::kDateItem, Heard("T44", "900/15, 1200/15, 1600/15")},
      {Cue::kTimeItem, Heard("T45", "900/15, 1200/15, 1600/15, rest 35, 900/15, 1200/15, 1600/15")},
      {Cue::kDateAndTimeItem,
       Heard("T46", Times(2, "900/15, 1200/15, 1600/15, rest 35") + ", 900/15, 1200/15, 1600/15")},
      {Cue::kDateWritten, Heard("T47", "1320/40, 1481/40, 1761/40, rest 40, 880/60")},
      {Cue::kTimeWritten, Heard("T48", "1320/40, 1481/40, 1761/40, rest 40, 880/60, 1320/60")},
      {Cue::kDateAndTimeWritten,
       Heard("T49", "1320/40, 1481/40, 1761/40, rest 40, 880/60, 1320/60, 880/60")},
      {Cue::kQuit, Heard("T50", "1000/80, 1059/80, 1189/80, 1259/80, 1681/80")},
      {Cue::kRepeat, Heard("T51", "1000/35, rest 35, 1000/35")},
      {Cue::kBrailleDotsMode, Heard("T52", "2000/30, 1500/30, 1260/30, 1000/30, 750/30")},
      {Cue::kPagerMode,
       Heard("T53",
             "750/30, 1000/30, 1260/30, 1500/30, 2000/30, rest 80, 862/30, 1149/30, "
             "1448/30, 1724/30, 2299/30")},
      {Cue::kNabccMode,
       Heard("T54",
             "750/30, 1000/30, 1260/30, 1500/30, 2000/30, rest 30, 862/30, 1149/30, 1448/30, "
             "1724/30, 2299/30, rest 30, 945/30, 1260/30, 1587/30, 1890/30, 2520/30")},
      {Cue::kSameShapeMode,
       Heard("T55",
             "750/30, 1000/30, 1260/30, 1500/30, 2000/30, rest 30, 862/30, 1149/30, "
             "1448/30, 1724/30, 2299/30, rest 30, 945/30, 1260/30, 1587/30, 1890/30, "
             "2520/30, 997/30, 1330/30, 1675/30, 1995/30, 2660/30")},
      {Cue::kPhraseInserted,
       Heard("T56", "450/60, 900/60, 1800/60, 900/60, 1800/60, 900/60, 450/60")},
      {Cue::kSaveNameTaken,
       Heard("T57", Times(6, "1000/15, 1334/15") + ", rest 100, " + Times(6, "1000/15, 1334/15"))},
      {Cue::kStandardName, Heard("T58", kT57 + ", rest 100, " + Times(6, "800/15, 1067/15"))},
      {Cue::kNabccName, Heard("T59", Times(2, "668/80, rest 80"))},
      {Cue::kFullWidth, Heard("T60", "600/70, 800/70, 1008/70, 1200/150")},
      {Cue::kHalfWidth, Heard("T61", "1200/70, 1008/70, 800/70, 600/150")},
      {Cue::kKatakana, Heard("T62", "990/40, 1485/40, 1980/40, 3960/60")},
      {Cue::kHiragana, Heard("T63", "1350/40, 900/40, 675/40, 450/40")},
      {Cue::kDictionaryOn, Heard("T64", Times(4, "800/20, 1200/20, 1000/20, 1600/20"))},
      {Cue::kDictionaryOff,
       Heard("T65", "1800/30, 1350/30, 1128/30, " + Times(2, "900/30, 1005/30") + ", 900/60")},
      {Cue::kFullWidthKatakana, Heard("T66", "rest 20, " + Times(4, "500/4, 550/4"))},
      {Cue::kReadAloudDone, Heard("T67", Times(2, "1050/50, 1400/50"))},
      {Cue::kNothingThere, Heard("T68", "700/60, 800/60")},
      {Cue::kMemoStart, Heard("T69", Times(5, "700/2, 740/18") + ", 1400/60, rest 60, 1400/60")},
      {Cue::kMemoEnd, Heard("T70", Times(5, "1400/2, 1480/18") + ", 700/60, rest 60, 700/60")},
      {Cue::kMonitorOn, Heard("T71", Times(3, "1400/20, rest 20") + ", " +
                                         Times(2, "1750/20, rest 20") + ", 1750/20")},
      {Cue::kMonitorOff, Heard("T72", Times(3, "1750/20, rest 20") + ", " +
                                          Times(2, "1400/20, rest 20") + ", 1400/20")},
      {Cue::kTextTop, Heard("T73", Times(4, "rest 40, 650/40") + ", rest 40")},
      {Cue::kLineStart, Heard("T74", "rest 40, 900/60, 800/60, 600/60")},
      {Cue::kLastCellDeleted, Heard("T75", "1500/40, 1450/40, 1050/40, 1000/40")},
      {Cue::kPreviousCell,
       Heard("T76", "1700/30, rest 30, 850/30, rest 30, 1700/30, rest 30, 850/30")},
      {Cue::kEightDotChosen, Heard("T77", Times(8, "750/15, 2250/20, rest 20") + ", hold 30")},
      {Cue::kSideSwitched,
       Heard("T78",
             "1000/20, rest 20, 1100/20, rest 20, 1200/20, rest 20, 1300/20, rest 20, "
             "1400/20, rest 20, 1500/20, rest 20, 1600/20, rest 20, 1700/20, rest 20, "
             "1800/20, rest 20")},
      {Cue::kEnteredNameInUse,
       Heard("T79", Times(12, "800/15, 1067/15") + ", " + Times(12, "1199/15, 1600/15"))},
      {Cue::kEnteredNameRegistered,
       Heard("T80", Times(12, "1199/15, 1600/15") + ", " + Times(12, "800/15, 1067/15"))},
      {Cue::kDateTimeName, Heard("T81", kT57 + ", rest 100, " + Times(6, "1199/15, 1600/15"))},
      {Cue::kCommandLineName,
       Heard("T82", Times(6, "1000/15, 1334/15") + ", rest 100, " + Times(6, "1000/15, 1334/15") +
                        ", rest 100, " + Times(6, "1199/15, 1600/15") + ", " +
                        Times(6, "800/15, 1067/15"))},
      {Cue::kNameRefused, Heard("T83", "hold 80, 800/80")},
      {Cue::kMemoWritten, Heard("T84", "800/30, 1000/30, 1250/30, 1562/30, 1952/30, 2400/60")},
      {Cue::kJoinedLineLong, Heard("T85", "1900/60, 1980/60, 1900/60")},
      {Cue::kQuitQuestion, Heard("T86", "1406/120, 1000/120, 1406/120, 1000/200")},
      {Cue::kNotLineStart, Heard("T87", Times(2, "900/60, 1350/60"))},
      {Cue::kDictionaryLoaded, Heard("T88", "1750/200, 1400/300")},
      {Cue::kEnvironmentName, Heard("T89", kT58 + ", " + Times(6, "1199/15, 1600/15"))},
      {Cue::kNameEntryRow,
       Heard("T90", Times(2, Times(6, "800/15, 1067/15") + ", " + Times(6, "1199/15, 1600/15")))},
      {Cue::kCommandList,
       Heard("T91", "450/50, 900/50, 1800/50, 900/50, 450/50, 900/50, 1800/50, 3600/50")},
      {Cue::kDoubleByteBackspace, Heard("T92", "2100/50")},
  };
  // All rows play on one run, so a cue that left state behind could show up as a failure in a
  // later row.
  for (const auto& c : kCases) {
    // The enumerator's value is the number in its T name, so the trace leads straight to the row.
    SCOPED_TRACE(static_cast<int>(c.cue));
    EXPECT_EQ(Play(c.cue), c.steps);
  }
}

// T29 plays its own four notes and then the whole of T83 once for each step of the capital state:
// none for 0, one for 1, two for 2. A nested T83 brings its own end reset but no drain; the single
// drain comes after T29's own reset.
TEST_F(ToneCueTest, CapitalsCueAddsOneLowNotePerCapitalState) {
  // Has no "end, drain" tail, unlike the strings from Heard, since the nested cues must fit in
  // between.
  const std::string kNotes = "T29, 2500/30, 3000/30, rest 50, 2124/30, 2549/30";
  // T83's leading hold lets the 2549 Hz note sound on; between two T83s the
  // end reset leaves 80 ms of silence.
  const std::string kT83 = "T83, hold 80, 800/80, end";
  const struct {
    int capital_state;
    std::string steps;
  } kCases[] = {
      {0, kNotes + ", end, drain"},
      {1, kNotes + ", " + kT83 + ", end, drain"},
      {2, kNotes + ", " + kT83 + ", " + kT83 + ", end, drain"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.capital_state);
    // The rows hold plain numbers because the value doubles as the count of T83 copies expected.
    run.teno.settings.CapitalState = static_cast<CapitalState>(c.capital_state);
    EXPECT_EQ(Play(Cue::kCapitals), c.steps);
  }
}

// The second note falls by 16 Hz per column from the first note's 1600: column 10 gives 1600 - 160
// = 1440, column 66 gives 1600 - 1056 = 544. The rows 66 and 67 pin the edge where the long-line
// note, 875 Hz after a short rest, joins in.
TEST_F(ToneCueTest, BackspaceCueFallsWithTheColumn) {
  const struct {
    int column;
    std::string steps;
  } kCases[] = {
      {10, Heard("T08", "1600/70, 1440/70")},
      {66, Heard("T08", "1600/70, 544/70")},
      {67, Heard("T08", "1600/70, 528/70, rest 30, 875/50")},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.column);
    run.teno.ColumnCount = c.column;
    EXPECT_EQ(Play(Cue::kBackspace), c.steps);
  }
}

// Two independent additions follow the three fixed notes: 2200 Hz for a full-width setting (1 or
// 2), then 875 Hz for a long line. The last row has both and so fixes their order. The long line
// starts at column 65 here, two columns earlier than in the backspace cue, so the two limits must
// not be merged.
TEST_F(ToneCueTest, BlankCellCueTellsFullWidthAndALongLine) {
  const std::string kNotes = "1750/30, rest 30, 1750/30, rest 30, 1750/30";
  const struct {
    int width_kana;
    int column;
    std::string steps;
  } kCases[] = {
      {0, 64, Heard("T10", kNotes)},
      {2, 10, Heard("T10", kNotes + ", rest 30, 2200/50")},
      {0, 65, Heard("T10", kNotes + ", rest 30, 875/50")},
      {1, 65, Heard("T10", kNotes + ", rest 30, 2200/50, rest 30, 875/50")},
  };
  for (const auto& c : kCases) {
    // Qualified from the global namespace, since testing alone would be looked up in
    // teno::testing.
    SCOPED_TRACE(::testing::Message() << "WidthKana " << c.width_kana << " column " << c.column);
    // Both inputs are assigned in each row, so nothing from the row before can leak into the
    // result.
    run.teno.settings.WidthKana = static_cast<WidthKana>(c.width_kana);
    run.teno.ColumnCount = c.column;
    EXPECT_EQ(Play(Cue::kSpace), c.steps);
  }
}

// The expected string grows in parts. The letter set, cell code or keypad picks the pitch; a
// full-width setting repeats the note after a 50 ms rest; a long line, a katakana letter or a
// nearly full text then adds its own notes. With the monitor on, the basic note drops out for
// letters but stays for a full stop.
TEST_F(ToneCueTest, CharacterCueFollowsTheSettings) {
  const struct {
    const char* name;
    // A function rather than fixed columns, because the rows touch different fields; the empty one
    // in the first row shows the cue at the start values.
    std::function<void(Teno&)> setup;
    std::string steps;
  } kCases[] = {
      {"kana", [](Teno&) {}, Heard("T30", "2300/25")},
      {"foreign set 1", [](Teno& t) { t.settings.LetterSet = LetterSet::kForeignOne; },
       Heard("T30", "2100/25")},
      {"foreign set 2, full width",
       [](Teno& t) {
         t.settings.LetterSet = LetterSet::kForeignTwo;
         t.settings.WidthKana = WidthKana::kFullHiragana;
       },
       Heard("T30", "1950/25, rest 50, 1950/25")},
      {"NABCC",
       [](Teno& t) {
         // The cell code and the active flag are set together, and the pitch drops from 2300 to
         // 1400.
         t.settings.CellCode = CellCode::kNabcc;
         t.settings.NabccActive = 1;
       },
       Heard("T30", "1400/25")},
      {"plain keypad, full width set",
       [](Teno& t) {
         // The note sounds once although the width is full: the plain keypad takes precedence over
         // the doubling seen in the foreign set 2 row.
         t.settings.TenKeyMode = 1;
         t.settings.WidthKana = WidthKana::kFullHiragana;
       },
       Heard("T30", "1800/25")},
      {"long line glides to half the pitch", [](Teno& t) { t.ColumnCount = 70; },
       Heard("T30", "2300/25, 1150/40")},
      {"full-width katakana letter",
       [](Teno& t) {
         // T66 is played as a nested cue, hence its own mark among the notes and the two "end"
         // steps before the one drain.
         t.settings.WidthKana = WidthKana::kFullKatakana;
         t.OutputChunk.Assign("ア");
       },
       "T30, 2300/25, rest 50, 2300/25, T66, rest 20, " + Times(4, "500/4, 550/4") +
           ", end, end, drain"},
      {"the last full-width katakana letter",
       [](Teno& t) {
         // ン is 83 93 in Shift-JIS and ヴ in the next row is 83 94, so the two rows hold the upper
         // edge of the katakana range from both sides.
         t.settings.WidthKana = WidthKana::kFullKatakana;
         t.OutputChunk.Assign("ン");
       },
       "T30, 2300/25, rest 50, 2300/25, T66, rest 20, " + Times(4, "500/4, 550/4") +
           ", end, end, drain"},
      {"full-width katakana past the letters",
       [](Teno& t) {
         t.settings.WidthKana = WidthKana::kFullKatakana;
         t.OutputChunk.Assign("ヴ");
       },
       Heard("T30", "2300/25, rest 50, 2300/25")},
      {"monitor on, a letter",
       [](Teno& t) {
         // No note at all is expected here, yet the mark, the end reset and the drain remain.
         t.settings.CharacterMonitor = 1;
         t.ColumnCount = 10;
         t.OutputChunk.Assign("A");
       },
       "T30, end, drain"},
      {"monitor on, a full stop",
       [](Teno& t) {
         t.settings.CharacterMonitor = 1;
         t.ColumnCount = 10;
         t.OutputChunk.Assign(".");
       },
       Heard("T30", "2300/25")},
      {"monitor on, the half-width full stop",
       [](Teno& t) {
         // The half-width full stop is the single byte A1 in Shift-JIS, so the exception for
         // punctuation has to reach beyond ASCII.
         t.settings.CharacterMonitor = 1;
         t.OutputChunk.Assign("\xA1");
       },
       Heard("T30", "2300/25")},
      {"monitor on, a letter at the end of a long line",
       [](Teno& t) {
         // With the basic note left out there is nothing to glide from, so the long line is told
         // by 900/40 in place of the 1150/40 heard with the monitor off.
         t.settings.CharacterMonitor = 1;
         t.ColumnCount = 70;
         t.OutputChunk.Assign("A");
       },
       Heard("T30", "900/40")},
      {"text nearly full", [](Teno& t) { t.text.Assign(std::string(4960, 'a')); },
       Heard("T30", "2300/25, rest 30, 800/30, 1008/30, 1183/30")},
      {"text at the warning limit", [](Teno& t) { t.text.Assign(std::string(4950, 'a')); },
       Heard("T30", "2300/25")},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The setups change only what their row is about and undo nothing. On the fixture's shared run
    // the settings would pile up, for instance the monitor staying on for the rows about a full
    // text.
    TenoRun fresh;
    c.setup(fresh.teno);
    fresh.Call([&] { PlayCue(fresh.teno, Cue::kCharacter); });
    EXPECT_EQ(Steps(fresh.platform.beeper.Events()), c.steps);
  }
}

// Playing the character cue has a side effect on the cell state, not just on the beeper. The
// values 28 and 99 are reset to 0, while 3456, the number mode, must survive so that it still
// holds for the next character.
TEST_F(ToneCueTest, CharacterCueClearsASpentPrefixButKeepsNumberMode) {
  const struct {
    int before;
    int after;
  } kCases[] = {{28, 0}, {99, 0}, {3456, 3456}, {0, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.before);
    // Set anew for each row, because the cue itself changes this field and the run is shared.
    run.teno.cell.PendingPrefix = c.before;
    Play(Cue::kCharacter);
    EXPECT_EQ(run.teno.cell.PendingPrefix, c.after);
  }
}

// The limit is exclusive: 4980 bytes ask for nothing and 4981 do. The length 4960 already sounds
// the warning notes of the test above, so the user hears the warning before a save is requested.
TEST_F(ToneCueTest, CharacterCueAsksForASaveOnlyPast4980Bytes) {
  const struct {
    size_t length;
    int request;
  } kCases[] = {{4960, 0}, {4980, 0}, {4981, 1}, {4999, 1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.length);
    // Without the reset, the last row could pass on the request left by the row before it.
    run.teno.AutoSaveRequest = 0;
    run.teno.text.Assign(std::string(c.length, 'a'));
    Play(Cue::kCharacter);
    EXPECT_EQ(run.teno.AutoSaveRequest, c.request);
  }
}

// Each cue alone, with the settings at their start values: how long it lasts.
TEST_F(ToneCueTest, EveryCueLastsAsLongAsItsNotes) {
  // Rests and holds count as well as notes: T31 is hold 500 plus 2100/50, so 550. The end reset
  // adds nothing, as T12 with its single 100 ms note shows. Entry id - 1 belongs to cue id; with
  // too few values the array would be filled up with zeros and still compile.
  constexpr int kTotalMs[kCueCount] = {
      380, 20,  160, 600, 130, 400, 80,  140, 360, 150,  // T01-T10
      320, 100, 360, 360, 300, 300, 300, 180, 480, 200,  // T11-T20
      420, 300, 320, 150, 150, 150, 150, 60,  170, 25,   // T21-T30
      550, 60,  120, 200, 280, 480, 480, 400, 160, 200,  // T31-T40
      400, 420, 280, 45,  125, 205, 220, 280, 340, 400,  // T41-T50
      105, 150, 380, 510, 660, 420, 460, 740, 320, 360,  // T51-T60
      360, 180, 160, 320, 270, 52,  200, 120, 280, 280,  // T61-T70
      220, 220, 360, 220, 160, 210, 470, 360, 720, 720,  // T71-T80
      740, 920, 160, 210, 180, 560, 240, 500, 920, 720,  // T81-T90
      400, 50,                                           // T91-T92
  };
  int longest = 0;
  for (int id = 1; id <= kCueCount; ++id) {
    SCOPED_TRACE(id);
    run.platform.beeper.Clear();
    run.Call([&] { PlayCue(run.teno, static_cast<teno::Cue>(id)); });
    const int64_t total = testing::TotalMs(run.platform.beeper.Events());
    EXPECT_EQ(total, kTotalMs[id - 1]);
    longest = std::max<int>(longest, static_cast<int>(total));
  }
  // Reached by T82 and T89. For T82 that is four groups of 6 × 30 ms and two rests of 100 ms: 720
  // + 200. A longer new cue fails here even when its own table entry is right.
  EXPECT_EQ(longest, 920);
}

// Checks the raw events rather than the text from Steps, and so shows what "end" stands for: a
// start at 2000 Hz followed at once by a stop, which returns the beeper to a known pitch and
// leaves it silent.
TEST_F(ToneCueTest, EveryCueEndsSilentAndDrainedOnce) {
  using Kind = testing::BeepEvent::Kind;
  for (int id = 1; id <= kCueCount; ++id) {
    SCOPED_TRACE(id);
    run.platform.beeper.Clear();
    run.Call([&] { PlayCue(run.teno, static_cast<teno::Cue>(id)); });
    const auto& events = run.platform.beeper.Events();
    // Mark, start, stop and drain are the least a cue can leave. The check is fatal because the
    // lines below read the first event and index back from the end, which would run outside a
    // shorter list.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events.front().kind, Kind::kMark);
    EXPECT_EQ(events.front().value, id);
    const size_t n = events.size();
    EXPECT_EQ(events[n - 3].kind, Kind::kStart);
    EXPECT_EQ(events[n - 3].value, 2000);
    EXPECT_EQ(events[n - 2].kind, Kind::kStop);
    EXPECT_EQ(events[n - 1].kind, Kind::kDrain);
    // The position check above finds the final drain; the count also rules out an earlier one,
    // which would make the cue wait in the middle.
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const testing::BeepEvent& e) { return e.kind == Kind::kDrain; }),
              1);
  }
}

// The pitch rises by about 1.65 percent per byte value, from 200 Hz at 0x20 to 7690 Hz at 0xFF:
// 0x82 is 98 steps up and sounds at 994 Hz. The last row has a control byte, 0x0A, which stays at
// the bottom pitch instead of going below it.
TEST_F(ToneCueTest, MonitorPlaysOneNotePerByte) {
  const struct {
    unsigned char byte;
    int hz;
  } kReference[] = {{0x20, 200},  {0x21, 203},  {0x30, 259},  {0x41, 343},  {0x61, 579},
                    {0x7E, 931},  {0x82, 994},  {0x83, 1010}, {0xA1, 1651}, {0xB1, 2145},
                    {0xDD, 4408}, {0xFF, 7690}, {0x0A, 200}};
  for (const auto& c : kReference) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    // Append adds to what the chunk already holds, so a new run for each row keeps it at one byte.
    TenoRun fresh;
    // Where char is signed, bytes from 0x80 up turn negative here. The rows for 0x82 to 0xFF thus
    // also check that the monitor reads them as unsigned; otherwise they would not land at the
    // high end of the scale.
    fresh.teno.OutputChunk.Append(static_cast<char>(c.byte));
    fresh.Call([&] { CharacterMonitorTones(fresh.teno); });
    // No T number leads the string: the monitor is called directly and not through PlayCue, but it
    // finishes with the same reset and drain.
    EXPECT_EQ(Steps(fresh.platform.beeper.Events()), std::to_string(c.hz) + "/30, end, drain");
  }
}

// The monitor works on bytes, not characters, so あ gives two notes. They run straight into each
// other, with one end reset after the pair; a reset between them would break the character into
// two sounds.
TEST_F(ToneCueTest, MonitorPlaysBothBytesOfAFullWidthCharacterWithoutAStop) {
  run.teno.OutputChunk.Assign("\x82\xA0");  // あ
  run.Call([&] { CharacterMonitorTones(run.teno); });
  EXPECT_EQ(Steps(run.platform.beeper.Events()), "994/30, 1624/30, end, drain");
}

// The first call takes the key out of the queue. The second finds it empty and must come back with
// kNone instead of waiting for a key or repeating the 5.
TEST_F(ToneCueTest, PollKeyConsumesThePendingKey) {
  run.platform.keyboard.Push("5");
  int first = 0;
  int second = 0;
  // Both polls sit in one Call, so nothing else runs between them that could take or add a key.
  run.Call([&] {
    first = PollKey(run.teno);
    second = PollKey(run.teno);
  });
  EXPECT_EQ(first, '5');
  EXPECT_EQ(second, key::kNone);
}

}  // namespace
}  // namespace teno
