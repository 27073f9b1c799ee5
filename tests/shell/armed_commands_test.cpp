// SPDX-License-Identifier: LGPL-2.1-or-later
// An armed delete or date command belongs to the blank cell that follows the
// menu: once a character is written, or a key starts a cell, the RETURN that
// ends the line must end it and run nothing.

#include <gtest/gtest.h>

#include "feedback/screen_layout.h"
#include "files/phrase_files.h"
#include "harness/fake_platform.h"
#include "shell/editing_commands.h"
#include "shell/output.h"
#include "shell/script_support.h"

namespace teno::testing {
namespace {

void ExpectDisarmed(const TenoRun& run) {
  EXPECT_EQ(run.teno.cell.EditCommandCount, 0);
  EXPECT_EQ(run.teno.cell.DateTimeCount, 0);
}

TEST(ArmedCommands, AreEndedByWhatFollowsTheMenu) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    const char* keys;  // the last RETURN must end the line
    std::string text;
  } cases[] = {
      {"text clear, then two cells", {}, "99991\r16\r\r", "\xB1\xB6\n"},
      {"one-line delete, then a cell", {}, "991\r\r", "\xB1\n"},
      {"two-line delete, then a cell", {}, "9991\r\r", "\xB1\n"},
      {"same shape, the physical 1", {"/m4"}, "991\r\r", "\xB1\n"},
      {"pager numbers", {"/m2"}, ".9991\r\r", "\xDC\n"},  // code 1, ﾜ
      {"NABCC", {"/m3"}, ".991\r\r", ",\n"},              // key 1, dot 6
      {"a space instead of the cell", {}, "999910\r", " \n"},
      {"the repeat key instead of the cell", {}, "16\r99991=\r", "\xB6\xB6\n"},
      {"the plain keypad in between", {}, "99991,,\r", "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TenoRun run;
    run.Run(c.words, c.keys);
    EXPECT_EQ(run.teno.text.view(), c.text);
    const std::string cues = CuesAfterStartup(run);
    EXPECT_EQ(cues.substr(cues.size() - 3), "T12");
    ExpectDisarmed(run);
  }
}

// Written text ends them however it comes: the pipeline (cells, the repeat,
// the memo) and the phrases.
TEST(ArmedCommands, AreEndedByEveryWrittenText) {
  struct Case {
    const char* name;
    void (*write)(Teno&);
  } cases[] = {
      {"a decoded character",
       [](Teno& t) {
         t.OutputChunk.Assign("\xB1");
         RunOutputPipeline(t, PipelineStep::kCapitals);
       }},
      {"the memo",
       [](Teno& t) {
         t.memo.MemoText.Assign("\xB1\xB2");
         WriteMemoText(t);
       }},
      {"a phrase", [](Teno& t) { InsertPhrase(t, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TenoRun run;
    run.platform.system.WriteFile("teno.tbl", "\x82\xA0\x82\xA2\r\n");
    run.Call([&] {
      run.teno.PhraseTablePath = run.platform.system.PathOf("teno.tbl");
      run.platform.screen.MoveCursor(1, kFirstTextRow);
      run.teno.cell.EditCommandCount = 4;
      run.teno.cell.DateTimeCount = 3;
      c.write(run.teno);
    });
    EXPECT_FALSE(run.teno.text.empty());
    ExpectDisarmed(run);
  }
}

}  // namespace
}  // namespace teno::testing
