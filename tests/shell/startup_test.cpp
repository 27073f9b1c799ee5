// SPDX-License-Identifier: LGPL-2.1-or-later
#include "shell/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "feedback/critical_error.h"
#include "files/save_names.h"
#include "harness/fake_platform.h"
#include "shell/entry_settings.h"
#include "shell/script_support.h"

namespace teno::testing {
namespace {

// Runs the program's start with different argument words and checks what is left on the screen, in
// the settings and in the result. Run takes the words and a key script; when the keys are used up
// without an exit, the run stays open and its state can be inspected. The last argument alone may
// be the switch word, and IsSwitchWord decides whether a word counts as one or as a path. The
// closing tests call CriticalErrorHandler directly, with no start-up before it.
const std::string kTitle =
    " テンキーのみによる片手ライター(テノ)                               Linux 版 1.0";
// Expected on row 3 after too many arguments, and on some row after the command list, where
// scrolling decides its place.
const std::string kUsage = " USAGE: TENO [(セーブファイル名) (/{m2～m4}{g1･g2}{z1･Z2}{d6･d8})]";

// With no keys the hint on row 2 is still shown and HintLinePending is 1. Row 3 has to be blank
// again, because the first character goes there.
TEST(Startup, DrawsTheWritingScreenAndWaitsForTheFirstKey) {
  TenoRun run;
  const RunResult result = run.Run({}, "");
  EXPECT_FALSE(result.exited);
  const Pc98Screen& screen = run.platform.screen;
  EXPECT_EQ(screen.RowBytes(1), kTitle);
  EXPECT_EQ(screen.RowBytes(2),
            "    コマンド解説を見るには ..,    テノを終了するには ....(CR) か ESCキー");
  EXPECT_EQ(screen.RowBytes(3), "");  // the ready notice is erased again
  EXPECT_EQ(screen.RowBytes(24), "");
  EXPECT_EQ(screen.RowBytes(25), "  現在モード ＝    点字書側点番号式    半角    カタカナ");
  EXPECT_EQ(screen.Cell(1, 1).color, Color::kYellow);
  EXPECT_EQ(screen.Cell(5, 2).color, Color::kCyan);
  EXPECT_EQ(screen.CursorRow(), 3);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_FALSE(screen.FunctionKeyRowVisible());
  EXPECT_EQ(run.platform.beeper.CueLog(), "T01 T31");
  EXPECT_EQ(run.teno.HintLinePending, 1);
}

// One dot is enough, before the cell is closed or a character written. The flag drops to 0
// together with the row.
TEST(Startup, TheFirstKeyErasesTheHintLine) {
  TenoRun run;
  run.Run({}, "1");
  EXPECT_EQ(run.platform.screen.RowBytes(2), "");
  EXPECT_EQ(run.teno.HintLinePending, 0);
}

// Three words are refused before the start-up cues: the log holds T03 alone. keep_text is true so
// that the usage line remains readable after the exit.
TEST(Startup, MoreThanTwoArgumentsShowTheUsageAndEnd) {
  TenoRun run;
  const RunResult result = run.Run({"a.txt", "/m2", "b"}, "");
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_TRUE(result.keep_text);
  EXPECT_EQ(run.platform.screen.RowBytes(1), kTitle);
  EXPECT_EQ(run.platform.screen.RowBytes(3), kUsage);
  EXPECT_EQ(run.platform.beeper.CueLog(), "T03");
  EXPECT_EQ(run.teno.MessageNumber, 100);
}

// The question mark counts at any place in the word, as "a?" shows, and needs no switch sign. The
// run ends without reading a key, and the function key row is shown again.
TEST(Startup, AQuestionMarkShowsTheCommandListAndEnds) {
  for (const char* word : {"?", "/?", "-?", "a?"}) {
    SCOPED_TRACE(word);
    TenoRun run;
    const RunResult result = run.Run({word}, "");
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(result.keep_text);
    EXPECT_EQ(run.platform.beeper.CueLog(), "T91");
    EXPECT_TRUE(run.platform.screen.FunctionKeyRowVisible());
    // The list is longer than the screen: the usage line above it and its
    // last line stay in view.
    bool usage_shown = false;
    // Both flags gather over all rows, since the list scrolls and its lines have no fixed row to
    // check.
    bool last_line_shown = false;
    for (int row = 1; row <= Pc98Screen::kRows; ++row) {
      const std::string bytes = run.platform.screen.RowBytes(row);
      usage_shown |= bytes == kUsage;
      last_line_shown |= bytes.find("文字ＢＭ OFF") != std::string::npos;
    }
    EXPECT_TRUE(usage_shown);
    EXPECT_TRUE(last_line_shown);
  }
}

// With "/m2" in front of the name neither takes effect: the first word is a switch word and so no
// save name, and the last is no switch word. The default name and cell code 0 remain.
TEST(Startup, TheSwitchWordMustBeTheLastArgument) {
  struct Case {
    std::vector<std::string> words;
    const char* save_name;
    int cell_code;
  } cases[] = {
      {{"MEMO.TXT", "/m2"}, "MEMO.TXT", 1},
      {{"/m2", "MEMO.TXT"}, "TENOMEMO.TXT", 0},
      {{"-m2"}, "TENOMEMO.TXT", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.front());
    TenoRun run;
    run.Run(c.words, "");
    EXPECT_EQ(run.teno.save.SaveFileName.view(), c.save_name);
    EXPECT_EQ(run.teno.settings.CellCode, static_cast<CellCode>(c.cell_code));
  }
}

// A word beginning with "/" that holds a further "/" or a "." is a Linux
// path; "@" stands for the absolute working directory.
TEST(Startup, ALinuxPathIsASaveNameNotTheSwitchWord) {
  // The folder named m2 is there on purpose: a path through it begins like the switch "/m2", yet
  // cell code 0 must remain. In the last row the path comes second and the switch word first, so
  // neither is used.
  struct Case {
    std::vector<std::string> words;
    bool name_taken;  // as a save name, usable or not
    int cell_code;
  } cases[] = {
      {{"/m3z1"}, false, 2},
      {{"-m3"}, false, 2},
      {{"@/notes/memo.txt"}, true, 0},
      {{"@/m2/memo.txt"}, true, 0},
      {{"./m3"}, true, 0},
      {{"@/m2/memo.txt", "/m3"}, true, 2},
      {{"/m3", "@/m2/memo.txt"}, false, 0},
  };
  for (const Case& c : cases) {
    TenoRun run;
    std::vector<std::string> words;
    for (const std::string& word : c.words) {
      // The run has to exist before the words are built, because the directory put in place of "@"
      // belongs to its fake system.
      words.push_back(word[0] == '@' ? run.platform.system.directory + word.substr(1) : word);
    }
    SCOPED_TRACE(words.front());
    // The parent folders are made first, so that the paths with "@" lead into existing
    // directories.
    for (const char* folder : {"notes", "m2"})
      mkdir(run.platform.system.PathOf(folder).c_str(), 0755);
    run.Run(words, "");
    // A name counts as taken when it was chosen or when it was refused as a command-line name.
    // This keeps the test about how the word is classed, not about whether the file can be used.
    const bool name_taken =
        run.teno.save.SaveNameState == save_name_state::kChosen ||
        run.teno.save.DefaultNameReason == default_name_reason::kCommandLineRefused;
    EXPECT_EQ(name_taken, c.name_taken);
    // The exact name is compared for absolute paths; "./m3" is checked by its classification
    // alone.
    if (c.name_taken && words.front().starts_with(run.platform.system.directory)) {
      EXPECT_EQ(run.teno.save.SaveFileName.view(), words.front());
    }
    EXPECT_EQ(run.teno.settings.CellCode, static_cast<CellCode>(c.cell_code));
  }
}

// A leading "-" is enough, even with "/" or "." later in the word. A leading "/" counts as long as
// neither a second "/" nor a "." follows, so "/m2/" is a path while a lone "/" is still a switch
// word. An empty word is neither.
TEST(Startup, TheSwitchWordRule) {
  const struct {
    const char* word;
    bool switch_word;
  } rows[] = {
      {"/m3z1", true},
      {"-m3z1", true},
      {"/", true},
      {"-", true},
      {"-x/y.z", true},
      {"/memo.txt", false},
      {"/home/me/notes/memo.txt", false},
      {"/m2/", false},
      {"./m3", false},
      {"memo.txt", false},
      {"", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.word);
    EXPECT_EQ(IsSwitchWord(row.word), row.switch_word);
  }
}

// Switches are taken one by one from left to right. In "/x9z2" the unknown x9 is passed over and
// z2 still applies, and a "z" without its digit changes nothing.
TEST(Startup, SwitchesAreReadInEitherCaseAndInTheOrderWritten) {
  struct Case {
    const char* word;
    // An input mode is spread over several fields: m3 sets cell code 2 together with nabcc, while
    // m4 leaves the cell code at 0 and differs by same_shape. After "/m3m2" nabcc must be 0 again,
    // or parts of two modes would be mixed.
    int cell_code, nabcc, same_shape, letter_set, width_kana;
    // Depends on the fields together: with letter set 0 the last word is 英大文字 under m3 but カタカナ
    // under m4.
    const char* mode_line;
  } cases[] = {
      {"/Z1g2", 0, 0, 0, 2, 1, "  現在モード ＝    点字書側点番号式    全角    英小文字"},
      {"/m3z1", 2, 1, 0, 0, 1, "  現在モード ＝    ＮＡＢＣＣ書形式    全角    英大文字"},
      {"/m4", 0, 0, 1, 0, 0, "  現在モード ＝    点字書側同形態式    半角    カタカナ"},
      {"/m2m3", 2, 1, 0, 0, 0, "  現在モード ＝    ＮＡＢＣＣ書形式    半角    英大文字"},
      {"/x9z2", 0, 0, 0, 0, 2, "  現在モード ＝    点字書側点番号式    全角    カタカナ"},
      {"/z", 0, 0, 0, 0, 0, "  現在モード ＝    点字書側点番号式    半角    カタカナ"},
      // Each mode switch names a whole input mode: the last one written wins.
      {"/m3m2", 1, 0, 0, 0, 0, "  現在モード ＝    ポケベル的番号式    半角    かな英数"},
      {"/m4m3", 2, 1, 0, 0, 0, "  現在モード ＝    ＮＡＢＣＣ書形式    半角    英大文字"},
      {"/m2m4", 0, 0, 1, 0, 0, "  現在モード ＝    点字書側同形態式    半角    カタカナ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    TenoRun run;
    run.Run({c.word}, "");
    const EntrySettings& s = run.teno.settings;
    EXPECT_EQ(s.CellCode, static_cast<CellCode>(c.cell_code));
    EXPECT_EQ(s.NabccActive, c.nabcc);
    EXPECT_EQ(s.SameShapeLayout, c.same_shape);
    EXPECT_EQ(s.LetterSet, static_cast<LetterSet>(c.letter_set));
    EXPECT_EQ(s.WidthKana, static_cast<WidthKana>(c.width_kana));
    EXPECT_EQ(run.platform.screen.RowBytes(25), c.mode_line);
  }
}

// The opposite of the usage exit: the exit code is also 1, but keep_text is false and all rows end
// up blank. T50 is the one cue after start-up.
TEST(Startup, EscapeShutsDownWithExitCodeOne) {
  TenoRun run;
  const RunResult result = run.Run({}, "\x1b");
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_FALSE(result.keep_text);
  EXPECT_EQ(CuesAfterStartup(run), "T50");
  EXPECT_TRUE(run.platform.screen.FunctionKeyRowVisible());
  for (int row = 1; row <= Pc98Screen::kRows; ++row)
    EXPECT_EQ(run.platform.screen.RowBytes(row), "");
}

// The code selects the text, and the mount point and a colon are added to it. Code 40 shows the
// fallback "general failure". CriticalErrorRaised is how the caller learns of the fault, since the
// handler returns normally.
TEST(Startup, ADeviceFaultShowsWhereAndSignalsTheCaller) {
  struct Case {
    int code;
    const char* line;
  } cases[] = {
      {10, "  write fault /media/usb:"},
      {2, "    ドライブの準備ができてませんよ /media/usb:"},  // not ready
      {40, "  general failure /media/usb:"},                  // no text of its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TenoRun run;
    run.Call([&] { CriticalErrorHandler(run.teno, c.code, "/media/usb"); });
    EXPECT_EQ(run.platform.screen.RowBytes(1), c.line);
    EXPECT_EQ(run.platform.screen.Cell(3, 1).color, Color::kRed);
    EXPECT_TRUE(run.teno.CriticalErrorRaised);
    EXPECT_EQ(run.platform.beeper.CueLog(), "T04");
    // The virtual clock shows that at least 700 ms pass before the handler returns.
    EXPECT_GE(run.platform.beeper.NowMs(), 700);
  }
}

// A mount point is named by whoever mounted it: its control bytes are left
// out, so the line stays on its row in its colour.
TEST(Startup, ADeviceFaultShowsTheMountPointWithoutItsControlBytes) {
  TenoRun run;
  // The two escape bytes and the line end are dropped, and the printable rest stays: "[2J",
  // "[5;1H" and "u" joined to "sb".
  run.Call([&] { CriticalErrorHandler(run.teno, 10, "/media/\x1b[2J\x1b[5;1Hu\nsb"); });
  EXPECT_EQ(run.platform.screen.RowBytes(1), "  write fault /media/[2J[5;1Husb:");
  EXPECT_EQ(run.platform.screen.RowBytes(2), "");
  // Row 5 is checked because the second sequence, if it were obeyed, would move the cursor there;
  // row 2 would catch the line end.
  EXPECT_EQ(run.platform.screen.RowBytes(5), "");
}

}  // namespace
}  // namespace teno::testing
