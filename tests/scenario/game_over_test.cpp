#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "headquarters/game_over.hpp"
#include "state/game_state.hpp"
#include "support/harness.hpp"

namespace brassvane::testing {
namespace {

class GameOverTest : public GameTest {};

// The page keeps as many rows as the final screen takes (and one for the last Enter), so
// the height it is told must be the one the screen draws, in every state the game ends in.
TEST_F(GameOverTest, TakesItsStatedHeightInEveryState) {
  struct {
    const char* what;
    std::string name;
    std::int64_t money;
    ColorDepth depth;
  } cases[] = {{"a fresh game", "Sam", 1800, ColorDepth::None},
               {"no name", "", 1800, ColorDepth::None},
               {"a long name", std::string(300, 'n'), 1800, ColorDepth::None},
               {"a fortune", "Sam", 9'000'000'000'000, ColorDepth::None},
               {"in colour", "東京 Sam", -5, ColorDepth::TrueColor}};
  for (const auto& c : cases) {
    NewGame();
    game.PlayerName = c.name;
    game.money = c.money;
    Depth(c.depth);
    Input("\n");
    GameOver();
    const std::string out = TakeOutput();
    // Each line ends in a line feed, and the cursor waits on the row below the last.
    const auto height = std::count(out.begin(), out.end(), '\n') + 1;
    EXPECT_EQ(height, 31) << c.what;
    EXPECT_EQ(height, kGameOverHeight) << c.what;
  }
}

}  // namespace
}  // namespace brassvane::testing
