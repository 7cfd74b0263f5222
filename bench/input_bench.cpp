// The word and number reads over a large input that is already buffered.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "console/input.hpp"
#include "console/output.hpp"
#include "support/console_scope.hpp"

namespace brassvane::bench {
namespace {

// Counts copies of the piece, not answers: the three-line piece of BM_ReadChoiceWord makes 300,000
// lines.
constexpr int kAnswers = 100'000;

std::string Repeated(std::string_view answer) {
  std::string text;
  // Room for the whole text at once, so the appends never reallocate: 13 bytes a piece gives 1.3
  // MB.
  text.reserve(answer.size() * kAnswers);
  for (int i = 0; i < kAnswers; ++i) text += answer;
  return text;
}

void BM_ReadChoiceWord(benchmark::State& state) {
  const std::string input = Repeated("  h\nhit\r\nx q\n");
  testing::ConsoleScope console;
  console.Output([](std::string_view) {});
  std::int64_t words = 0;
  for (auto _ : state) {
    // The reads below run until the input is used up, so each iteration needs it afresh, handed
    // over off the clock.
    state.PauseTiming();
    console.Input(input);
    state.ResumeTiming();
    while (ReadChoiceWord()) ++words;
  }
  // `words` already sums over all iterations; the input's size is for one, so only the bytes are
  // multiplied.
  state.SetItemsProcessed(words);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(BM_ReadChoiceWord)->Unit(benchmark::kMillisecond);

void BM_ReadChoiceNumber(benchmark::State& state) {
  // Mixes signs, hexadecimal, binary and the largest 64-bit signed value.
  const std::string input = Repeated("1\n-7 0x1f\r\n+2 0b101 9223372036854775807\n");
  testing::ConsoleScope console;
  console.Output([](std::string_view) {});
  // An empty optional ends the loop, so a typed 0 would still count.
  std::optional<TypedNumber> number;
  std::int64_t numbers = 0;
  for (auto _ : state) {
    state.PauseTiming();
    console.Input(input);
    state.ResumeTiming();
    while ((number = ReadChoiceNumber())) ++numbers;
  }
  benchmark::DoNotOptimize(number);
  state.SetItemsProcessed(numbers);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(BM_ReadChoiceNumber)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brassvane::bench
