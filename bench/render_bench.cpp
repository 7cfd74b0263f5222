// Rendering the boxes every screen is made of, at each colour depth, and rendering texts ten
// times longer to show that the cost grows with the text and no faster.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.hpp"
#include "console/box.hpp"
#include "console/output.hpp"
#include "console/style.hpp"
#include "headquarters/main_menu.hpp"
#include "linear_cost.hpp"
#include "locations/doctors_office.hpp"
#include "state/game_state.hpp"

namespace brassvane::bench {
namespace {

using testing::Lines;
using testing::Words;

constexpr ColorDepth kDepths[] = {ColorDepth::None, ColorDepth::Ansi16, ColorDepth::Ansi256,
                                  ColorDepth::TrueColor};

ColorDepth DepthArg(const benchmark::State& state) {
  return kDepths[state.range(0)];
}

void DepthArgs(benchmark::internal::Benchmark* b) {
  b->ArgName("depth");
  for (int d = 0; d < 4; ++d) b->Arg(d);
}

// The headquarters screen: the title box, then the menu box joined beside the stats box.
void BM_HeadquartersScreen(benchmark::State& state) {
  QuietGame quiet(DepthArg(state));
  game.PlayerName = "Bench Officer";
  for (auto _ : state) ScreenMachine();
  state.counters["bytes/screen"] =
      static_cast<double>(quiet.Output().bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeadquartersScreen)->Apply(DepthArgs);

// The doctor's office text, word-wrapped to 75 cells.
void BM_DoctorsText(benchmark::State& state) {
  const ColorDepth depth = DepthArg(state);
  RenderScratch scratch;
  for (auto _ : state)
    benchmark::DoNotOptimize(Render(storyStyle, doctorsRoomText, depth, scratch));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(doctorsRoomText.size()));
}
BENCHMARK(BM_DoctorsText)->Apply(DepthArgs);

// A 77-cell box of 2,000 lines.
void BM_TallBox(benchmark::State& state) {
  const ColorDepth depth = DepthArg(state);
  const std::string text = Lines(2000);
  RenderScratch scratch;
  for (auto _ : state) benchmark::DoNotOptimize(Render(storyStyle, text, depth, scratch));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_TallBox)->Apply(DepthArgs)->Unit(benchmark::kMicrosecond);

// One paragraph of 100 KB and of 1 MB, wrapped to 75 cells, in true colour.
void BM_LongText(benchmark::State& state) {
  const std::string text = Words(static_cast<std::size_t>(state.range(0)));
  RenderScratch scratch;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Render(storyStyle, text, ColorDepth::TrueColor, scratch));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LongText)->Apply(LinearCostLengths);

// The headquarters screen for a player whose name is 100 KB and 1 MB long: the stats box is
// as wide as the name, and so is every line of the joined block.
void BM_LongName(benchmark::State& state) {
  QuietGame quiet(ColorDepth::TrueColor, /*countScreens=*/false);
  game.PlayerName = Words(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) ScreenMachine();
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LongName)->Apply(LinearCostLengths);

}  // namespace
}  // namespace brassvane::bench
