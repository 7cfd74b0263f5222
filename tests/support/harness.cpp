/*
 * Runs game screens against scripted input and random draws, and builds the text those screens are
 * expected to print. SetUp resets the game state and installs a draw callback that takes answers
 * from the front of draws_, while TearDown fails the test if any are left over. The expected
 * screens are put together from Box, which renders through the plain reference renderer, so they
 * can be compared with what TakeOutput returns.
 */
#include "support/harness.hpp"

#include "console/input.hpp"
#include "console/output.hpp"
#include "console/random.hpp"
#include "console/style.hpp"
#include "state/game_state.hpp"
#include "support/reference_render.hpp"

namespace brassvane::testing {

void GameTest::SetUp() {
  NewGame();
  console_.Draws([this](std::int64_t lo, std::int64_t hi) -> std::int64_t {
    // Recorded ahead of the checks, so DrawRanges also lists draws that fail.
    ranges_.emplace_back(lo, hi);
    if (draws_.empty()) {
      ADD_FAILURE() << "unexpected random draw from " << lo << " to " << hi;
      // Returning lo keeps the result inside the range asked for, so the game can carry on after
      // the failure is reported.
      return lo;
    }
    const ScriptedDraw draw = draws_.front();
    draws_.pop_front();
    // The entry is already off the queue here, so a mismatch uses it up and the next draw meets
    // the next entry.
    if (draw.lo != lo || draw.hi != hi) {
      ADD_FAILURE() << "a draw from " << lo << " to " << hi << " where the script has one from "
                    << draw.lo << " to " << draw.hi;
      return lo;
    }
    // Catches a mistake in the script itself: HitChance(100) has the right range, 0 to 99, but a
    // value outside it.
    if (draw.value < lo || draw.value > hi) {
      ADD_FAILURE() << "scripted draw " << draw.value << " outside " << lo << ".." << hi;
      return lo;
    }
    return draw.value;
  });
}

void GameTest::TearDown() {
  EXPECT_TRUE(draws_.empty()) << draws_.size() << " scripted draws were not used";
}

void GameTest::NewGame() {
  ResetGameState();
  game.PlayerName = kPlayerName;
}

void GameTest::Input(std::string bytes) {
  console_.Input(std::move(bytes));
}

void GameTest::Draws(std::initializer_list<ScriptedDraw> draws) {
  // Appends, so several calls in one test build a single script in call order.
  draws_.insert(draws_.end(), draws.begin(), draws.end());
}

void GameTest::Draws(const std::vector<ScriptedDraw>& draws) {
  draws_.insert(draws_.end(), draws.begin(), draws.end());
}

void GameTest::Depth(ColorDepth depth) {
  console_.Depth(depth);
}

std::string GameTest::TakeOutput() {
  return console_.TakeOutput();
}

std::string Box(std::string_view text, std::size_t width) {
  Style style;
  style.framed = true;
  style.width = width;
  // The added line feed lets boxes be concatenated, and HeadquartersScreen relies on it to find
  // the end of the last line.
  return Render(style, text, ColorDepth::None) + "\n";
}

std::string Pause() {
  return Box("Mash the 'Enter' key!");
}

std::string Prompt(std::string_view name) {
  return "Your choice,\n" + std::string(name) + ">";
}

std::string HeadquartersScreen() {
  // Must run before game.stats is read below, so that the box shows the current state.
  CheckStats();
  const std::string menuBox =
      Box("MAIN MENU\n\n(H)it the Streets\n(P)roperty Room\n(B)reak Room\n(R)ed Room\n(D)octor\n"
          "(G)oodbye\n(Q)uit the game\n");
  const std::string statsBox = Box(game.stats);
  // Join the two boxes line by line: the menu box is 19 cells wide and 12 lines tall.
  std::string joined;
  std::size_t m = 0;
  // The stats box sets the number of rows, so it must be at least as tall as the menu box or the
  // menu's last lines would be left out.
  for (std::size_t s = 0; s < statsBox.size();) {
    const std::size_t statsEnd = statsBox.find('\n', s);
    if (m < menuBox.size()) {
      const std::size_t menuEnd = menuBox.find('\n', m);
      // Taken without its line feed, since the stats line that follows supplies the one for the
      // joined row.
      joined += menuBox.substr(m, menuEnd - m);
      m = menuEnd + 1;
    } else {
      joined += std::string(19, ' ');
    }
    joined += statsBox.substr(s, statsEnd - s + 1);
    s = statsEnd + 1;
  }
  return Box("Brassvane - Corruption", 75) + joined;
}

std::string GameOverScreen() {
  CheckStats();
  CombatStats();
  return Box("GAME OVER, you worthless sack of donut glaze!!!") + Box(game.stats) +
         Box(game.statsCombat) + "\nThe game will exit now...\n" + Pause();
}

std::string Visible(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\033') {
      out += "\\e";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Quoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : text) {
    // A plain char may be negative, which would spoil the range test and the kHex index. As
    // unsigned, 0xe9 splits into 14 and 9 and prints as \xe9.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7f) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out + '"';
}

}  // namespace brassvane::testing
