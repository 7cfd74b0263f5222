#include <gtest/gtest.h>

#include "console/output.hpp"
#include "headquarters/main_menu.hpp"
#include "state/game_state.hpp"
#include "support/harness.hpp"

namespace brassvane::testing {
namespace {

class MainMenuTest : public GameTest {};

TEST_F(MainMenuTest, QuitShowsTheGameOverScreenBelowTheHeadquarters) {
  game.PlayerName = "Sam";
  Input("q\n\n");
  MainMachine();
  const std::string out = TakeOutput();
  CheckStats();
  const std::string hq = Box("Brassvane - Corruption", 75);
  EXPECT_EQ(out.substr(0, kClear.size() + hq.size()), std::string(kClear) + hq);
  const std::string tail = Prompt("Sam") + Box("GAME OVER, you worthless sack of donut glaze!!!") +
                           Box(game.stats) + Box(game.statsCombat) +
                           "\nThe game will exit now...\n" + Pause();
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(Visible(out.substr(out.size() - tail.size())), Visible(tail));
}

}  // namespace
}  // namespace brassvane::testing
