// The colour step: one line of a box written as a coloured run, at each depth.
#include <benchmark/benchmark.h>

#include <string>

#include "console/color.hpp"
#include "console/style.hpp"

namespace brassvane::bench {
namespace {

void BM_ColoredRun(benchmark::State& state) {
  const auto depth = static_cast<ColorDepth>(state.range(0));
  const Color fg = storyStyle.foreground;
  const Color bg = storyStyle.background;
  const std::string run(75, 'x');
  std::string out;
  for (auto _ : state) {
    out.clear();
    AppendColoredRun(out, run, fg, bg, depth);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ColoredRun)
    ->ArgName("depth")
    ->Arg(static_cast<int>(ColorDepth::None))
    ->Arg(static_cast<int>(ColorDepth::Ansi16))
    ->Arg(static_cast<int>(ColorDepth::Ansi256))
    ->Arg(static_cast<int>(ColorDepth::TrueColor));

// Reading colour values, as the style table does when it is made.
void BM_ParseColor(benchmark::State& state) {
  std::string_view hex = "#ff00a2ff";
  std::string_view palette = "228";
  for (auto _ : state) {
    benchmark::DoNotOptimize(hex);
    benchmark::DoNotOptimize(palette);
    benchmark::DoNotOptimize(ParseColor(hex));
    benchmark::DoNotOptimize(ParseColor(palette));
  }
}
BENCHMARK(BM_ParseColor);

}  // namespace
}  // namespace brassvane::bench
