#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/text.hpp"
#include "headquarters/main_menu.hpp"
#include "state/game_state.hpp"
#include "support/harness.hpp"

namespace brassvane::testing {
namespace {

// Bytes that are not UTF-8 text and control characters, as a player may type or paste them:
// a stray continuation byte, an overlong form, a cut-off sequence, a surrogate, a code point
// past the last, NUL, a bell, an escape sequence and DEL.
const std::string kJunkName =
    std::string("\x80\xff\xc0\xaf\xe2\x82 \xed\xa0\x80\xf4\x90\x80\x80", 15) +
    std::string("\0\a\x1b[2J\x7f", 8) + "Sam";

class InvalidBytes : public GameTest {};

// Every framed block in a transcript, joined pairs included, has lines of one width from
// its top edge to the bottom edge that closes it, and every line ends on the frame.
void ExpectFramesClose(std::string_view transcript) {
  std::size_t boxes = 0;
  std::size_t top = 0;
  bool inBox = false;
  std::size_t lineNumber = 0;
  for (std::size_t start = 0; start < transcript.size();) {
    std::size_t end = transcript.find('\n', start);
    if (end == std::string_view::npos) end = transcript.size();
    std::string_view line = transcript.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // A clear may stand before the top edge on the same line.
    while (line.substr(0, kClearScreen.size()) == kClearScreen)
      line.remove_prefix(kClearScreen.size());
    if (!inBox && line.substr(0, 3) == "┌") {
      inBox = true;
      top = CellWidth(line);
      ++boxes;
    }
    if (!inBox) continue;
    EXPECT_EQ(CellWidth(line), top) << "line " << lineNumber << ": " << Visible(line);
    const std::string_view last = line.substr(line.size() < 3 ? 0 : line.size() - 3);
    EXPECT_TRUE(last == "│" || last == "┐" || last == "┘")
        << "line " << lineNumber << " leaves its frame open: " << Visible(line);
    if (line.find("└") != std::string_view::npos && line.find("│") == std::string_view::npos) {
      inBox = false;
    }
  }
  EXPECT_FALSE(inBox) << "a box is not closed";
  EXPECT_GT(boxes, 3u);
}

// Each invalid byte of the name is written as U+FFFD, one cell as the byte counted, and its
// controls are gone.
std::string Replaced(std::size_t bytes) {
  std::string replaced;
  for (std::size_t i = 0; i < bytes; ++i) replaced += "\xef\xbf\xbd";
  return replaced;
}
const std::string kShownName = Replaced(6) + " " + Replaced(7) + "Sam";

TEST_F(InvalidBytes, NameShowsInvalidBytesAsReplacementsInClosedFrames) {
  Input("\n" + kJunkName + "\r\nq\n");
  EXPECT_EQ(RunGame(), 0);
  EXPECT_EQ(game.PlayerName, kShownName);

  const std::string out = TakeOutput();
  ExpectFramesClose(out);
  // On the player sheet the name is a line of its own, padded inside the frame...
  const std::size_t width = CellWidth(kShownName);
  ASSERT_GT(width, 0u);
  EXPECT_NE(out.find("│" + kShownName + std::string(25 - width, ' ') + "│"), std::string::npos)
      << Visible(out);
  // ...in the prompt it stands as kept before the ">", and on the final combat sheet too.
  EXPECT_NE(out.find("Your choice,\n" + kShownName + ">"), std::string::npos);
  EXPECT_NE(out.find("│Name: " + kShownName), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - GameOverScreen().size()), GameOverScreen());
}

// Junk words at every prompt of every place: each is an answer that matches nothing, the
// game goes on, and it ends at the end of the input as always.
TEST_F(InvalidBytes, JunkAnswersAnywhereAreIgnored) {
  game.PlayerName = kJunkName;
  Input(
      "\xff\x1b[A\n"                     // main menu
      "h\n\xc3\n"                        // the street prompt
      "b\n\xe2\x80\n\n"                  // the fight round: walks away, then the pause
      "p\n\x01\x02\nc\n\xff\xfe\nr\n"    // property room and one of its purchase screens
      "r\n\x7f\nl\n\xed\xa0\x80\n\nr\n"  // red room, the lap dance asked and refused
      "d\n\x80\n\n"                      // the doctor, then the pause
      "g\n\xf0\x9f\n");  // the home scene's number: none read, so no answer is played
  Draws({EventChance(0), EnemyPick(0)});  // the street: no event, the first enemy
  MainMachine();

  EXPECT_EQ(game.money, 1800 + 500);  // the day end's taxes, nothing else
  EXPECT_EQ(game.days, 29);
  EXPECT_EQ(game.playerHP, 200);
  EXPECT_EQ(game.cocaines, 0);
  EXPECT_EQ(game.bumfights, 25);
  const std::string out = TakeOutput();
  ExpectFramesClose(out);
  EXPECT_NE(out.find("You go back to HQ."), std::string::npos);
  EXPECT_NE(out.find("You head back to HQ."), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - GameOverScreen().size()), GameOverScreen());
}

}  // namespace
}  // namespace brassvane::testing
