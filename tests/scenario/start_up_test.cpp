/*
 * Scripts keyboard input for the start-up sequence and for a whole game, then checks the captured
 * output and the name left in the shared `game` state. Input is queued before the call and output
 * is taken after it. The longest test walks the output with a moving offset, so nothing may appear
 * between the expected pieces.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "console/output.hpp"
#include "headquarters/main_menu.hpp"
#include "headquarters/start_up.hpp"
#include "state/game_state.hpp"
#include "support/harness.hpp"

namespace brassvane::testing {
namespace {

class StartUpTest : public GameTest {};

TEST_F(StartUpTest, ShowsTitlePicturePauseIntroAndReadsTheName) {
  // The empty line answers the pause. The next line is the name, which keeps its spaces but loses
  // the carriage return.
  Input("\n  Sam Spade \r\nq\n");
  StartUp();
  EXPECT_EQ(game.PlayerName, "  Sam Spade ");
  const std::string out = TakeOutput();

  std::size_t at = 0;
  // A failed ASSERT leaves only this lambda, so the offset stays put and later pieces fail too:
  // read the first failure.
  const auto expectNext = [&](const std::string& piece) {
    ASSERT_EQ(Visible(out.substr(at, piece.size())), Visible(piece)) << "at offset " << at;
    at += piece.size();
  };
  expectNext(Box("Brassvane - Corruption"));
  // The picture: twenty lines padded to 64 cells, and a last line of 64 spaces.
  for (int line = 0; line < 20; ++line) {
    const std::size_t feed = out.find('\n', at);
    ASSERT_NE(feed, std::string::npos);
    const std::size_t length = feed - at;
    EXPECT_EQ(length, 64u) << "picture line " << line;
    at = feed + 1;
  }
  expectNext(std::string(64, ' ') + "\n");
  expectNext(Pause());
  expectNext(std::string(kClearScreen));
  expectNext(Box("Brassvane - Corruption", 75));
  const std::size_t introEnd = out.find("Enter your damned name, Constable: ", at);
  ASSERT_NE(introEnd, std::string::npos);
  const std::string introBox = out.substr(at, introEnd - at);
  EXPECT_EQ(std::count(introBox.begin(), introBox.end(), '\n'), 15) << "a box of thirteen lines";
  at = introEnd;
  expectNext("Enter your damned name, Constable: ");
  expectNext(std::string(kClearScreen));
  EXPECT_EQ(at, out.size());
}

TEST_F(StartUpTest, NameAtEndOfInputIsWhateverWasLeft) {
  Input("\nNoLineEnd");
  StartUp();
  EXPECT_EQ(game.PlayerName, "NoLineEnd");
}

TEST_F(StartUpTest, EmptyInputStillEndsWithTheGameOverScreen) {
  EXPECT_EQ(RunGame(), 0);
  const std::string out = TakeOutput();
  EXPECT_EQ(game.PlayerName, "");
  // The box follows the prompt's > directly, with no line feed between.
  std::string ending = ">";
  ending += Box("GAME OVER, you worthless sack of donut glaze!!!");
  EXPECT_NE(out.find(ending), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - Pause().size()), Pause());
}

}  // namespace
}  // namespace brassvane::testing
