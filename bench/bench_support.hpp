#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/color.hpp"
#include "support/console_scope.hpp"
#include "support/texts.hpp"

namespace brassvane::bench {

// What the game wrote while a QuietGame was in force.
struct OutputCount {
  std::size_t bytes = 0;
  std::size_t writes = 0;   // pieces handed to the sink: one per flush
  std::size_t screens = 0;  // screen clears
};

// For the length of a benchmark: a fresh game state, output counted and dropped, a fixed
// colour depth and random draws from a fixed sequence, so that every run plays the same game.
class QuietGame {
 public:
  // `countScreens` false: only bytes and writes are counted, for outputs so large that
  // looking through them would cost more than what is measured.
  explicit QuietGame(ColorDepth depth, bool countScreens = true);
  ~QuietGame();
  QuietGame(const QuietGame&) = delete;
  QuietGame& operator=(const QuietGame&) = delete;

  // Starts the draw sequence and the game state over.
  void Restart();
  const OutputCount& Output() const;
  // The console the game runs on: its input, and where its output goes.
  testing::ConsoleScope& Scope() { return console_; }

 private:
  testing::ConsoleScope console_;
};

}  // namespace brassvane::bench
