// The line editor on long input: a key pressed on a long line writes the rows it changes, and
// a sequence that never ends costs time in proportion to its length.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "editor/line_editor.hpp"

namespace brassvane::bench {
namespace {

constexpr int kColumns = 120;
constexpr int kRows = 40;

// A key typed and then erased, over and over: the bytes written per key.
void TypeAndErase(benchmark::State& state, LineEditor& editor) {
  std::size_t written = 0;
  for (auto _ : state) {
    written += editor.Feed("y").size();
    written += editor.Feed("\x7f").size();
  }
  state.counters["bytes_per_key"] =
      static_cast<double>(written) / static_cast<double>(2 * state.iterations());
  state.SetItemsProcessed(2 * state.iterations());
}

// A key typed at the end of a 100 KB line, then Backspace: bytes written per key.
void BM_KeyOnALongLine(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  LineEditor editor;
  editor.Begin("> ", kColumns, kRows);
  editor.Feed("\033[200~" + std::string(length, 'x') + "\033[201~");
  TypeAndErase(state, editor);
}
BENCHMARK(BM_KeyOnALongLine)->Arg(100'000)->Arg(1'000'000);

// A key typed at the start of the same line: every row of the window changes.
void BM_KeyAtTheStartOfALongLine(benchmark::State& state) {
  LineEditor editor;
  editor.Begin("> ", kColumns, kRows);
  editor.Feed("\033[200~" + std::string(100'000, 'x') + "\033[201~\033[H");
  TypeAndErase(state, editor);
}
BENCHMARK(BM_KeyAtTheStartOfALongLine);

// ESC [ and then digits that never end, in reads of 4 KiB.
void BM_EndlessSequence(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  const std::string piece(4096, '1');
  for (auto _ : state) {
    LineEditor editor;
    editor.Begin("> ", kColumns, kRows);
    editor.Feed("\033[");
    for (std::size_t fed = 0; fed < length; fed += piece.size()) editor.Feed(piece);
    benchmark::DoNotOptimize(editor.line());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(length));
}
BENCHMARK(BM_EndlessSequence)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brassvane::bench
