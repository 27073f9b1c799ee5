// SPDX-License-Identifier: LGPL-2.1-or-later
// Console writes of the kinds the program makes, with the heap allocations
// they cost (the write path is meant to make none).

#include <benchmark/benchmark.h>

#include <string_view>

#include "console/pc98_screen.h"
#include "heap_count.h"

namespace {

void RunWrites(benchmark::State& state, std::string_view bytes) {
  teno::Pc98Screen screen;
  long bytes_written = 0;
  const long before = teno::bench::HeapAllocations();
  for (auto _ : state) {
    screen.Write(bytes);
    benchmark::DoNotOptimize(screen.Generation());
    bytes_written += static_cast<long>(bytes.size());
  }
  const long made = teno::bench::HeapAllocations() - before;
  state.SetBytesProcessed(bytes_written);
  state.counters["allocations"] = static_cast<double>(made);
}

// A status-line message: hide the cursor, move down, erase, colours, text.
void BM_StatusLineWrite(benchmark::State& state) {
  RunWrites(state,
            "\x1b[>5h\x1b[23B\r\x1b[0K\x1b[44C\x1b[22m\x1b[32D\x1b[21m注意  "
            "コマンドオプションからの指定セーブファイル名は、不正です。\x1b[m\x1b[>5l");
}
BENCHMARK(BM_StatusLineWrite);

// Echoed text that wraps and scrolls the screen.
void BM_TextWrite(benchmark::State& state) { RunWrites(state, "てんじ ﾃﾝｼﾞ abc 漢字\n"); }
BENCHMARK(BM_TextWrite);

// The byte-at-a-time writes of the line display.
void BM_ByteAtATimeWrite(benchmark::State& state) {
  constexpr std::string_view kLine = "きょうは はれ。";
  teno::Pc98Screen screen;
  const long before = teno::bench::HeapAllocations();
  for (auto _ : state) {
    for (const char& byte : kLine) screen.Write(std::string_view(&byte, 1));
    benchmark::DoNotOptimize(screen.Generation());
  }
  const long made = teno::bench::HeapAllocations() - before;
  state.counters["allocations"] = static_cast<double>(made);
}
BENCHMARK(BM_ByteAtATimeWrite);

}  // namespace

BENCHMARK_MAIN();
