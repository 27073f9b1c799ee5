// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/key_loop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/save.h"
#include "harness/fake_platform.h"
#include "shell/script_support.h"

namespace teno::testing {
namespace {

// Types key scripts into a fresh session and checks what the key loop makes of them: the cues
// heard, the text, the cell in progress, the settings and the status rows. Most tests go through
// Run, which starts the program and feeds it the keys until they run out, while Continue and a
// direct RunKeyLoop call carry on a session already started. A key's meaning depends on the code
// in use and on an open prefix or menu, so many tables repeat a key under several start words. The
// last tests send a termination request and follow the text to the place where it can still be
// saved.
struct Script {
  const char* name;
  std::vector<std::string> words;
  const char* keys;
  const char* cues;  // after the start-up's
};

// The caller passes the run in, so it can look at the session again afterwards.
void ExpectCues(const Script& script, TenoRun& run) {
  SCOPED_TRACE(script.name);
  run.Run(script.words, script.keys);
  EXPECT_EQ(CuesAfterStartup(run), script.cues);
}

// The same-shape mode is no cell code of its own: it is code 0 with SameShapeLayout set to 1. The
// first and last modes therefore differ only in that flag, and both fields have to be checked.
TEST(KeyLoop, TheModeSwitchGoesRoundFourModes) {
  struct Case {
    const char* keys;
    const char* cues;
    const char* label;
    int cell_code, same_shape;
  } cases[] = {
      {"/", "T53", "ポケベル的番号式", 1, 0},
      {"//", "T53 T54", "ＮＡＢＣＣ書形式", 2, 0},
      {"///", "T53 T54 T55", "点字書側同形態式", 0, 1},
      {"////", "T53 T54 T55 T52", "点字書側点番号式", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TenoRun run;
    run.Run({}, c.keys);
    EXPECT_EQ(CuesAfterStartup(run), c.cues);
    EXPECT_EQ(run.teno.settings.CellCode, static_cast<CellCode>(c.cell_code));
    EXPECT_EQ(run.teno.settings.SameShapeLayout, c.same_shape);
    // NabccActive has to follow the cell code, on for code 2 and off again in the next mode.
    EXPECT_EQ(run.teno.settings.NabccActive, c.cell_code == 2 ? 1 : 0);
    EXPECT_NE(run.platform.screen.RowBytes(25).find(c.label), std::string::npos);
  }
}

// Dots 1 and 2 were entered as dot numbers and would mean something else in the pager code, so the
// cell is emptied.
TEST(KeyLoop, TheModeSwitchDropsTheCellInProgress) {
  TenoRun run;
  run.Run({}, "12/");
  EXPECT_TRUE(run.teno.cell.keys.empty());
  EXPECT_EQ(run.teno.settings.CellCode, CellCode::kPager);
  ;
}

// The third press comes back to kana, the set the session began with.
TEST(KeyLoop, TheLetterSetKeyGoesRoundThreeSets) {
  TenoRun run;
  run.Run({}, "***");
  EXPECT_EQ(CuesAfterStartup(run), "T20 T21 T22");
  EXPECT_EQ(run.teno.settings.LetterSet, LetterSet::kKana);
  ;
}

// With these two codes the same key is the cancel key: T05 is heard and the letter set does not
// move.
TEST(KeyLoop, TheLetterSetKeyCancelsInThePagerAndNabccCodes) {
  for (const char* word : {"/m2", "/m3"}) {
    SCOPED_TRACE(word);
    TenoRun run;
    run.Run({word}, "*");
    EXPECT_EQ(CuesAfterStartup(run), "T05");
    EXPECT_EQ(run.teno.settings.LetterSet, LetterSet::kKana);
    ;
  }
}

// Starting from /z2, the first switch goes to half width and the second to hiragana, so katakana
// does not come back by this key.
TEST(KeyLoop, WidthSwitchFromKatakanaGoesToHalfWidthThenHiragana) {
  TenoRun run;
  run.Run({"/z2"}, ".0.0");
  EXPECT_EQ(CuesAfterStartup(run), "T24 T61 T24 T60");
  EXPECT_EQ(run.teno.settings.WidthKana, WidthKana::kFullHiragana);
  ;
}

// The ten-key mode lies on top of the chosen code and side. Switching it off must bring back the
// label that stood there before, including the embossed side set with ".,".
TEST(KeyLoop, TheTenKeySwitchWorksInEveryMode) {
  struct Case {
    std::vector<std::string> words;
    const char* setup;  // keys that choose the side
    const char* label;
  } cases[] = {
      {{}, "", "点字書側点番号式"},        {{"/z1"}, "", "点字書側点番号式"},
      {{"/m4"}, "", "点字書側同形態式"},   {{"/m4"}, ".,", "点字凸側同形態式"},
      {{"/m2"}, "", "ポケベル的番号式"},   {{"/m3"}, "", "ＮＡＢＣＣ書形式"},
      {{"/m3"}, ".,", "ＮＡＢＣＣ凸形式"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " " + c.setup);
    TenoRun run;
    run.Run(c.words, std::string(c.setup) + ",");
    EXPECT_EQ(run.teno.settings.TenKeyMode, 1);
    EXPECT_NE(run.platform.screen.RowBytes(25).find("テンキーボード式"), std::string::npos);
    // A second session, because Run goes through the start-up each time.
    TenoRun back;
    back.Run(c.words, std::string(c.setup) + ",,");
    const std::string log = CuesAfterStartup(back);
    // The last two cues, 7 characters with the space; a case that changes the side first has more
    // before them.
    EXPECT_EQ(log.substr(log.size() - 7), "T14 T13");
    EXPECT_EQ(back.teno.settings.TenKeyMode, 0);
    EXPECT_NE(back.platform.screen.RowBytes(25).find(c.label), std::string::npos);
  }
}

// Four dots are the longest prefix, and the fifth starts again at one. The notice begins at column
// 45 of row 24, hence the 44 spaces.
TEST(KeyLoop, PrefixCountsRunInACircle) {
  TenoRun run;
  run.Run({}, ".....");
  EXPECT_EQ(CuesAfterStartup(run), "T24 T25 T26 T27 T24");
  EXPECT_EQ(run.teno.cell.DotPrefixCount, 1);
  EXPECT_EQ(run.platform.screen.RowBytes(24), std::string(44, ' ') + "ファンクションＥＴＣ");
}

// A refused key uses up the dots before it. After "....5" RETURN is a line end, not the "....(CR)"
// that quits, and another dot counts as the first. In a prefix or menu ESC is refused like other
// unknown keys and does not end the program.
TEST(KeyLoop, AKeyThePrefixDoesNotKnowKeepsTheWait) {
  const Script scripts[] = {
      {"refused", {}, "....5", "T24 T25 T26 T27 T03"},
      {"then RETURN is a plain line end", {}, "....5\r", "T24 T25 T26 T27 T03 T12"},
      {"then . starts at one", {}, "....5.", "T24 T25 T26 T27 T03 T24"},
      {"a key that is no command", {}, ".!", "T24 T03"},
      {"ESC is refused in the wait", {}, ".\x1b", "T24 T03"},
      {"ESC is refused in the delete menu", {}, "9\x1b", "T32 T03"},
      {"ESC is refused in the date menu", {}, "-\x1b", "T44 T03"},
      {"the date menu comes round", {}, "----", "T44 T45 T46 T44"},
  };
  for (const Script& script : scripts) {
    TenoRun run;
    ExpectCues(script, run);
  }
  TenoRun run;
  run.Run({}, "....5\r");
  // The cue T12 alone would not show what was written; the text holds just the line end.
  EXPECT_EQ(run.teno.text.view(), "\n");
}

// Dots 1 and 2 are still in the cell, but a cell in progress is no wait in this sense, so ESC ends
// the program with exit code 1.
TEST(KeyLoop, EscapeOutsideAWaitEndsTheProgram) {
  TenoRun run;
  const RunResult result = run.Run({}, "12\x1b");
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_code, 1);
}

// After one 9 the 1 is a menu choice that removes the last key. After a second 9 it is no longer
// one and falls through to the cell as dot 1.
TEST(KeyLoop, NineOneDeletesTheLastKeyOnlyAtTheFirstMenuItem) {
  struct Case {
    const char* keys;
    const char* text;
  } cases[] = {
      {"2991\r", "ｲ"},   // "9 9 1" adds dot 1
      {"1912\r", "ｯ"},   // "9 1" removes the 1
      {"12914\r", "ｳ"},  // the 2 goes, 1 and 4 stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TenoRun run;
    run.Run({}, c.keys);
    EXPECT_EQ(run.teno.text.view(), c.text);
  }
}

// The pager and NABCC codes need ".9" to open the menu, but once it is open a bare 9 moves it on.
// A refused key closes it, so the next 9 is heard as T32, the first item again.
TEST(KeyLoop, TheDeleteMenuAnswersTheKeysOfEachLayout) {
  const Script scripts[] = {
      {"dots: the menu key again", {}, "99", "T32 T33"},
      {"dots: cancel", {}, "98", "T32 T05"},
      {"dots: another key is refused", {}, "95", "T32 T03"},
      {"same shape: the menu key again", {"/m4"}, "99", "T32 T33"},
      {"same shape: cancel", {"/m4"}, "98", "T32 T05"},
      {"same shape: another key is refused", {"/m4"}, "95", "T32 T03"},
      {"same shape: refused, then the menu starts over", {"/m4"}, "9959", "T32 T33 T03 T32"},
      {"pager: the menu key again", {"/m2"}, ".999", "T24 T32 T33 T34"},
      {"pager: cancel", {"/m2"}, ".98", "T24 T32 T05"},
      {"pager: the line join, here on an empty text", {"/m2"}, ".97", "T24 T32 T73 T73"},
      {"pager: the line join past item 1 is refused", {"/m2"}, ".997", "T24 T32 T33 T03"},
      {"pager: refused, then the menu starts over", {"/m2"}, ".9959", "T24 T32 T33 T03 T32"},
      {"nabcc: the menu key again", {"/m3"}, ".99", "T24 T32 T33"},
  };
  for (const Script& script : scripts) {
    TenoRun run;
    ExpectCues(script, run);
  }
}

// The cell is finished without a RETURN: the seventh key completes it and is itself dropped. Had
// the 6 counted, 1 and 6 would have given ｶ.
TEST(KeyLoop, SevenDotKeysCompleteTheCell) {
  TenoRun run;
  run.Run({}, "1111116");
  EXPECT_EQ(run.teno.text.view(), "ｱ");  // only the first six keys count
  EXPECT_TRUE(run.teno.cell.keys.empty());
}

// The refused key takes the cell with it. The 1 is gone, so RETURN finds nothing to convert and
// writes a line end.
TEST(KeyLoop, NabccRefusesKeysWithoutADot) {
  for (const char* key : {"3", "6", "9", "-"}) {
    SCOPED_TRACE(key);
    TenoRun run;
    run.Run({"/m3"}, std::string("1") + key + "\r");
    EXPECT_EQ(CuesAfterStartup(run), "T02 T03 T12");
    EXPECT_EQ(run.teno.text.view(), "\n");  // the dropped cell left the blank cell
  }
}

// HELP and HOME are commands with dot numbers, but here they are stored in the cell as they come
// and give the same cue as any dot key.
TEST(KeyLoop, NabccTakesHelpAndHomeIntoTheCell) {
  TenoRun run;
  run.Run({"/m3"}, "1)\x1a");
  EXPECT_EQ(CuesAfterStartup(run), "T02 T02 T02");
  EXPECT_EQ(run.teno.cell.keys.view(), "1)\x1a");
}

// The first "," enters the mode and the last one leaves it; neither is written. The "." is typed
// as a space, and the keys that elsewhere switch modes or open menus go into the text as they are.
TEST(KeyLoop, TheTenKeyModeTypesCommandKeysAsCharacters) {
  TenoRun run;
  run.Run({}, ",+*-/=0123456789.9,");
  EXPECT_EQ(run.teno.text.view(), "+*-/=0123456789 9");
  EXPECT_EQ(run.teno.settings.TenKeyMode, 0);
  EXPECT_EQ(run.platform.screen.RowBytes(3), "+*-/=0123456789 9");
}

TEST(KeyLoop, TheTenKeyModeRefusesControlKeys) {
  for (int code : {9, 10, 11, 12, 30, 127}) {
    SCOPED_TRACE(code);
    TenoRun run;
    // The queue is filled before Run, which adds no keys of its own here.
    run.platform.keyboard.Push(",");
    run.platform.keyboard.PushKey(code);
    run.Run({}, "");
    EXPECT_EQ(CuesAfterStartup(run), "T14 T03");
    EXPECT_TRUE(run.teno.text.empty());
  }
}

// With dot numbers a refused key leaves the cell alone: 1 stays, 6 joins it and RETURN makes ｶ. In
// the NABCC code a refused 3, 6, 9 or "-" empties the cell instead.
TEST(KeyLoop, ANonDigitKeepsTheCellInProgress) {
  TenoRun run;
  run.Run({}, "1!6\r");
  EXPECT_EQ(CuesAfterStartup(run), "T02 T03 T02 T30");
  EXPECT_EQ(run.teno.text.view(), "ｶ");
}

// Tab, control keys, Ctrl and Alt combinations and unknown sequences all
// reach the loop as the TAB code.
TEST(KeyLoop, AnUnusableKeyIsRefusedInEveryModeAndWait) {
  // cell_left shows that the cell in progress outlives the refusal. It is "6" for the same shape,
  // because the physical 1 is stored there as dot 6.
  struct Case {
    const char* name;
    std::vector<std::string> words;
    const char* keys;
    const char* cues;
    const char* cell_left;
  } cases[] = {
      {"dot numbers", {}, "1\t", "T02 T03", "1"},
      {"same shape", {"/m4"}, "1\t", "T02 T03", "6"},
      {"pager numbers", {"/m2"}, "1\t", "T02 T03", "1"},
      {"NABCC", {"/m3"}, "1\t", "T02 T03", "1"},
      {"delete menu", {}, "9\t", "T32 T03", ""},
      {"date menu", {}, "-\t", "T44 T03", ""},
      {"dot prefix", {}, ".\t", "T24 T03", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TenoRun run;
    run.Run(c.words, c.keys);
    EXPECT_EQ(CuesAfterStartup(run), c.cues);
    EXPECT_EQ(run.teno.cell.keys.view(), c.cell_left);
  }
}

// The 8 ends the prefix instead of being looked up as a command behind two dots, and the count
// returns to 0.
TEST(KeyLoop, CancelDropsTheCellAndThePrefixes) {
  TenoRun run;
  run.Run({}, "..8");
  EXPECT_EQ(CuesAfterStartup(run), "T24 T25 T05");
  EXPECT_EQ(run.teno.cell.DotPrefixCount, 0);
  EXPECT_EQ(run.platform.screen.RowBytes(24), std::string(44, ' ') + "キャンセル");
}

// The "." keys are spent on the command they reach: the next blank cell is a
// line end (or the end of the name entry), never the save "..(CR)" would be.
TEST(KeyLoop, ASaveNameCommandLeavesNoSaveForTheNextBlankCell) {
  for (const char* command : {"..0", "..=", "..+", "..*", "../", "..-"}) {
    SCOPED_TRACE(command);
    TenoRun run;
    // "1\r\r" leaves the text "ｱ\n". If the two dots still counted after the command, the closing
    // RETURN would be "..(CR)" and write the file.
    run.Run({}, std::string("1\r\r") + command + "\r");
    EXPECT_FALSE(run.platform.system.ReadFile("tenomemo.txt"));
    // Only the start is compared, since the commands differ in what the closing RETURN does.
    EXPECT_EQ(run.teno.text.view().substr(0, 2), "ｱ\n");
    EXPECT_EQ(run.teno.cell.DotPrefixCount, 0);
    EXPECT_EQ(run.teno.name.NameEntryActive, 0);
  }
}

// State 1 ends with the cancel and becomes 0; state 2 stays until something else ends it.
TEST(KeyLoop, CancelEndsAOneLetterCapitalOnly) {
  for (int capital_state : {1, 2}) {
    SCOPED_TRACE(capital_state);
    TenoRun run;
    // Gets the start-up over first, so that the state set next is the one the 8 meets.
    run.Run({}, "");
    run.teno.settings.CapitalState = static_cast<CapitalState>(capital_state);
    run.Continue("8");
    EXPECT_EQ(run.teno.settings.CapitalState,
              static_cast<CapitalState>(capital_state == 1 ? 0 : 2));
  }
}

// ".(CR)" writes the period by itself. The 1 and 6 waiting in the cell are thrown away, not
// finished as ｶ first.
TEST(KeyLoop, PrefixThenReturnDropsTheKeysTypedBefore) {
  TenoRun run;
  run.Run({}, "16.\r");
  EXPECT_EQ(run.teno.text.view(), "｡");  // the period alone
}

// The standby only refills the cell with the last keys; it takes the second RETURN to write ｶ
// again.
TEST(KeyLoop, PreviousCellStandbyBringsTheLastCellBack) {
  TenoRun run;
  run.Run({}, "16\r.*\r");
  EXPECT_EQ(run.teno.text.view(), "ｶｶ");
}

// In the NABCC code the keys themselves come back, still waiting in the cell for RETURN.
TEST(KeyLoop, PreviousCellStandbyKeepsANabccCell) {
  TenoRun run;
  run.Run({"/m3"}, "12\r.*");
  EXPECT_EQ(run.teno.cell.keys.view(), "12");
  EXPECT_EQ(run.teno.MessageNumber, 62);
}

// Nothing was written yet, so there is no cell to bring back, and message 41 says so.
TEST(KeyLoop, PreviousCellStandbyWithNothingStoredIsRefused) {
  TenoRun run;
  run.Run({}, ".*");
  EXPECT_EQ(CuesAfterStartup(run), "T24 T03 T68");
  EXPECT_EQ(run.teno.MessageNumber, 41);
}

// In a kanji code a 0 separates the cells, so ".-" removes only the keys behind the last one:
// 12304 leaves 1230. When the code ends with its separator, the cell before it goes as well. In
// the pager code 0 is a digit like the others, so 3011 is cleared whole. Clearing the cell to
// nothing adds the cancel cue T05.
TEST(KeyLoop, LastCellClearStopsAtASeparatorOnlyWhereZeroIsOne) {
  const struct {
    const char* name;
    std::vector<std::string> words;
    const char* keys;
    const char* keys_left;
    const char* status;  // from column 45
    const char* cues_end;
    const char* text;
  } cases[] = {
      {"pager: a 0 digit is no separator",
       {"/m2"},
       "100.-",
       "",
       "終桝削除 1 0 0 桝クリア",
       "T02 T02 T02 T24 T75 T05",
       ""},
      {"pager: digits after a 0 go too",
       {"/m2"},
       "3011.-",
       "",
       "終桝削除 3 0 1 1 桝クリア",
       "T02 T02 T02 T02 T24 T75 T05",
       ""},
      {"pager: the next code starts afresh", {"/m2"}, "100.-11\r", "", "", "T02 T02 T30", "ｱ"},
      {"kanji code: the last cell goes", {}, ".912304.-", "1230", "終桝削除 4", "T02 T24 T75", ""},
      {"kanji code: up to the separator before it",
       {},
       ".91230.-",
       "",
       "終桝削除 1 2 3 0 桝クリア",
       "T02 T24 T75 T05",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TenoRun run;
    run.platform.system.WriteFile("teno.dic", "A漢\r\n");
    run.Run(c.words, c.keys);
    EXPECT_EQ(run.teno.cell.keys.view(), c.keys_left);
    // An empty status marks the case that types on after the clear, when the notice is no longer
    // what row 24 is checked for.
    if (*c.status) {
      EXPECT_EQ(run.platform.screen.RowBytes(24), std::string(44, ' ') + c.status);
    }
    EXPECT_TRUE(CuesAfterStartup(run).ends_with(c.cues_end)) << CuesAfterStartup(run);
    EXPECT_EQ(run.teno.text.view(), c.text);
  }
}

// T51 announces the repeat, and T30 is the cue ｶ had when it was first written. With nothing
// written yet the key is refused.
TEST(KeyLoop, RepeatWritesTheLastChunkAgain) {
  TenoRun run;
  run.Run({}, "16\r=");
  EXPECT_EQ(run.teno.text.view(), "ｶｶ");
  EXPECT_EQ(CuesAfterStartup(run), "T02 T02 T30 T51 T30");
  TenoRun nothing;
  nothing.Run({}, "=");
  EXPECT_EQ(CuesAfterStartup(nothing), "T03");
}

TEST(KeyLoop, TheSameShapeLayoutMapsThePhysicalKeys) {
  // Physical 8 is dot 1, physical 5 dot 2: ｲ. Physical 3 is the backspace.
  TenoRun run;
  run.Run({"/m4"}, "85\r3");
  EXPECT_TRUE(run.teno.text.empty());
  EXPECT_EQ(CuesAfterStartup(run), "T02 T02 T30 T08");
}

// The menu reads the physical key. A 1 after the 9 deletes the last key, although in a cell the
// same key would be dot 6. The last key is 7 on both sides, so what is left is the dot of the 8.
TEST(KeyLoop, SameShapeNineThenPhysicalOneDeletesTheLastKeyOnEitherSide) {
  struct Case {
    const char* keys;
    const char* text;
  } cases[] = {
      {"8791\r", "ｱ"},    // writing side: 8 is dot 1, 7 dot 4; dot 1 is left
      {".,8791\r", "･"},  // embossed side: 8 is dot 4, 7 dot 1; dot 4 is left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TenoRun run;
    run.Run({"/m4"}, c.keys);
    EXPECT_EQ(run.teno.text.view(), c.text);
  }
}

// The line is shown from column 1 of row 24, not from column 45 where notices begin. An empty text
// has no line to show and is refused.
TEST(KeyLoop, ShowsTheCurrentLine) {
  TenoRun run;
  run.Run({}, "16\r1\r...=");
  EXPECT_EQ(run.platform.screen.RowBytes(24), "ｶｱ");
  TenoRun empty;
  empty.Run({}, "...=");
  EXPECT_EQ(CuesAfterStartup(empty), "T24 T25 T26 T23 T03 T68");
}

// The request arrives as a key code, so the keys typed before it are handled first and ｶ is in the
// text when it is saved. The exit code is 1, as after ESC.
TEST(KeyLoop, ATerminationSavesTheTextAndEnds) {
  TenoRun run;
  run.platform.keyboard.Push("16\r");
  run.platform.keyboard.PushKey(key::kTerminate);
  const RunResult result = run.Run({}, "");
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(run.platform.system.ReadFile("tenomemo.txt"), "\xB6\r\n");
}

TEST(KeyLoop, ATerminationFallsBackToTheHomeDirectory) {
  TenoRun run;
  FakeSystem& system = run.platform.system;
  system.environment["HOME"] = system.directory;
  // Typed while the working directory still exists; the saving places are taken away only
  // afterwards.
  run.Run({}, "16\r");
  // Neither the chosen name nor the working directory can take the text.
  const std::string gone = system.PathOf("gone");
  // A process may stay in a directory that has been removed, but no file can be created there, so
  // saving under a relative name fails.
  ASSERT_EQ(mkdir(gone.c_str(), 0700), 0);
  ASSERT_EQ(chdir(gone.c_str()), 0);
  ASSERT_EQ(rmdir(gone.c_str()), 0);
  run.teno.save.SaveFileName.Assign("no/such/directory/memo.txt");
  run.teno.save.SaveNameState = 1;
  run.platform.keyboard.PushKey(key::kTerminate);
  // Calls the loop directly. Run would go through the start-up again.
  const RunResult result = run.Call([&] { RunKeyLoop(run.teno); });
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(system.ReadFile("tenomemo.txt"), "\xB6\r\n");
}

// "16\r" typed where nothing but TMPDIR may take the text (no home, a chosen
// name in a missing directory, a working directory that is gone), then a
// termination request.
RunResult TerminateWithNowhereButTmpdir(TenoRun& run, const std::string& temporary) {
  FakeSystem& system = run.platform.system;
  system.environment["TMPDIR"] = temporary;
  // The chosen name and TMPDIR are set before Run, so the session has them from its start.
  system.environment["TENOTXT"] = "no/such/directory/memo.txt";
  run.Run({}, "16\r");
  const std::string gone = system.PathOf("gone");
  // EXPECT is used because the ASSERT macros return without a value and do not compile in a
  // function that returns a result.
  EXPECT_EQ(mkdir(gone.c_str(), 0700), 0);
  EXPECT_EQ(chdir(gone.c_str()), 0);
  EXPECT_EQ(rmdir(gone.c_str()), 0);
  run.platform.keyboard.PushKey(key::kTerminate);
  return run.Call([&] { RunKeyLoop(run.teno); });
}

// The text goes to a file of its own in TMPDIR, made for it, and the line
// left for stderr says where.
TEST(KeyLoop, ATerminationFallsBackToAFileOfItsOwnInTheTemporaryDirectory) {
  TenoRun run;
  const std::string temporary = run.platform.system.PathOf("tmp");
  ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0);
  EXPECT_TRUE(TerminateWithNowhereButTmpdir(run, temporary).exited);
  std::vector<std::string> saved;
  for (const auto& entry : std::filesystem::directory_iterator(temporary)) {
    saved.push_back(entry.path().filename().string());
  }
  // The name is made up at run time, so the test lists the directory. Exactly one file must be
  // there before saved[0] is read.
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_TRUE(saved[0].starts_with("teno-") && saved[0].ends_with(".txt")) << saved[0];
  EXPECT_EQ(run.platform.system.ReadFile("tmp/" + saved[0]), "\xB6\r\n");
  EXPECT_EQ(run.platform.Note(), "teno: the text was saved in " + temporary + "/" + saved[0]);
}

// The order is the order in which the folders are tried. An empty variable counts like an unset
// one and adds no folder, while a folder that does not exist is still listed.
TEST(KeyLoop, TheLastResortFoldersAreTmpdirTmpAndHomeInTurn) {
  struct Row {
    const char* name;
    std::optional<std::string> temporary;
    std::optional<std::string> home;
    std::vector<std::string> folders;
  };
  const std::vector<Row> rows = {
      {"all three", "/var/tmp", "/home/me", {"/var/tmp", "/tmp", "/home/me"}},
      {"no TMPDIR", std::nullopt, "/home/me", {"/tmp", "/home/me"}},
      {"an empty TMPDIR and no HOME", "", std::nullopt, {"/tmp"}},
      {"a missing TMPDIR is tried, then the others", "/nonexistent", "", {"/nonexistent", "/tmp"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TenoRun run;
    // nullopt leaves the variable out of the environment, whereas "" sets it to nothing; the table
    // has rows for both.
    if (row.temporary) run.platform.system.environment["TMPDIR"] = *row.temporary;
    if (row.home) run.platform.system.environment["HOME"] = *row.home;
    EXPECT_EQ(LastResortFolders(run.teno), row.folders);
  }
}

// The home folder's standard name is taken by a folder: the text goes to a
// file of its own beside it.
TEST(KeyLoop, ATerminationFallsBackToAFileOfItsOwnInTheHomeFolder) {
  TenoRun run;
  FakeSystem& system = run.platform.system;
  const std::string home = system.PathOf("home");
  // A directory with the standard name stands where the file would go, so opening that name for
  // writing must fail.
  std::filesystem::create_directories(home + "/tenomemo.txt");
  system.environment["HOME"] = home;
  EXPECT_TRUE(TerminateWithNowhereButTmpdir(run, system.PathOf("no/temporary/directory")).exited);
  std::vector<std::string> saved;
  for (const auto& entry : std::filesystem::directory_iterator(home)) {
    // The blocking directory is an entry of the home folder too; only regular files count as saved
    // text.
    if (entry.is_regular_file()) saved.push_back(entry.path().filename().string());
  }
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_TRUE(saved[0].starts_with("teno-")) << saved[0];
  EXPECT_EQ(system.ReadFile("home/" + saved[0]), "\xB6\r\n");
}

TEST(KeyLoop, ATerminationThatSavesNowhereSaysTheTextIsLost) {
  TenoRun run;
  const std::string missing = run.platform.system.PathOf("no/temporary/directory");
  // The program still ends when no save succeeds, and the note is all the user has to learn of it.
  EXPECT_TRUE(TerminateWithNowhereButTmpdir(run, missing).exited);
  EXPECT_EQ(run.platform.Note(), "teno: the text could not be saved anywhere and is lost");
}

}  // namespace
}  // namespace teno::testing
