#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/color.hpp"
#include "console/output.hpp"
#include "support/console_scope.hpp"

namespace brassvane {

// Failure reports name a colour depth instead of showing its bytes.
inline void PrintTo(ColorDepth depth, std::ostream* os) {
  constexpr const char* kNames[] = {"None", "Ansi16", "Ansi256", "TrueColor"};
  *os << kNames[static_cast<int>(depth)];
}

}  // namespace brassvane

namespace brassvane::testing {

// One scripted random draw: the range the game must draw from, and the value it gets.
struct ScriptedDraw {
  std::int64_t lo = 0;
  std::int64_t hi = 0;
  std::int64_t value = 0;
};

// The game's draws, each with the range its rules give it, so that a draw from a range one
// wider or narrower fails the test that scripts it.
constexpr ScriptedDraw EventChance(std::int64_t v) {  // before a bum fight; 1 starts an event
  return {0, 5, v};
}
constexpr ScriptedDraw EventPick(std::int64_t event) {  // which of the five events
  return {1, 5, event};
}
constexpr ScriptedDraw EnemyPick(std::int64_t position) {  // a position in enemyList
  return {0, 3, position};
}
constexpr ScriptedDraw HitChance(std::int64_t v) {  // 41 or more hits the bum
  return {0, 99, v};
}
constexpr ScriptedDraw AttackPick(std::int64_t position) {  // a position in attackList
  return {0, 6, position};
}
constexpr ScriptedDraw PunishmentChance(std::int64_t v) {  // 1 sets the gang on the player
  return {0, 2, v};
}
constexpr ScriptedDraw Percent(std::int64_t v) {  // the home scene's and the red room's chances
  return {0, 99, v};
}

// The name the fixtures play with.
inline constexpr std::string_view kPlayerName = "Sam";

// Runs a screen in-process: a fresh game state, and a console of the test's own (scripted
// input, captured output, a fixed colour depth, none unless a test asks for one, and
// scripted random draws), which goes when the test ends.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh game state, the player named kPlayerName, as at the start of every test.
  void NewGame();
  // What the next reads will consume; the input ends after it.
  void Input(std::string bytes);
  // Queues the next random draws. A draw with nothing queued, or from another range than the
  // one queued, fails the test.
  void Draws(std::initializer_list<ScriptedDraw> draws);
  void Draws(const std::vector<ScriptedDraw>& draws);
  void Depth(ColorDepth depth);

  // Everything written since the last call (the buffer is flushed first).
  std::string TakeOutput();
  // Every draw so far, as (lo, hi) pairs.
  const std::vector<std::pair<std::int64_t, std::int64_t>>& DrawRanges() const { return ranges_; }
  bool AllDrawsUsed() const { return draws_.empty(); }

 private:
  ConsoleScope console_;
  std::deque<ScriptedDraw> draws_;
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

// `text` quoted, with every byte outside printable ASCII written as an escape, so that a test
// case's input shows on one plain line in test names and failure reports.
std::string Quoted(std::string_view text);

}  // namespace brassvane::testing
