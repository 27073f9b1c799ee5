// SPDX-License-Identifier: LGPL-2.1-or-later
#include "dict/user_dictionary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "harness/fake_platform.h"
#include "harness/hex.h"
#include "shell/key_loop.h"
#include "shell/script_support.h"

namespace teno::testing {
namespace {

// The value of `line` when it matches `search_key`, or "-" when it does not.
std::string Judge(std::string_view line, std::string_view search_key, SearchKind kind) {
  // The dash stands for an empty optional, which keeps a refusal apart from a match whose value is
  // an empty string.
  const std::optional<std::string_view> value = MatchUserDictLine(line, search_key, kind);
  return value ? std::string(*value) : "-";
}

TEST(UserDictLine, TheThreeModes) {
  constexpr auto kFuzzy = SearchKind::kFuzzy;
  constexpr auto kForward = SearchKind::kForward;
  constexpr auto kBackward = SearchKind::kBackward;
  const struct {
    const char* line;
    const char* search_key;
    SearchKind kind;
    const char* value;
  } cases[] = {
      {"ｱｲｳ 愛雨", "ｲｳ", kFuzzy, "愛雨"},
      {"ｱｲｳ 愛雨", "ｲｳ", kBackward, "愛雨"},
      {"ｱｲｳ 愛雨", "ｲｳ", kForward, "-"},
      {"ｱｲｳ 愛雨", "ｱｲ", kFuzzy, "愛雨"},
      {"ｱｲｳ 愛雨", "ｱｲ", kForward, "愛雨"},
      {"ｱｲｳ 愛雨", "ｱｲ", kBackward, "-"},
      {"aab x", "ab", kFuzzy, "x"},               // a repeated first character is forgiven
      {"aaab x", "aab", kFuzzy, "-"},             // but a mismatch is not looked at again
      {"ｻｻｷ 佐々木", "ｻｷ", kBackward, "佐々木"},  // endings that overlap
      {"ｱｲｳ", "ｱｲ", kFuzzy, "-"},                 // no space, no value
      {"ｱ ｲｳ", "ｲｳ", kFuzzy, "-"},                // the value is not searched
      {"ｱｲ 愛 雨", "ｱｲ", kForward, "愛 雨"},      // the value runs to the line end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " / " + c.search_key);
    EXPECT_EQ(Judge(c.line, c.search_key, c.kind), c.value);
  }
}

// A search through a file of many reads: the lines without the key are
// passed over, and still the first line that matches is the one found.
TEST(UserDictSearch, FindsTheFirstMatchThroughManyReads) {
  // Grows to at least 300 KiB, so a match placed after one stretch of filler lies several 64 KiB
  // reads into the file. The lines hold only kana, digits and 愛, so none of the Latin keys below
  // can match them.
  std::string filler;
  while (filler.size() < 300 * 1024) filler += "ｱｲｳｴｵ" + std::to_string(filler.size()) + " 愛\r\n";
  // Puts the key of the next line across the end of the first read (64 KiB).
  const std::string to_the_read_end(64 * 1024 - 3, 'x');
  // In the first three rows the key's bytes occur in an earlier line that fails the mode's rule,
  // as aab does in aaab, so the search has to go on after a rejected line. The rows at a read's
  // edge count bytes: 65533 x and CR LF make 65535, which leaves the k of key as the last byte of
  // the first read and ey for the second.
  const struct {
    const char* name;
    std::string file;
    const char* key;
    SearchKind kind;
    const char* found;  // "" for no match
  } cases[] = {
      {"a holder that does not match comes first", filler + "aaab 誤\r\n" + filler + "aab 正\r\n",
       "aab", SearchKind::kFuzzy, "正"},
      {"the key inside a key, then at a key's start", filler + "xab 誤\r\n" + filler + "abx 正\r\n",
       "ab", SearchKind::kForward, "正"},
      {"the key in a value, then at a key's end", filler + "x ab\r\n" + filler + "xab 正\r\n", "ab",
       SearchKind::kBackward, "正"},
      {"the match across a read", to_the_read_end + "\r\nkey 正\r\n" + filler, "key",
       SearchKind::kFuzzy, "正"},
      {"a line end split by a read", std::string(64 * 1024 - 1, 'x') + "\r\nkey 正\r\n", "key",
       SearchKind::kFuzzy, "正"},
      {"after the end mark",
       filler + "\x1a"
                "key 誤\r\n",
       "key", SearchKind::kFuzzy, ""},
      {"an unended last line", filler + "key 誤", "key", SearchKind::kFuzzy, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TenoRun run;
    run.platform.system.WriteFile("tenomy.dic", c.file);
    // SearchUserDict is called without the key loop here, so the path, key and mode it works from
    // are set by hand.
    run.teno.UserDictionaryPath = run.platform.system.PathOf("tenomy.dic");
    run.teno.search.SearchKey.Assign(c.key);
    run.teno.search.SearchMode = static_cast<int>(c.kind);
    EXPECT_EQ(SearchUserDict(run.teno), *c.found != '\0');
    // A failed search must also leave the output empty, which the last two rows check.
    EXPECT_EQ(run.teno.OutputChunk.view(), *c.found != '\0' ? c.found : "");
  }
}

// ".+" opens the entry; ｲ is dot 1-2, ｳ dots 1-4; RETURN alone closes it.
class SearchEntryTest : public ::testing::Test {
 protected:
  // The dictionary is written before the keys run because the entry does not open without it. This
  // replaces any tenomy.dic already there, so a test that needs its own file calls run.Run
  // directly.
  void Run(std::string_view keys) {
    run.platform.system.WriteFile("tenomy.dic", user_dictionary);
    run.Run({}, keys);
  }
  bool StatusShows(std::string_view text) const {
    return run.platform.screen.RowBytes(24).find(text) != std::string::npos;
  }

  // The last entry has no line end, and the search passes over such a line. A fuzzy search for ｲ
  // or ｲｳ stops at ｱｲｳ, the first line that holds it.
  std::string user_dictionary = "ｶｷ 柿\r\nｱｲｳ 愛雨\r\nｲｳｴ 言え";
  TenoRun run;
};

TEST_F(SearchEntryTest, TheFoundValueIsWrittenWhereTheCursorWas) {
  // Types ｱ, opens the entry, types ｲｳ and searches with the last RETURN. The fuzzy match on ｱｲｳ
  // adds 愛雨, so the column count is 1 for the half-width ｱ plus 2 for each kanji, 5 in all.
  Run("1\r.+12\r14\r\r");
  EXPECT_EQ(run.teno.text.view(), "ｱ愛雨");
  EXPECT_EQ(run.platform.screen.RowBytes(3), "ｱ愛雨");
  EXPECT_EQ(run.teno.search.SearchOpen, 0);
  EXPECT_EQ(run.teno.ColumnCount, 5);
  EXPECT_TRUE(CuesAfterStartup(run).ends_with("T09 T30")) << CuesAfterStartup(run);
}

TEST_F(SearchEntryTest, TheEntryShowsItsBarAndKeyOnTheNoticeRow) {
  // This RETURN only completes the ｲ; it takes another one to start the search, so the entry is
  // still open when the row is read.
  Run(".+12\r");
  const std::string row = run.platform.screen.RowBytes(2);
  // With a start position of 0, rfind can match only at the beginning, so this asks for the key in
  // the first column.
  EXPECT_EQ(row.rfind("ｲ", 0), 0u) << row;
  EXPECT_NE(row.find("←検索文字入力中"), std::string::npos);
  EXPECT_NE(row.find("曖昧検索"), std::string::npos);
  EXPECT_EQ(run.teno.search.SearchOpen, 1);
}

TEST_F(SearchEntryTest, TheEntryWritesHalfWidthAndPutsTheSettingsBack) {
  run.platform.system.WriteFile("teno.dic", "A漢\r\n");
  // The .9 command leaves the dictionary on and full-width hiragana set. The key must still be
  // stored as half-width ｲ, and both settings must be in force again once the search has closed
  // the entry.
  Run(".9.+12\r\r");
  EXPECT_EQ(run.teno.settings.WidthKana, WidthKana::kFullHiragana);
  ;
  EXPECT_EQ(run.teno.settings.DictOn, 1);
  EXPECT_EQ(run.teno.search.SearchKey.view(), "ｲ");
}

TEST_F(SearchEntryTest, ALastLineWithoutItsEndIsNotFound) {
  Run(".+12\r14\r4\r\r");  // ｲｳｴ
  EXPECT_EQ(run.teno.text.view(), "");
  EXPECT_TRUE(StatusShows("文字登録がありません"));
}

TEST_F(SearchEntryTest, ThePlusKeyStepsTheModeRound) {
  // After .+ opens the entry, three plus keys step the mode from 0 to 1 to 2 and back to 0, one
  // cue for each step.
  Run(".++++");
  EXPECT_EQ(run.teno.search.SearchMode, 0);
  EXPECT_TRUE(CuesAfterStartup(run).ends_with("T15 T16 T17")) << CuesAfterStartup(run);
  EXPECT_NE(run.platform.screen.RowBytes(2).find("曖昧検索"), std::string::npos);
}

TEST_F(SearchEntryTest, TheForwardModeLooksAtTheKeysStart) {
  // The second plus is one step, to forward mode. A fuzzy search for the same key would find ｱｲｳ,
  // so the empty text shows that the chosen mode reaches the matcher.
  Run(".++14\r\r");  // ｳ: inside ｱｲｳ, but at the start of no key
  EXPECT_EQ(run.teno.text.view(), "");
  EXPECT_EQ(run.teno.search.SearchMode, 1);
}

TEST_F(SearchEntryTest, Outcomes) {
  // The table keeps only a pointer to these characters, so the string must be complete before the
  // table is built and must outlive the loop.
  std::string kTooLong = ".+";
  // 24 half-width ｱ are one more than the 23 bytes a key can hold.
  for (int i = 0; i < 24; ++i) kTooLong += "1\r";
  kTooLong += "\r";
  const struct {
    const char* name;
    const char* keys;
    const char* ends_with;  // cues
    const char* message;
  } cases[] = {
      {"nothing typed", ".+\r", "T06 T05", "スタック中断"},
      {"too long", kTooLong.c_str(), "T03", "入力文字数オーバー。"},
      {"already open", ".+.+", "T06", "スタック"},
      {"dictionary refused", ".+.9", "T06 T03", "ここでは使用できません。"},
      {"kan-tenji refused", ".+.8", "T06 T03", "ここでは使用できません。"},
      {"mode switch refused", ".+/", "T06 T03", "ここでは使用できません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs its own run, since an entry left open by one row would change what the next
    // row's keys do.
    TenoRun fresh;
    fresh.platform.system.WriteFile("tenomy.dic", user_dictionary);
    fresh.Run({}, c.keys);
    EXPECT_TRUE(CuesAfterStartup(fresh).ends_with(c.ends_with)) << CuesAfterStartup(fresh);
    EXPECT_NE(fresh.platform.screen.RowBytes(24).find(c.message), std::string::npos);
    EXPECT_EQ(fresh.teno.text.view(), "");
  }
}

// The value as it reaches the pad: whole characters, control bytes gone
// with a lead byte they interrupt; a value with none is no entry.
TEST_F(SearchEntryTest, AValueKeepsWholeCharactersAndNeedsOne) {
  // In the first row 88 is a lead byte cut off by 7F, so both go and the pair 88 9F after them
  // stays. In the second only ESC and 07 are control bytes; [m is ordinary text and is kept.
  const struct {
    const char* name;
    std::string line;
    const char* text;
  } cases[] = {
      {"a control byte inside a pair", "\xB1 \x88\x7F\x88\x9F\r\n", "\x88\x9F"},
      {"control bytes around", "\xB1 \x1b[m\x88\x9F\x07\r\n", "[m\x88\x9F"},
      {"nothing after the space", "\xB1 \r\n", ""},
      {"only control bytes", "\xB1 \x01\x1b\x7F\r\n", ""},
      {"a lone lead byte", "\xB1 \x88\r\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TenoRun fresh;
    fresh.platform.system.WriteFile("tenomy.dic", c.line);
    fresh.Run({}, ".+1\r\r");  // ｱ
    EXPECT_EQ(Hex(std::string(fresh.teno.text.view())), Hex(c.text));
    const std::string cues = CuesAfterStartup(fresh);
    const bool found = *c.text != 0;
    EXPECT_EQ(cues.ends_with("T09 T30"), found) << cues;
    // A matching line whose value is cleaned down to nothing is reported as a missing entry, by
    // cue and by message.
    EXPECT_EQ(cues.ends_with("T03 T68"), !found) << cues;
    EXPECT_EQ(fresh.platform.screen.RowBytes(24).find("文字登録がありません") != std::string::npos,
              !found);
  }
}

// A search key past its 23 bytes is counted, not stored.
TEST_F(SearchEntryTest, BackspaceTakesTheStoredBytesOnceTheCountIsDownToThem) {
  std::string keys = ".+";
  for (int i = 0; i < 24; ++i) keys += "1\r";
  // 24 characters leave 23 bytes stored and a count of 24. The first 7 lowers only the count, to
  // 23; the second takes both down to 22. Removing a byte on each press would leave 21.
  Run(keys + "77");
  EXPECT_EQ(run.teno.search.SearchKey.size(), 22u);
  EXPECT_EQ(run.teno.ColumnCount, 22);
}

TEST_F(SearchEntryTest, AMissingUserDictionaryKeepsTheEntryClosed) {
  // Opening a pipe that has no writer can block, and /dev/zero never runs out, so it is not enough
  // that the path exists: both must be turned away like an absent file, with the same cues and
  // message.
  enum class Kind { kNone, kPipe, kEndlessDevice };
  for (const Kind kind : {Kind::kNone, Kind::kPipe, Kind::kEndlessDevice}) {
    SCOPED_TRACE(static_cast<int>(kind));
    TenoRun fresh;
    const std::string path = fresh.platform.system.PathOf("tenomy.dic");
    if (kind == Kind::kPipe) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    if (kind == Kind::kEndlessDevice) {
      ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
    }
    fresh.Run({}, ".+");
    EXPECT_EQ(CuesAfterStartup(fresh), "T24 T04");
    EXPECT_NE(fresh.platform.screen.RowBytes(24).find(
                  "ユーザーズ辞書 ファイル TENOMY.DIC がありません。"),
              std::string::npos);
    EXPECT_EQ(fresh.teno.search.SearchOpen, 0);
  }
}

TEST_F(SearchEntryTest, ATerminationRequestEndsASearchThroughAnEndlessFileAndSaves) {
  // 20 GB of nothing on disk, and no line end in it.
  run.platform.system.WriteFile("tenomy.dic", "");
  // Extending the empty file makes a sparse one that reads as zero bytes. The LL is needed because
  // 20 << 30 is 21474836480, too large for a 32-bit int.
  ASSERT_EQ(::truncate(run.platform.system.PathOf("tenomy.dic").c_str(), 20LL << 30), 0);
  run.Run({}, "1\r.+12\r");
  // The length of this text marks where the search's own cues begin, so the last check looks for
  // T03 only in what came later.
  const std::string cues_before = CuesAfterStartup(run);
  // RETURN starts the search with the termination key queued behind it, so the request has to be
  // noticed while the file is still being read.
  run.platform.keyboard.Push("\r");
  run.platform.keyboard.PushKey(key::kTerminate);
  const RunResult result = run.Continue("");
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(run.platform.system.ReadFile("tenomemo.txt"), "\xB1\r\n");
  // No word on a search that did not finish.
  EXPECT_EQ(CuesAfterStartup(run).find("T03", cues_before.size()), std::string::npos)
      << CuesAfterStartup(run);
}

TEST_F(SearchEntryTest, AUserDictionaryGoneSinceTheEntryOpenedWritesNothing) {
  // The file is present when the entry opens and is removed before RETURN starts the search, so
  // the search must handle the loss itself: report it and close the entry.
  Run(".+12\r");
  ASSERT_EQ(std::remove(run.platform.system.PathOf("tenomy.dic").c_str()), 0);
  run.Continue("\r");
  EXPECT_EQ(run.teno.text.view(), "");
  EXPECT_TRUE(StatusShows("ユーザーズ辞書 ファイル TENOMY.DIC がありません。"));
  EXPECT_EQ(run.teno.search.SearchOpen, 0);
}

}  // namespace
}  // namespace teno::testing
