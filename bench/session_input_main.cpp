// Prints the input of a whole game with at least the given number of answers (default
// 10000); the number of answers goes to standard error.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/session_input.hpp"

int main(int argc, char** argv) {
  const std::size_t answers = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10000;
  brassvane::testing::SessionInput input(answers);
  std::fprintf(stderr, "%zu answers\n", input.Answers());
  std::string piece;
  while (input.Next(piece)) {
    std::fwrite(piece.data(), 1, piece.size(), stdout);
    piece.clear();
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
