#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "console/color.hpp"
#include "console/output.hpp"

namespace brassvane::testing {

// Runs a screen in-process: a fresh game state, scripted input, captured output, a fixed
// colour depth (none unless a test asks for one) and scripted random draws.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // What the next reads will consume; the input ends after it.
  void Input(std::string bytes);
  // Queues the values the next random draws return. A draw with nothing queued, or whose
  // queued value lies outside the draw's range, fails the test.
  void Draws(std::initializer_list<std::int64_t> values);
  void Depth(ColorDepth depth);

  // Everything written since the last call (the buffer is flushed first).
  std::string TakeOutput();
  // Every draw so far, as (lo, hi) pairs.
  const std::vector<std::pair<std::int64_t, std::int64_t>>& DrawRanges() const { return ranges_; }
  bool AllDrawsUsed() const { return draws_.empty(); }

 private:
  std::string output_;
  std::deque<std::int64_t> draws_;
  std::vector<std::pair<std::int64_t, std::int64_t>> ranges_;
};

// Plain-output building blocks for expected transcripts.
// A framed box as written with no colour: the lines of `text` padded to the box width.
std::string Box(std::string_view text, std::size_t width = 0);
// The pause box followed by nothing (the Enter itself is input).
std::string Pause();
// "Your choice," and the name prompt, at no colour.
std::string Prompt(std::string_view name);

// The headquarters screen (title, then the menu box beside the stats box) and the game-over
// screen, as written with no colour for the current state.
std::string HeadquartersScreen();
std::string GameOverScreen();

// Replaces ESC with "\e" and shows line feeds, so a failing comparison is readable.
std::string Visible(std::string_view text);

}  // namespace brassvane::testing
