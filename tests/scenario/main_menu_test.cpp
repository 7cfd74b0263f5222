/*
 * Runs the headquarters menu from queued input and checks what it draws, when it clears the screen
 * and how it ends. The menu clears when it is entered and redraws below the old text after an
 * unknown word, so the expected transcripts differ mainly in where the clear stands. Other tests
 * draw the screen or the prompt alone, to check how the player's name affects them.
 */
#include <gtest/gtest.h>

#include "console/output.hpp"
#include "headquarters/main_menu.hpp"
#include "headquarters/start_up.hpp"
#include "locations/dialogue.hpp"
#include "state/game_state.hpp"
#include "support/harness.hpp"

namespace brassvane::testing {
namespace {

class MainMenuTest : public GameTest {
 protected:
  // Some tests call this before taking the output, which works as long as building the screen adds
  // nothing to the captured text.
  static std::string Headquarters() { return HeadquartersScreen(); }
};

TEST_F(MainMenuTest, QuitShowsTheGameOverScreenBelowTheHeadquarters) {
  Input("q\n\n");
  MainMachine();
  const std::string hq = Headquarters();
  EXPECT_EQ(Visible(TakeOutput()),
            Visible(std::string(kClearScreen) + hq + Prompt(kPlayerName) + GameOverScreen()));
}

TEST_F(MainMenuTest, UnknownWordsRedrawWithoutClearing) {
  // Words are read across blank lines and spaces, so this gives three answers: "hit", "hh" and
  // "Q". The first two begin with a menu key but are not one, and each costs one redraw.
  Input("hit\n\n\n  hh  Q\n");
  MainMachine();
  const std::string hq = Headquarters() + Prompt(kPlayerName);
  EXPECT_EQ(Visible(TakeOutput()),
            Visible(std::string(kClearScreen) + hq + hq + hq + GameOverScreen()));
}

TEST_F(MainMenuTest, BreakRoomFlashesAndEntersTheMenuAnew) {
  // The message has no pause, so the q on the next line is already the answer to the new menu.
  Input("b\nq\n");
  MainMachine();
  const std::string hq = Headquarters() + Prompt(kPlayerName);
  EXPECT_EQ(Visible(TakeOutput()), Visible(std::string(kClearScreen) + hq + "Not Implemented\n" +
                                           std::string(kClearScreen) + hq + GameOverScreen()));
}

TEST_F(MainMenuTest, EndOfInputEndsTheGameLikeQuit) {
  Input("zz\n");
  MainMachine();
  const std::string hq = Headquarters() + Prompt(kPlayerName);
  EXPECT_EQ(Visible(TakeOutput()), Visible(std::string(kClearScreen) + hq + hq + GameOverScreen()));
}

TEST_F(MainMenuTest, StatsBoxGrowsWithTheNameWhileTheMenuBoxStays) {
  // A name of up to 25 cells keeps the box at 27; 30 cells widen it to 32, the name plus two
  // edges. The last two names tell cells from bytes: two wide characters take 4 cells, and 20
  // invalid bytes take 20 cells although their replacements take 60 bytes.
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
    // Adds the width less two dashes, 25 for a width of 27, since the corners take the other two
    // cells.
    for (std::size_t i = 0; i + 2 < c.statsWidth; ++i) statsTop += "─";
    statsTop += "┐\n";
    EXPECT_EQ(out.substr(hqStart + std::string("┌─────────────────┐").size(), statsTop.size()),
              statsTop)
        << c.name;
  }
}

// Editing keys, a pasted colour and a window title typed into the name: the terminal would act
// on them, so the headquarters screen shows the name without them, its frames closed.
TEST_F(MainMenuTest, NameTypedWithControlsShowsCleanedOnTheHeadquartersScreen) {
  // The first empty line is used up before the name is read, and the q is left for MainMachine.
  // The cursor moves and the DEL are dropped, not carried out, so no letter of "Samuel" is lost.
  Input("\nSam\033[32muel\033[D\033[D\177\033]0;x\a\r\nq\n");
  StartUp();
  EXPECT_EQ(game.PlayerName, "Samuel");
  // Throws away the start-up text, so that the next take holds the menu alone.
  TakeOutput();
  MainMachine();
  const std::string out = TakeOutput();
  EXPECT_EQ(Visible(out), Visible(std::string(kClearScreen) + Headquarters() + Prompt("Samuel") +
                                  GameOverScreen()));
}

TEST_F(MainMenuTest, PromptShowsTheNameInGreenAtTrueColour) {
  // The spaces around the name must survive in the prompt, inside the colour codes.
  game.PlayerName = " Sam ";
  Depth(ColorDepth::TrueColor);
  PromptChoice();
  EXPECT_EQ(TakeOutput(), "Your choice,\n\033[38;2;19;130;11m Sam \033[0m>");
}

}  // namespace
}  // namespace brassvane::testing
