// A long paste into the line editor at a terminal 80 cells wide, in the 4 KiB pieces a
// terminal's reads bring it: its cost must grow with the paste and no faster, however many
// pieces it comes in. The page shares the editor, so this is its paste's cost too.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/terminal_bytes.hpp"
#include "editor/line_editor.hpp"
#include "linear_cost.hpp"
#include "support/texts.hpp"

namespace brassvane::bench {
namespace {

constexpr std::size_t kPiece = 4096;

void BM_LongPaste(benchmark::State& state) {
  std::string keys(kPasteStart);
  keys += testing::Words(static_cast<std::size_t>(state.range(0)));
  keys += kPasteEnd;
  std::size_t written = 0;
  for (auto _ : state) {
    LineEditor editor;
    written += editor.Begin("Your name>", 80).size();
    for (std::size_t at = 0; at < keys.size(); at += kPiece) {
      written += editor.Feed(std::string_view(keys).substr(at, kPiece)).size();
    }
    benchmark::DoNotOptimize(editor.line().data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  state.counters["written/pasted"] =
      static_cast<double>(written) /
      static_cast<double>(state.iterations() * static_cast<std::int64_t>(state.range(0)));
}
BENCHMARK(BM_LongPaste)->Apply(LinearCostLengths);

}  // namespace
}  // namespace brassvane::bench
