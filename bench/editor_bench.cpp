// The line editor on long input: a key pressed on a long line writes the rows it changes, and
// a sequence that never ends costs time in proportion to its length.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <string_view>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "base/terminal_bytes.hpp"
#include "editor/line_editor.hpp"

namespace brassvane::bench {
namespace {

constexpr int kColumns = 120;

// The bytes of the heap in use, as the C library counts them (0 where it cannot).
std::size_t HeapInUse() {
#if defined(__GLIBC__)
  return mallinfo2().uordblks;
#else
  return 0;
#endif
}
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

// A paste of 16 MiB into Ctrl-R's search, in the 4 KiB pieces of a terminal's reads, on a
// line of 1 MB that the text matches as it grows (the search keeps its match) or that it
// never matches (the search has failed): each piece costs what it is long, and the text
// looked for stops at the line's limit. `heap` is the heap in use after the paste less
// before it, from the C library's count.
void PasteIntoASearch(benchmark::State& state, char pasted) {
  const std::string paste = std::string(kPasteStart) + std::string(std::size_t{16} << 20, pasted) +
                            std::string(kPasteEnd);
  const std::string line =
      std::string(kPasteStart) + std::string(1'000'000, 'a') + std::string(kPasteEnd);
  double heap = 0;
  for (auto _ : state) {
    state.PauseTiming();
    LineEditor editor;
    editor.Begin("> ", kColumns, kRows);
    editor.Feed(line);
    editor.Feed("\x12");
    const std::size_t before = HeapInUse();
    state.ResumeTiming();
    for (std::size_t at = 0; at < paste.size(); at += 4096) {
      editor.Feed(std::string_view(paste).substr(at, 4096));
    }
    state.PauseTiming();
    heap = static_cast<double>(HeapInUse() - before);
    benchmark::DoNotOptimize(editor.line().data());
    state.ResumeTiming();
  }
  state.counters["heap"] = heap;
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(paste.size()));
}
void BM_PasteIntoAMatchingSearch(benchmark::State& state) {
  PasteIntoASearch(state, 'a');
}
void BM_PasteIntoAFailingSearch(benchmark::State& state) {
  PasteIntoASearch(state, 'b');
}
BENCHMARK(BM_PasteIntoAMatchingSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteIntoAFailingSearch)->Unit(benchmark::kMillisecond);

// Keys in a search on a line of 1 MB of one letter, for a text of a thousand of it and
// another letter: Backspace finds the match again, the letter loses it, the whole line looked
// through each time. A key costs what reading the line does.
void BM_KeyInAFailingSearch(benchmark::State& state) {
  LineEditor editor;
  editor.Begin("> ", kColumns, kRows);
  editor.Feed(std::string(kPasteStart) + std::string(1'000'000, 'a') + std::string(kPasteEnd));
  std::string query("\x12");
  query.append(kPasteStart).append(1000, 'a').append("b").append(kPasteEnd);
  editor.Feed(query);
  for (auto _ : state) {
    editor.Feed("\x7f");
    editor.Feed("b");
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_KeyInAFailingSearch)->Unit(benchmark::kMicrosecond);

// A key typed and erased after a grapheme of 300,000 marks on one letter: the editor looks
// back over a few code points for where a change begins, not over the whole grapheme.
void BM_KeyAfterALongGrapheme(benchmark::State& state) {
  std::string marks;
  for (int i = 0; i < 300'000; ++i) marks += "\xcc\x81";
  LineEditor editor;
  editor.Begin("> ", kColumns, kRows);
  editor.Feed(std::string(kPasteStart) + "e" + marks + std::string(kPasteEnd) + " ");
  TypeAndErase(state, editor);
}
BENCHMARK(BM_KeyAfterALongGrapheme)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brassvane::bench
