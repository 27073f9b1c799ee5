// SPDX-License-Identifier: LGPL-2.1-or-later
// Time per cell of the whole path from keys to text: the key loop, the
// decoder of the code, the width conversion, the echo on the console model
// and the cues. The cues go to a beeper that only counts the calls handed to
// it (CountingBeeper), not to the tests' recorder, so that the figure is the
// program's own cost, not that of recording every call; the keys come from
// the tests' scripted keyboard, and the throw that ends each batch (the keys
// have run out) is in the figure. Counted too: the heap allocations made
// while the keys are decoded (allocations, all batches after the first), and
// the beeper calls a cell (beeper_calls), which shows the cues are played.
//
// The host's speed moves by as much as twice within seconds, whatever the
// program does, so one run's figure says little: each code runs in short
// repetitions, and beside their median the fastest (min) is reported, the
// nearest to the program's own cost. per_cell is the figure to read.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "harness/counting_beeper.h"
#include "harness/fake_platform.h"
#include "heap_count.h"
#include "shell/key_loop.h"

namespace teno::testing {
namespace {

// The throw that ends each batch (the keys have run out) costs as much as
// some 20 cells; in batches of about 1,200 cells it is a small part of the
// figure, and the text stays well below the length at which the pad warns
// that it is full (2,300 of 4,950 bytes at most).
constexpr int kCellsPerBatch = 1200;

struct Code {
  std::vector<std::string> words;  // the switch word that chooses the code
  std::string_view line;           // keys as typed, ending the line
  int cells;                       // cells on the line, the line end included
};

// Kana: a voiced prefix, a number, two spaces and the line end.
const Code kKana{{}, "16\r1\r5+16\r3456\r1\r12\r0245\r136\r0\r", 12};
const Code kKanaFullWidth{{"/z1"}, kKana.line, kKana.cells};
// NABCC: C A B D and the line end.
const Code kNabcc{{"/m3"}, "78\r8\r58\r478\r\r", 5};
// English: contractions after a first cell ("about", "day", "tion").
const Code kEnglish{{"/g2"},
                    "1+120"
                    "5+1450"
                    "56+13450"
                    "\r",
                    7};
// Pager: ｱ, e, the space, ｶ and its sound mark.
const Code kPager{{"/m2"}, "11\r100\r88\r21\r04\r\r", 6};

void WriteCells(benchmark::State& state, const Code& code) {
  TenoRun run;
  run.Run(code.words, "");
  CountingBeeper beeper;
  run.platform.tones = &beeper;
  std::string batch;
  const int lines = kCellsPerBatch / code.cells;
  for (int i = 0; i < lines; ++i) batch.append(code.line);
  // The first batch may still grow the harness's own buffers (the key script).
  long decoding_allocations = 0;
  bool first_batch = true;
  for (auto _ : state) {
    state.PauseTiming();
    run.teno.text.Clear();
    run.teno.ColumnCount = 0;
    run.platform.keyboard.Push(batch);
    state.ResumeTiming();
    const long before = bench::HeapAllocations();
    run.Call([&] { RunKeyLoop(run.teno); });
    if (!first_batch) decoding_allocations += bench::HeapAllocations() - before;
    first_batch = false;
    benchmark::DoNotOptimize(run.teno.text.size());
  }
  const long cells = state.iterations() * code.cells * lines;
  // Seconds a cell, shown as "ns"; a rate would make its min the slowest run.
  state.counters["per_cell"] = benchmark::Counter(
      static_cast<double>(code.cells * lines),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocations"] = static_cast<double>(decoding_allocations);
  state.counters["beeper_calls"] = static_cast<double>(beeper.Calls()) / static_cast<double>(cells);
}
double Fastest(const std::vector<double>& runs) { return *std::ranges::min_element(runs); }

// Ten repetitions of 0.2 s a code: the whole bench in about 15 s.
void Repeated(benchmark::internal::Benchmark* b) {
  b->Repetitions(10)->MinTime(0.2)->ReportAggregatesOnly()->ComputeStatistics("min", Fastest);
}
BENCHMARK_CAPTURE(WriteCells, kana, kKana)->Apply(Repeated);
BENCHMARK_CAPTURE(WriteCells, kana_full_width, kKanaFullWidth)->Apply(Repeated);
BENCHMARK_CAPTURE(WriteCells, nabcc, kNabcc)->Apply(Repeated);
BENCHMARK_CAPTURE(WriteCells, english_contractions, kEnglish)->Apply(Repeated);
BENCHMARK_CAPTURE(WriteCells, pager, kPager)->Apply(Repeated);

}  // namespace
}  // namespace teno::testing

BENCHMARK_MAIN();
