// SPDX-License-Identifier: LGPL-2.1-or-later
// The kanji dictionaries: loading a full dictionary (on the recording
// beeper's virtual clock, so its progress ticks cost no real time), one
// lookup in a full DictText, and a user-dictionary search through 10 MB
// (and through 10 MB whose every line has to be judged).

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "dict/dictionary.h"
#include "dict/kanji_lookup.h"
#include "dict/user_dictionary.h"
#include "harness/fake_platform.h"

namespace teno::testing {
namespace {

// Three-cell codes, each a kanji: "AAA亜", "AAB亜" ... as in a six-dot
// dictionary, until the loaded text is full.
std::string FullDictionary() {
  std::string file;
  size_t loaded = 0;
  for (int i = 0; loaded + 6 <= kDictTextLimit; ++i) {
    file += static_cast<char>('A' + i / 676 % 26);
    file += static_cast<char>('A' + i / 26 % 26);
    file += static_cast<char>('A' + i % 26);
    file += "亜\r\n";
    loaded += 6;
  }
  return file;
}

void LoadFullDictionary(benchmark::State& state) {
  TenoRun run;
  run.platform.system.WriteFile("teno.dic", FullDictionary());
  run.teno.DictionaryPath = run.platform.system.PathOf("teno.dic");
  for (auto _ : state) {
    run.platform.beeper.Clear();
    const LoadResult result = LoadDictionary(run.teno, Cue::kSixDotDictionary);
    benchmark::DoNotOptimize(result);
  }
  state.counters["characters"] = static_cast<double>(run.teno.dict.DictText.size());
}
BENCHMARK(LoadFullDictionary)->Unit(benchmark::kMicrosecond);

// The code is the last one, or no code at all: the whole text is scanned.
void LookUpInFullDictionary(benchmark::State& state) {
  TenoRun run;
  run.platform.system.WriteFile("teno.dic", FullDictionary());
  run.teno.DictionaryPath = run.platform.system.PathOf("teno.dic");
  LoadDictionary(run.teno, Cue::kSixDotDictionary);
  const std::string_view text = run.teno.dict.DictText.view();
  const std::string last_code(text.substr(text.size() - 6, 3));
  const std::string key = state.range(0) ? "ZZZZ" : last_code;
  for (auto _ : state) benchmark::DoNotOptimize(FindKanji(text, key));
}
BENCHMARK(LookUpInFullDictionary)->Arg(0)->Arg(1)->ArgName("missing");

// 10 MB of user dictionary; the key is on the last line.
std::string TenMegabytes() {
  std::string file;
  constexpr size_t kSize = 10 * 1000 * 1000;
  for (int i = 0; file.size() < kSize; ++i) {
    file += "ｱｲｳｴｵｶｷｸ" + std::to_string(i) + " 愛雨柿\r\n";
  }
  file += "ｻｻｷ 佐々木\r\n";
  return file;
}

void Search(benchmark::State& state, std::string_view key, int mode) {
  TenoRun run;
  const std::string file = TenMegabytes();
  run.platform.system.WriteFile("tenomy.dic", file);
  run.teno.UserDictionaryPath = run.platform.system.PathOf("tenomy.dic");
  run.teno.search.SearchKey.Assign(key);
  run.teno.search.SearchMode = mode;
  for (auto _ : state) {
    run.platform.beeper.Clear();
    benchmark::DoNotOptimize(SearchUserDict(run.teno));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

void SearchTenMegabytes(benchmark::State& state) {
  Search(state, "ｻｷ", static_cast<int>(state.range(0)));
}
BENCHMARK(SearchTenMegabytes)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("mode")
    ->Unit(benchmark::kMillisecond);

// The worst case for passing over lines: every line holds the key, and
// none has it at the start of its key (forward), so each is judged.
void SearchTenMegabytesEveryLineHoldingTheKey(benchmark::State& state) {
  Search(state, "ｳｴ", static_cast<int>(SearchKind::kForward));
}
BENCHMARK(SearchTenMegabytesEveryLineHoldingTheKey)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace teno::testing

BENCHMARK_MAIN();
