/*
 * Plays visits to the doctor's office from queued input lines and compares the whole transcript,
 * the returned exit, the money and the diseases with expected ones. A test sets up the shared game
 * state and queues its input first, then calls DoctorsOffice and takes the output. The expected
 * text is joined from the office screen, the cure screen and an ending that depends on the answer.
 * The true-colour test spells its transcript out instead, because the helpers describe the screens
 * without colour.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/input.hpp"
#include "console/style.hpp"
#include "locations/doctors_office.hpp"
#include "locations/exit.hpp"
#include "state/counter.hpp"
#include "state/game_state.hpp"
#include "support/harness.hpp"
#include "support/reference_render.hpp"

namespace brassvane::testing {
namespace {

class DoctorsOfficeTest : public GameTest {};

std::string Office() {
  return std::string(kClearScreen) + Box(doctorsRoomText, 75) + Prompt(kPlayerName);
}

std::string CureScreen() {
  return std::string(kClearScreen) + Box("Doctor's Miracle STD/STI Cures", 75) +
         "\n"
         "You encounter  the doctor.\n"
         "\n"
         "Do you want to cure you or your 'friends' STD/STI for $100?\n"
         "\n"
         "(Y)es\n"
         "(N)o\n";
}

// Every row of the cure question, from the office prompt on. Only the declines clear the
// screen first, and a decline with nothing to cure does not pause.
TEST_F(DoctorsOfficeTest, CureQuestionRows) {
  struct Case {
    // The name labels a failure. money and diseases are the state before the visit, the want
    // fields the state after it, and after is the text expected below the cure screen.
    std::string name;
    Counter money, diseases;
    std::string answer;
    Counter wantMoney, wantDiseases;
    std::string after;
  };
  const std::string paid = "You pay the doctor $100 and you and/or your 'friends' are cured.\n";
  const std::string poor = "You're too poor to cure your diseases.\n";
  const std::string noCure = std::string(kClearScreen) + "No cure for you. I guess.\n";
  const std::string stillSick = "But you still have a disease.\n";
  // The price is 100: with 100 the player ends at 0, with 99 nothing is taken. The 150 row pays
  // down to 50 although there is no disease, so being healthy does not block the sale. A single y
  // or Y accepts, while "yes" counts as a decline.
  const std::vector<Case> cases = {
      {"exactly the price", 100, 4, "y", 0, 0, paid + Pause()},
      {"paid with nothing to cure", 150, 0, "Y", 50, 0, paid + Pause()},
      {"too poor and sick", 99, 2, "y", 99, 2, poor + "But you still have a diseases.\n" + Pause()},
      {"too poor and healthy", 99, 0, "y", 99, 0, poor + "\n" + Pause()},
      {"n, healthy", 500, 0, "n", 500, 0, noCure},
      {"yes, healthy", 500, 0, "yes", 500, 0, noCure},
      {"n, sick", 500, 3, "n", 500, 3, noCure + stillSick + Pause()},
      {"yes, sick", 500, 3, "yes", 500, 3, noCure + stillSick + Pause()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewGame();
    game.money = c.money;
    game.diseases = c.diseases;
    // The c opens the cure question, the next line answers it, and the empty line is there for the
    // pause.
    Input("c\n" + c.answer + "\n\n");

    EXPECT_EQ(DoctorsOffice(), Exit::EnterMenu);
    EXPECT_EQ(Visible(TakeOutput()), Visible(Office() + CureScreen() + c.after));
    EXPECT_EQ(game.money, c.wantMoney);
    EXPECT_EQ(game.diseases, c.wantDiseases);
  }
}

TEST_F(DoctorsOfficeTest, AnyOtherWordHeadsBackToHeadquarters) {
  for (const std::string word : {"r", "R", "cure", "cc", "x"}) {
    SCOPED_TRACE(word);
    NewGame();
    // A disease is present, so a word such as "cure" or "cc" that wrongly opened the cure question
    // would show in the transcript.
    game.diseases = 2;
    Input(word + "\n\nleft");

    EXPECT_EQ(DoctorsOffice(), Exit::EnterMenu);
    EXPECT_EQ(Visible(TakeOutput()),
              Visible(Office() + std::string(kClearScreen) + "You head back to HQ.\n" + Pause()));
    EXPECT_EQ(game.money, 1800);
    EXPECT_EQ(game.diseases, 2);
    EXPECT_EQ(ReadChoiceWord(), "left");  // the pause took exactly its own line
  }
}

TEST_F(DoctorsOfficeTest, EndOfInputAtEitherReadEndsTheGame) {
  Input("");
  EXPECT_EQ(DoctorsOffice(), Exit::EndGame);
  EXPECT_EQ(Visible(TakeOutput()), Visible(Office()));

  game.diseases = 3;
  // The line with one space holds no word, so the read of the answer runs on to the end of the
  // input. The cure is neither paid for nor given.
  Input("C\n \n");
  EXPECT_EQ(DoctorsOffice(), Exit::EndGame);
  EXPECT_EQ(Visible(TakeOutput()), Visible(Office() + CureScreen()));
  EXPECT_EQ(game.money, 1800);
  EXPECT_EQ(game.diseases, 3);
}

TEST_F(DoctorsOfficeTest, CureAtTrueColour) {
  Depth(ColorDepth::TrueColor);
  game.diseases = 1;
  Input("c\ny\n\n");
  EXPECT_EQ(DoctorsOffice(), Exit::EnterMenu);

  // Renders a whole block in its style and ends its line, which takes the place of Box in this
  // test.
  auto shown = [](const Style& style, std::string_view text) {
    return Render(style, text, ColorDepth::TrueColor) + "\n";
  };
  // The player's name and "the doctor." carry their colour codes as literals. The question and the
  // paid message stay uncoloured.
  const std::string want =
      std::string(kClearScreen) + shown(storyStyle, doctorsRoomText) +
      "Your choice,\n\033[38;2;19;130;11mSam\033[0m>" + std::string(kClearScreen) +
      shown(storyStyle, "Doctor's Miracle STD/STI Cures") +
      "\nYou encounter  \033[38;2;242;11;11mthe doctor.\033[0m\n\n"
      "Do you want to cure you or your 'friends' STD/STI for $100?\n\n(Y)es\n(N)o\n"
      "You pay the doctor $100 and you and/or your 'friends' are cured.\n" +
      shown(statsStyle, "Mash the 'Enter' key!");
  EXPECT_EQ(Visible(TakeOutput()), Visible(want));
  EXPECT_EQ(game.money, 1700);
  EXPECT_EQ(game.diseases, 0);
}

}  // namespace
}  // namespace brassvane::testing
