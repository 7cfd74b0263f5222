// Plays the benchmark's whole game in-process, with the fixed draw sequence, and prints
// everything it wrote: a transcript that must not change by a byte when the code that
// renders and writes it is made faster.
//
//   brassvane_session_transcript [ANSWERS [DEPTH]]   DEPTH: 0 none, 1 16, 2 256, 3 true colour
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench_support.hpp"
#include "console/input.hpp"
#include "console/output.hpp"
#include "headquarters/main_menu.hpp"
#include "support/session_input.hpp"

int main(int argc, char** argv) {
  using namespace brassvane;
  const std::size_t answers = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10000;
  const int depth = argc > 2 ? std::atoi(argv[2]) : 0;
  if (depth < 0 || depth > 3) return 2;
  bench::QuietGame quiet(static_cast<ColorDepth>(depth));
  quiet.Scope().Output(
      [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); });
  quiet.Scope().Input(std::make_unique<testing::SessionSource>(answers));
  RunGame();
  FlushOutput();
  return std::fflush(stdout) == 0 ? 0 : 1;
}
