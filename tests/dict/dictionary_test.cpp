// SPDX-License-Identifier: LGPL-2.1-or-later
#include "dict/dictionary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "harness/fake_platform.h"
#include "shell/key_loop.h"
#include "shell/script_support.h"

namespace teno::testing {
namespace {

// Drives the dictionary commands through runs of the program on a fake platform: files are written
// first, keys are fed to Run, and the outcome is read from the program's state, the cue log and
// screen rows 24 and 25. `.9` switches the six-dot dictionary, `.8` asks for the kan-tenji one and
// `...7` swaps the two. Continue goes on from the state Run left, so what was loaded is still
// there; tests that loop over cases make a new TenoRun for each.
class DictionaryTest : public ::testing::Test {
 protected:
  void Write(std::string_view name, std::string_view bytes) {
    run.platform.system.WriteFile(name, bytes);
  }
  bool StatusShows(std::string_view text) const {
    return run.platform.screen.RowBytes(24).find(text) != std::string::npos;
  }
  // The load's progress ticks: 2000 Hz for 4 ms.
  int Ticks() const {
    const std::vector<BeepEvent>& events = run.platform.beeper.Events();
    int ticks = 0;
    // Written as i + 1 < size because size() - 1 would wrap round on an empty log. A tone counts
    // only when its 4 ms wait follows directly.
    for (size_t i = 0; i + 1 < events.size(); ++i) {
      ticks += events[i].kind == BeepEvent::Kind::kStart && events[i].value == 2000 &&
               events[i + 1].kind == BeepEvent::Kind::kWait && events[i + 1].value == 4;
    }
    return ticks;
  }

