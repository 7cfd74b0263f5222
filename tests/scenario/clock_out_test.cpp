#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "console/input.hpp"
#include "console/style.hpp"
#include "headquarters/clock_out.hpp"
#include "headquarters/main_menu.hpp"
#include "locations/exit.hpp"
#include "locations/woman_picture.hpp"
#include "state/counter.hpp"
#include "state/game_state.hpp"
#include "support/harness.hpp"
#include "support/reference_render.hpp"

namespace brassvane::testing {
namespace {

// Every counter, so a test can tell that a path changed none of them.
auto Counters() {
  return std::make_tuple(game.money, game.days, game.level, game.bumfights, game.playerHP,
                         game.condoms, game.diseases, game.experience, game.escorts, game.cocaines,
                         game.fentanyl, game.LSD, game.offspring, game.childsupport,
                         game.paragonRank, game.renegadeRank);
}

std::string Home() {
  return std::string(kClearScreen) + Box(wifeyText, 75) + Prompt(kPlayerName);
}

std::string NewDay() {
  return std::string(kClearScreen) + Box("It is a new day!");
}

std::string Booked(Counter money) {
  std::ostringstream line;
  line << "Cha ching! You now have  " << money.value() << "\n";
  return line.str();
}

std::string RunOut() {
  return NewDay() + "You have run out of days...\n" + Pause();
}

class ClockOutTest : public GameTest {};

const std::string strike = "You punch your wife square in the face.\n";
const std::string cocaineStrike =
    "You pull out a kilogram of cocaine and smash it open over your own face.\n"
    "COCAINE CRUSADE!!!\n" +
    strike + "For reasons nobody understands, you have turned into a pirate. Arrr!\n";
const std::string escape =
    "You swing at your wife, but she ducks and runs straight out of the\n"
    "front door.\n"
    "Whatever. It's not like she has anybody to call for help.\n";

// Each answer's outcome sits between the prompt and the day end's clear; the day itself is
// booked the same way whatever the answer.
TEST_F(ClockOutTest, AnswersPlayTheirOutcomeThenTheDayEnds) {
  struct Case {
    std::string name;
    std::string input;
    std::vector<std::int64_t> draws;
    Counter cocaines;
    std::string outcome;
  };
  const std::vector<Case> cases = {
      {"1, chance 0, no cocaine", "1\n\n", {0}, 0, strike + Pause()},
      {"1, chance 50, no cocaine", "1\n\n", {50}, 0, strike + Pause()},
      {"1, chance 0, cocaine",
       "1\n\n",
       {0},
       1,
       cocaineStrike + Pause() + std::string(kClearScreen)},
      {"1, chance 50, cocaine",
       "1\n\n",
       {50},
       3,
       cocaineStrike + Pause() + std::string(kClearScreen)},
      {"1, chance 51, no cocaine", "1\n\n", {51}, 0, std::string(kClearScreen) + escape + Pause()},
      {"1, chance 51, cocaine", "1\n\n", {51}, 3, std::string(kClearScreen) + escape + Pause()},
      {"1, chance 99, cocaine", "1\n\n", {99}, 3, std::string(kClearScreen) + escape + Pause()},
      {"2",
       "2\n\n",
       {},
       0,
       Box(womanPictureText) +
           "You force yourself on your wife.\n\n"
           "Afterwards she sits on the edge of the bed, staring at the wall in silence.\n" +
           Pause()},
      {"3", "3\n", {}, 0, "You take some of your drugs. You are enjoying your life for once.\n"},
      {"4", "4\n", {}, 0, ""},
      {"0", "0\n", {}, 0, ""},
      {"-1", "-1\n", {}, 0, ""},
      {"x (failed read)", "x\n", {}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewGame();
    game.cocaines = c.cocaines;
    for (std::int64_t draw : c.draws) Draws({Percent(draw)});
    Input(c.input);
    const std::size_t drawsBefore = DrawRanges().size();

    EXPECT_EQ(ClockOut(), Exit::EnterMenu);
    EXPECT_EQ(Visible(TakeOutput()), Visible(Home() + c.outcome + NewDay() + Booked(2300)));
    EXPECT_EQ(game.cocaines, c.cocaines);  // the cocaine is shown, never used up
    ASSERT_EQ(DrawRanges().size() - drawsBefore, c.draws.size());
    if (!c.draws.empty()) {
      EXPECT_EQ(DrawRanges().back(), (std::pair<std::int64_t, std::int64_t>(0, 99)));
    }
    EXPECT_EQ(ReadChoiceWord(), std::nullopt) << "something was left in the input";
  }
}

TEST_F(ClockOutTest, DayEndBooksTheDay) {
  struct Case {
    std::string name;
    Counter days, money, escorts, offspring, diseases;
    Counter wantDays, wantBumfights, wantChildsupport, wantMoney;
  };
  const Counter max = Counter::kMax;
  const std::vector<Case> cases = {
      {"worked example", 30, 1800, 2, 1, 3, 29, 7, 100, 3125},
      {"healthy: full fights, support replaced", 30, 1800, 0, 0, 0, 29, 25, 0, 2300},
      {"one disease", 30, 1800, 0, 0, 1, 29, 9, 0, 2275},
      {"ten diseases", 30, 1800, 0, 0, 10, 29, 0, 0, 2050},
      {"twelve diseases", 30, 1800, 0, 0, 12, 29, -2, 0, 2000},
      {"children and diseases, no escorts", 30, 1800, 0, 3, 10, 29, 0, 300, 1750},
      {"money negative", 30, -1000, 0, 0, 0, 29, 25, 0, -500},
      {"money goes negative", 12, 100, 0, 10, 0, 11, 25, 1000, -400},
      {"last day booked", 1, 1800, 0, 0, 0, 0, 25, 0, 2300},
      {"income saturates", 30, 1800, max, 0, 0, 29, 25, 0, max},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewGame();
    game.days = c.days;
    game.money = c.money;
    game.escorts = c.escorts;
    game.offspring = c.offspring;
    game.diseases = c.diseases;
    game.bumfights = 3;        // what was left of the day is lost
    game.childsupport = 4000;  // the old charge is replaced, not added to
    Input("4\n");

    EXPECT_EQ(ClockOut(), Exit::EnterMenu);
    EXPECT_EQ(Visible(TakeOutput()), Visible(Home() + NewDay() + Booked(c.wantMoney)));
    EXPECT_EQ(game.days, c.wantDays);
    EXPECT_EQ(game.bumfights, c.wantBumfights);
    EXPECT_EQ(game.childsupport, c.wantChildsupport);
    EXPECT_EQ(game.money, c.wantMoney);
    EXPECT_EQ(std::make_tuple(game.escorts, game.offspring, game.diseases),
              std::make_tuple(c.escorts, c.offspring, c.diseases));
  }
}

// Days 1 is booked like any other; the clock-out that then finds 0 plays the home scene,
// shows the new day and ends the game after one pause, with nothing booked.
TEST_F(ClockOutTest, ClockOutWithNoDaysLeftEndsTheGame) {
  game.days = 1;
  game.money = 1234;
  game.escorts = 2;
  game.offspring = 1;
  game.diseases = 3;
  Input("4\n2\nleft\n");
  EXPECT_EQ(ClockOut(), Exit::EnterMenu);
  EXPECT_EQ(game.days, 0);
  TakeOutput();

  const auto before = Counters();
  EXPECT_EQ(ClockOut(), Exit::EndGame);
  const std::string answerTwo =
      Box(womanPictureText) +
      "You force yourself on your wife.\n\n"
      "Afterwards she sits on the edge of the bed, staring at the wall in silence.\n" +
      Pause();
  EXPECT_EQ(Visible(TakeOutput()), Visible(Home() + answerTwo + RunOut()));
  EXPECT_EQ(Counters(), before);
  EXPECT_EQ(ReadChoiceWord(), std::nullopt) << "the pause left something";

  game.days = -3;
  Input("4\n");
  EXPECT_EQ(ClockOut(), Exit::EndGame);
  EXPECT_EQ(Visible(TakeOutput()), Visible(Home() + RunOut()));
  EXPECT_EQ(game.days, -3);
}

TEST_F(ClockOutTest, EndOfInputAtTheQuestionEndsTheGameWithoutADayEnd) {
  // Among them answers that the end of input cuts off before they are a number.
  for (const std::string input : {"", " \n\t\r\n", "-", "+", "0x", "0b", "12_"}) {
    SCOPED_TRACE(Visible(input));
    NewGame();
    Input(input);
    const auto before = Counters();
    EXPECT_EQ(ClockOut(), Exit::EndGame);
    EXPECT_EQ(Visible(TakeOutput()), Visible(Home()));
    EXPECT_EQ(Counters(), before);
  }
}

TEST_F(ClockOutTest, CocaineStrikeAtTrueColour) {
  Depth(ColorDepth::TrueColor);
  game.cocaines = 1;
  Draws({Percent(50)});
  Input("1\n\n");
  EXPECT_EQ(ClockOut(), Exit::EnterMenu);

  auto shown = [](const Style& style, std::string_view text) {
    return Render(style, text, ColorDepth::TrueColor) + "\n";
  };
  auto redLine = [](std::string_view text) {
    return "\033[38;2;242;11;11m" + std::string(text) + "\033[0m\n";
  };
  const std::string want =
      std::string(kClearScreen) + shown(pinkStyle, wifeyText) +
      "Your choice,\n\033[38;2;19;130;11mSam\033[0m>" +
      redLine("You pull out a kilogram of cocaine and smash it open over your own face.") +
      redLine("COCAINE CRUSADE!!!") + redLine("You punch your wife square in the face.") +
      redLine("For reasons nobody understands, you have turned into a pirate. Arrr!") +
      shown(statsStyle, "Mash the 'Enter' key!") + std::string(kClearScreen) +
      std::string(kClearScreen) + shown(borderStyle, "It is a new day!") +
      "Cha ching! You now have  2300\n";
  EXPECT_EQ(Visible(TakeOutput()), Visible(want));
}

// The headquarters screen with the prompt below it, as written with no colour.
std::string Headquarters() {
  return HeadquartersScreen() + Prompt(kPlayerName);
}

// What a failed number read leaves behind goes to the menu's next read: "3abc" answers 3,
// the a ends the number, and bc matches no letter, so the menu redraws below itself.
TEST_F(ClockOutTest, LeftoversOfTheAnswerGoToTheMenu) {
  Input("g\n3abc\n");
  const std::string first = Headquarters();
  MainMachine();
  const std::string out = TakeOutput();
  const std::string next = Headquarters();
  EXPECT_EQ(game.days, 29);
  EXPECT_EQ(
      Visible(out),
      Visible(std::string(kClearScreen) + first + Home() +
              "You take some of your drugs. You are enjoying your life for once.\n" + NewDay() +
              Booked(2300) + std::string(kClearScreen) + next + next + GameOverScreen()));
}

// A sign as the last bytes of the input is no answer: the game ends from the question, and its
// last screen shows the day as it was, with nothing booked.
TEST_F(ClockOutTest, AnswerCutOffByTheEndOfInputEndsTheGameWithTheDayUntouched) {
  Input("g\n-");
  const std::string first = Headquarters();
  MainMachine();
  EXPECT_EQ(Visible(TakeOutput()),
            Visible(std::string(kClearScreen) + first + Home() + GameOverScreen()));
  EXPECT_EQ(game.days, 30);
  EXPECT_EQ(game.money, 1800);
}

// A whole working life from the title screen: thirty days booked, then the thirty-first
// clock-out runs out of days, pauses, and the game-over screen ends the run with status 0.
TEST_F(ClockOutTest, ThirtyOneClockOutsEndTheGame) {
  std::string menuPart;
  for (int day = 0; day <= 30; ++day) {
    game.days = 30 - day;
    game.money = 1800 + 500 * day;
    menuPart += std::string(kClearScreen) + Headquarters() + Home();
    menuPart += day < 30 ? NewDay() + Booked(1800 + 500 * (day + 1)) : RunOut();
  }
  menuPart += GameOverScreen();
  ResetGameState();

  std::string input = "\nSam\n";
  for (int day = 0; day < 31; ++day) input += day % 2 == 0 ? "g\n4\n" : "G 0\n";
  Input(input + "\n");
  EXPECT_EQ(RunGame(), 0);

  const std::string out = TakeOutput();
  ASSERT_GE(out.size(), menuPart.size());
  const std::string startUpEnd = "Enter your damned name, Constable: " + std::string(kClearScreen);
  const std::size_t split = out.size() - menuPart.size();
  EXPECT_EQ(out.substr(split - startUpEnd.size(), startUpEnd.size()), startUpEnd);
  EXPECT_EQ(Visible(out.substr(split)), Visible(menuPart));
  EXPECT_EQ(game.days, 0);
  EXPECT_EQ(game.money, 16800);
  EXPECT_EQ(ReadChoiceWord(), std::nullopt) << "something was left in the input";
}

}  // namespace
}  // namespace brassvane::testing
