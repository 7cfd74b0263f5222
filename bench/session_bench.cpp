// A whole game in-process: start-up, at least 10,000 answers over every location, then the
// 31 clock-outs, with the random draws taken from a fixed sequence.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_support.hpp"
#include "console/input.hpp"
#include "headquarters/main_menu.hpp"
#include "support/session_input.hpp"

namespace brassvane::bench {
namespace {

using testing::SessionInput;
using testing::SessionSource;

void BM_WholeSession(benchmark::State& state) {
  const auto depth = static_cast<ColorDepth>(state.range(1));
  const auto answers = static_cast<std::size_t>(state.range(0));
  QuietGame quiet(depth);
  for (auto _ : state) {
    state.PauseTiming();
    quiet.Restart();
    quiet.Scope().Input(std::make_unique<SessionSource>(answers));
    state.ResumeTiming();
    RunGame();
  }
  // Every game is the same one; these are the last game's figures.
  const OutputCount& out = quiet.Output();
  state.counters["answers"] = static_cast<double>(SessionInput(answers).Answers());
  state.counters["bytes"] = static_cast<double>(out.bytes);
  state.counters["screens"] = static_cast<double>(out.screens);
  state.counters["writes"] = static_cast<double>(out.writes);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(out.bytes));
}
BENCHMARK(BM_WholeSession)
    ->ArgNames({"answers", "depth"})
    ->Args({10'000, static_cast<int>(ColorDepth::None)})
    ->Args({10'000, static_cast<int>(ColorDepth::Ansi16)})
    ->Args({10'000, static_cast<int>(ColorDepth::TrueColor)})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brassvane::bench
