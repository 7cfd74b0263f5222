#include <gtest/gtest.h>

#include "console/output.hpp"
#include "headquarters/main_menu.hpp"
#include "state/game_state.hpp"
#include "support/harness.hpp"

namespace brassvane::testing {
namespace {

class MainMenuTest : public GameTest {
 protected:
  // The headquarters screen as written with no colour for the current state.
  static std::string Headquarters() {
    CheckStats();
    std::string menuBox =
        Box("MAIN MENU\n\n(H)it the Streets\n(P)roperty Room\n(B)reak Room\n(R)ed Room\n(D)octor\n"
            "(G)oodbye\n(Q)uit the game\n");
    std::string statsBox = Box(game.stats);
    // Join the two boxes line by line: the menu box is 19 cells and 12 lines tall.
    std::string joined;
    std::size_t m = 0, s = 0;
    while (s < statsBox.size()) {
      std::size_t sEnd = statsBox.find('\n', s);
      if (m < menuBox.size()) {
        std::size_t mEnd = menuBox.find('\n', m);
        joined += menuBox.substr(m, mEnd - m);
        m = mEnd + 1;
      } else {
        joined += std::string(19, ' ');
      }
      joined += statsBox.substr(s, sEnd - s + 1);
      s = sEnd + 1;
    }
    return Box("Brassvane - Corruption", 75) + joined;
  }

  static std::string GameOverScreen() {
    CheckStats();
    CombatStats();
    return Box("GAME OVER, you worthless sack of donut glaze!!!") + Box(game.stats) +
           Box(game.statsCombat) + "\nThe game will exit now...\n" + Pause();
  }
};

TEST_F(MainMenuTest, QuitShowsTheGameOverScreenBelowTheHeadquarters) {
  game.PlayerName = "Sam";
  Input("q\n\n");
  MainMachine();
  const std::string hq = Headquarters();
  EXPECT_EQ(Visible(TakeOutput()),
            Visible(std::string(kClear) + hq + Prompt("Sam") + GameOverScreen()));
}

TEST_F(MainMenuTest, UnknownWordsRedrawWithoutClearing) {
  game.PlayerName = "Sam";
  Input("hit\n\n\n  hh  Q\n");
  MainMachine();
  const std::string hq = Headquarters() + Prompt("Sam");
  EXPECT_EQ(Visible(TakeOutput()), Visible(std::string(kClear) + hq + hq + hq + GameOverScreen()));
}

TEST_F(MainMenuTest, BreakRoomFlashesAndEntersTheMenuAnew) {
  game.PlayerName = "Sam";
  Input("b\nq\n");
  MainMachine();
  const std::string hq = Headquarters() + Prompt("Sam");
  EXPECT_EQ(Visible(TakeOutput()), Visible(std::string(kClear) + hq + "Not Implemented\n" +
                                           std::string(kClear) + hq + GameOverScreen()));
}

TEST_F(MainMenuTest, EndOfInputEndsTheGameLikeQuit) {
  game.PlayerName = "Sam";
  Input("zz\n");
  MainMachine();
  const std::string hq = Headquarters() + Prompt("Sam");
  EXPECT_EQ(Visible(TakeOutput()), Visible(std::string(kClear) + hq + hq + GameOverScreen()));
}

TEST_F(MainMenuTest, StatsBoxGrowsWithTheNameWhileTheMenuBoxStays) {
  struct {
    std::string name;
    std::size_t statsWidth;
  } cases[] = {{"", 27},
               {"  Sam  ", 27},
               {std::string(30, 'n'), 32},
               {"東京", 27},
               {std::string(20, '\xff'), 27}};
  for (const auto& c : cases) {
    game.PlayerName = c.name;
    ScreenMachine();
    const std::string out = TakeOutput();
    const std::size_t hqStart = out.find("┌─────────────────┐");  // the menu box's top
    ASSERT_NE(hqStart, std::string::npos);
    CheckStats();
    // The stats box's top edge follows the menu box's directly, with no gap.
    std::string statsTop = "┌";
    for (std::size_t i = 0; i + 2 < c.statsWidth; ++i) statsTop += "─";
    statsTop += "┐\n";
    EXPECT_EQ(out.substr(hqStart + std::string("┌─────────────────┐").size(), statsTop.size()),
              statsTop)
        << c.name;
  }
}

TEST_F(MainMenuTest, PromptShowsTheNameInGreenAtTrueColour) {
  game.PlayerName = " Sam ";
  Depth(ColorDepth::TrueColor);
  PromptChoice();
  EXPECT_EQ(TakeOutput(), "Your choice,\n\033[38;2;19;130;11m Sam \033[0m>");
}

}  // namespace
}  // namespace brassvane::testing