  TenoRun run;
};

// The empty line adds a space of its own, hence the two spaces after 漢. FindKanji relies on the
// space that ends an entry: it finds nothing in "A字".
TEST_F(DictionaryTest, LoadingDropsSpacesAndEndsEachLineWithOneSpace) {
  Write("teno.dic", "A B 漢\r\n\r\nC字\r\n");
  run.Run({}, ".9");
  EXPECT_EQ(run.teno.dict.DictText.view(), "AB漢  C字 ");
  EXPECT_EQ(CuesAfterStartup(run), "T24 T36 T64");
  EXPECT_EQ(run.teno.settings.DictOn, 1);
  EXPECT_EQ(run.teno.dict.DictKind, 6);
  EXPECT_TRUE(StatusShows("辞書ＯＮ"));
  EXPECT_NE(run.platform.screen.RowBytes(25).find("漢字入力可能"), std::string::npos);
  EXPECT_EQ(Ticks(), 1);  // the first character stored
}

TEST_F(DictionaryTest, AFileOfExactlyTheLimitLoadsWholeAndOneMoreIsCut) {
  // Spaces are not stored, so they do not count towards the limit.
  const std::string limit(kDictTextLimit, 'A');
  for (const bool one_more : {false, true}) {
    SCOPED_TRACE(one_more);
    TenoRun fresh;
    // The two outer spaces make the file longer than the limit in both cases; if they were
    // counted, the shorter one would be cut as well.
    fresh.platform.system.WriteFile("teno.dic", " " + limit + (one_more ? "B" : "") + " ");
    fresh.Run({}, ".9");
    EXPECT_EQ(fresh.teno.dict.DictText.view(), limit);
    // Reaching the limit is no failure: the text that fits is kept and the dictionary is switched
    // on, with two T03 cues and a message added.
    EXPECT_EQ(fresh.teno.settings.DictOn, 1);
    EXPECT_EQ(CuesAfterStartup(fresh), one_more ? "T24 T36 T64 T03 T03" : "T24 T36 T64");
    EXPECT_EQ(fresh.platform.screen.RowBytes(24).find("辞書読み込み限界") != std::string::npos,
              one_more);
  }
}

TEST_F(DictionaryTest, TheProgressTickSoundsEveryThousandCharacters) {
  // 2001 is the shortest text that gives a third tick; 2000 characters would give two.
  Write("teno.dic", std::string(2001, 'A'));
  run.Run({}, ".9");
  EXPECT_EQ(Ticks(), 3);  // at characters 1, 1001 and 2001
}

TEST_F(DictionaryTest, AMissingDictionaryLeavesItOff) {
  // A named pipe nobody writes to would hold the program at the open.
  for (const bool pipe : {false, true}) {
    SCOPED_TRACE(pipe ? "a named pipe" : "no file");
    TenoRun fresh;
    if (pipe) {
      ASSERT_EQ(::mkfifo(fresh.platform.system.PathOf("teno.dic").c_str(), 0600), 0);
    }
    fresh.Run({}, ".9");
    EXPECT_EQ(CuesAfterStartup(fresh), "T24 T04");
    EXPECT_EQ(fresh.teno.settings.DictOn, 0);
    EXPECT_EQ(fresh.teno.dict.DictLoaded, 0);
    EXPECT_NE(fresh.platform.screen.RowBytes(24).find("辞書ファイル TENO.DIC がありません。"),
              std::string::npos);
  }
}

TEST_F(DictionaryTest, SwitchingOnWritesFullWidthHiraganaAndOffOnlySwitches) {
  Write("teno.dic", "A漢\r\n");
  run.Run({"/z2"}, ".9");
  EXPECT_EQ(run.teno.settings.WidthKana, WidthKana::kFullHiragana);
  ;
  Write("teno.dic", "B字\r\n");  // not read again: the dictionary stays loaded
  // Drops the start-up and loading cues, so the log below holds only the two switches.
  run.platform.beeper.Clear();
  run.Continue(".9.9");
  // Off sounds T65 and on T64. The T36 heard when the file is loaded is missing, which shows that
  // switching on again reads nothing.
  EXPECT_EQ(run.platform.beeper.CueLog(), "T24 T65 T24 T64");
  EXPECT_EQ(run.teno.dict.DictText.view(), "A漢 ");
  EXPECT_EQ(run.teno.settings.DictOn, 1);
}

// The cues tell the two dictionaries apart: T77 answers the request and T37 stands where the
// six-dot load has T36.
TEST_F(DictionaryTest, EightAsksForTheKanTenjiDictionary) {
  Write("teno8.dic", "A漢\r\n");
  run.Run({}, ".8");
  EXPECT_EQ(CuesAfterStartup(run), "T24 T77 T37 T64");
  EXPECT_EQ(run.teno.dict.DictKind, 8);
  EXPECT_EQ(run.teno.dict.DictText.view(), "A漢 ");
}

TEST_F(DictionaryTest, EightWithoutItsFileNamesItAndReturnsToSixDot) {
  Write("teno.dic", "A漢\r\n");
  run.Run({}, ".8");
  EXPECT_TRUE(StatusShows("辞書ファイル TENO8.DIC がありません。"));
  EXPECT_EQ(run.teno.settings.DictOn, 0);
  // The failed request must not stick: the next `.9` goes for the six-dot file, not for TENO8.DIC
  // again.
  run.Continue(".9");
  EXPECT_EQ(run.teno.dict.DictKind, 6);
}

// With a dictionary loaded, `.8` sounds T05 and changes neither kind nor text, though teno8.dic is
// there; `...7` is the way to it.
TEST_F(DictionaryTest, EightOnceADictionaryIsLoadedIsTheCancel) {
  Write("teno.dic", "A漢\r\n");
  Write("teno8.dic", "B字\r\n");
  run.Run({}, ".9.8");
  EXPECT_EQ(CuesAfterStartup(run), "T24 T36 T64 T24 T05");
  EXPECT_EQ(run.teno.dict.DictKind, 6);
  EXPECT_EQ(run.teno.dict.DictText.view(), "A漢 ");
}

TEST_F(DictionaryTest, TheDictionaryFileIsFoundIgnoringCase) {
  Write("TENO.DIC", "A漢\r\n");
  run.Run({}, ".9");
  EXPECT_EQ(run.teno.dict.DictText.view(), "A漢 ");
}

// In the first case teno.dic exists but no `.9` has loaded it, so there is nothing to swap. In the
// second it is loaded and teno8.dic is missing. Either way DictSwap must be back at 0, or the
// refused swap would still be pending.
TEST_F(DictionaryTest, SwapRefusals) {
  struct Case {
    const char* name;
    const char* six_dot_file;
    const char* keys;
    const char* cues;
    const char* message;
  } cases[] = {
      {"nothing loaded", "A漢\r\n", "...7", "T24 T25 T26 T11 T03", "辞書が取り込まれていません。"},
      {"no other dictionary", "A漢\r\n", ".9...7", "T24 T36 T64 T24 T25 T26 T04",
       "交換用の辞書がありません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TenoRun fresh;
    fresh.platform.system.WriteFile("teno.dic", c.six_dot_file);
    fresh.Run({}, c.keys);
    EXPECT_EQ(CuesAfterStartup(fresh), c.cues);
    EXPECT_NE(fresh.platform.screen.RowBytes(24).find(c.message), std::string::npos);
    EXPECT_EQ(fresh.teno.dict.DictSwap, 0);
  }
}

// DictText holds one dictionary at a time: each swap replaces it whole, and kind and text have to
// change together.
TEST_F(DictionaryTest, SwapReplacesTheLoadedDictionaryBothWays) {
  Write("teno.dic", "A漢\r\n");
  Write("teno8.dic", "B字\r\n");
  run.Run({}, ".9...7");
  EXPECT_EQ(CuesAfterStartup(run), "T24 T36 T64 T24 T25 T26 T11 T37 T88");
  EXPECT_EQ(run.teno.dict.DictKind, 8);
  EXPECT_EQ(run.teno.dict.DictText.view(), "B字 ");
  EXPECT_TRUE(StatusShows("入力 ＯＫ"));
  run.Continue("...7");
  EXPECT_EQ(run.teno.dict.DictKind, 6);
  EXPECT_EQ(run.teno.dict.DictText.view(), "A漢 ");
}

// Both files are present, so DictKind shows which one the switch chose. With /m2 or /m3 the wish
// to have the dictionary on is kept in SavedDictOn while DictOn stays 0.
TEST_F(DictionaryTest, StartupSwitchesLoadTheDictionary) {
  struct Case {
    const char* word;
    int kind, on, saved_on;
  } cases[] = {
      {"/d6", 6, 1, 0},
      {"/d8", 8, 1, 0},
      // Kanji entry waits for the braille codes.
      {"/m2d6", 6, 0, 1},
      {"/m3d8", 8, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    TenoRun fresh;
    fresh.platform.system.WriteFile("teno.dic", "A漢\r\n");
    fresh.platform.system.WriteFile("teno8.dic", "B字\r\n");
    fresh.Run({c.word}, "");
    EXPECT_EQ(fresh.teno.dict.DictKind, c.kind);
    EXPECT_EQ(fresh.teno.settings.DictOn, c.on);
    EXPECT_EQ(fresh.teno.settings.SavedDictOn, c.saved_on);
  }
}

}  // namespace
}  // namespace teno::testing
