// Time per cell of the whole path from keys to text: the key loop, the kana
// decoder, the width conversion, the echo on the console model and the cues
// on the recording beeper (virtual clock, so no real waiting).

#include <benchmark/benchmark.h>

#include <string>

#include "harness/fake_platform.h"
#include "shell/key_loop.h"

namespace teno::testing {
namespace {

// One line: kana, a voiced prefix, a number, two spaces and the line end.
constexpr std::string_view kLine = "16\r1\r5+16\r3456\r1\r12\r0245\r136\r0\r";
constexpr int kCellsPerLine = 12;
constexpr int kLinesPerBatch = 20;

void WriteCells(benchmark::State& state) {
  TenoRun run;
  run.Run(state.range(0) ? std::vector<std::string>{"/z1"} : std::vector<std::string>{}, "");
  std::string batch;
  for (int i = 0; i < kLinesPerBatch; ++i) batch.append(kLine);
  for (auto _ : state) {
    run.teno.text.Clear();
    run.teno.state.ColumnCount = 0;
    run.platform.beeper.Clear();
    run.platform.keyboard.Push(batch);
    run.Call([&] { RunKeyLoop(run.teno); });
    benchmark::DoNotOptimize(run.teno.text.size());
  }
  state.SetItemsProcessed(state.iterations() * kCellsPerLine * kLinesPerBatch);
}
BENCHMARK(WriteCells)->Arg(0)->Arg(1)->ArgName("full_width");

}  // namespace
}  // namespace teno::testing

BENCHMARK_MAIN();
