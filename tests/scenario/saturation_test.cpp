#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "headquarters/main_menu.hpp"
#include "state/counter.hpp"
#include "state/game_state.hpp"
#include "support/harness.hpp"

namespace brassvane::testing {
namespace {

constexpr std::int64_t kMax = Counter::kMax;
constexpr std::int64_t kMin = Counter::kMin;

// Games played through the main menu with counters pushed towards the limits: every counter
// must stop at the limit it runs into, never wrap round to the other sign.
class Saturation : public GameTest {};

// Every amount of money shown on a sheet, in the order shown.
std::vector<std::int64_t> MoneyShown(std::string_view output) {
  std::vector<std::int64_t> shown;
  constexpr std::string_view label = "Money: $";
  for (std::size_t at = output.find(label); at != std::string_view::npos;
       at = output.find(label, at + 1)) {
    const char* first = output.data() + at + label.size();
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(first, output.data() + output.size(), value);
    EXPECT_EQ(ec, std::errc()) << "not a number after " << label;
    shown.push_back(value);
  }
  return shown;
}

// At level 2 a win doubles the money and adds 300: about sixty wins carry the starting
// 1800 dollars past the largest counter. From then on the money stays at the limit.
TEST_F(Saturation, LevelTwoWinsDoubleTheMoneyUpToTheLimitAndNoFurther) {
  game.experience = 1000;                   // level 2 from the first street screen
  game.cocaines = 100'000'000'000'000'000;  // 100 x cocaines overflows at the first win
  constexpr int kWins = 70;
  std::string input = "h\n";
  for (int i = 0; i < kWins; ++i) {
    input += "b\nf\n\nf\n\nf\n\n";  // three hits of 80 beat a bum of 200
    Draws({EventChance(0), EnemyPick(0), HitChance(99), HitChance(99), HitChance(99)});
  }
  input += "r\n";
  Input(input);
  MainMachine();

  EXPECT_EQ(game.money, kMax);
  EXPECT_EQ(game.experience, kMax);
  EXPECT_EQ(game.level, 2);
  EXPECT_EQ(game.bumfights, 25 - 2 * kWins);

  const std::vector<std::int64_t> shown = MoneyShown(TakeOutput());
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), kMax);
  int atLimit = 0;
  for (std::size_t i = 1; i < shown.size(); ++i) {
    EXPECT_GE(shown[i], shown[i - 1]) << "the money fell (wrapped?) after showing " << i;
    atLimit += shown[i] == kMax;
  }
  EXPECT_GT(atLimit, 10) << "the limit was reached too late to show it holds";
}

// A level-2 win books money x 2 + 300 worked out whole: a debt that doubles past the bottom
// stays there, and one whose double lands within 300 of it keeps what the 300 leaves.
TEST_F(Saturation, LevelTwoWinDoublesADebtOnceAndAddsThe300ToTheExactResult) {
  const struct {
    std::int64_t before;
    std::int64_t after;
  } cases[] = {
      {kMin, kMin},
      {-4'611'686'018'427'388'054, kMin},  // doubled, exactly 300 below the bottom
      {-4'611'686'018'427'388'053, -9'223'372'036'854'775'806},
      {-4'611'686'018'427'387'905, -9'223'372'036'854'775'510},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    NewGame();
    game.experience = 1000;
    game.money = c.before;
    Draws({EventChance(0), EnemyPick(0), HitChance(99), HitChance(99), HitChance(99)});
    Input("h\nb\nf\n\nf\n\nf\n\nr\n");
    MainMachine();
    EXPECT_EQ(game.money, c.after);
    EXPECT_EQ(game.experience, 1400);
    EXPECT_TRUE(AllDrawsUsed());
    TakeOutput();
  }
}

// The other ways a counter grows or shrinks without bound, each pushed over a limit.
struct Case {
  const char* name;
  std::function<void()> setUp;
  std::string input;  // after the main menu's prompt; the game ends with the input
  std::vector<ScriptedDraw> draws;
  std::function<void()> check;
};

TEST_F(Saturation, EveryUnboundedCounterStopsAtItsLimit) {
  const std::vector<Case> cases = {
      {"lap dances on credit raise hit points to the top and debt to the bottom",
       [] {
         game.playerHP = kMax - 150;
         game.money = kMin + 30;
       },
       "r\nl\ny\n\nl\ny\n\nl\ny\n\nr\n",
       {},
       [] {
         EXPECT_EQ(game.playerHP, kMax);
         EXPECT_EQ(game.money, kMin);
       }},
      {"an hour with a condom at the hit-point limit",
       [] {
         game.playerHP = kMax - 1;
         game.condoms = 1;
       },
       "r\nf\ny\nr\n",
       {},
       [] { EXPECT_EQ(game.playerHP, kMax); }},
      {"bought drugs pile up to the limit",
       [] {
         game.money = kMax;
         game.cocaines = kMax - 1;
         game.LSD = kMax - 3;
         game.fentanyl = kMax;
       },
       "p\nc\ny\n\nl\ny\n\nf\ny\n\nr\n",
       {},
       [] {
         EXPECT_EQ(game.cocaines, kMax);
         EXPECT_EQ(game.LSD, kMax);
         EXPECT_EQ(game.fentanyl, kMax);
       }},
      {"a fentanyl hit of the largest damage and a fortune that cannot double",
       [] {
         game.fentanyl = kMax;
         game.money = kMax - 1;
         game.experience = kMax - 10;
       },
       "h\nb\nf\n\nr\n",
       {EventChance(0), EnemyPick(0), HitChance(99)},
       [] {
         EXPECT_EQ(game.money, kMax);
         EXPECT_EQ(game.experience, kMax);
         EXPECT_EQ(game.fentanyl, kMax);
       }},
      {"a huge stable of persons books the largest income",
       [] {
         game.escorts = kMax / 100;
         game.money = kMax - 1000;
       },
       "g\n3\n",
       {},
       [] {
         EXPECT_EQ(game.money, kMax);
         EXPECT_EQ(game.days, 29);
       }},
      {"child support and disease charges sink a debt to the bottom",
       [] {
         game.offspring = kMax / 10;
         game.diseases = kMax / 5;
         game.money = kMin + 100;
       },
       "g\n3\n",
       {},
       [] {
         EXPECT_EQ(game.childsupport, kMax);
         // Worked out whole, the charges sink the debt far below the bottom: the taxes paid
         // in do not lift it off.
         EXPECT_EQ(game.money, kMin);
         EXPECT_EQ(game.bumfights, Counter(10) - Counter(kMax / 5));
       }},
      {"a day's booking whose steps leave the range and whose result does not",
       [] {
         game.offspring = 1;  // an income of -100
         game.money = kMin;
       },
       "g\n3\n",
       {},
       [] {
         // Saturated step by step, the charge would be lost at the bottom and MIN + 500 booked.
         EXPECT_EQ(game.money, kMin + 400);
         EXPECT_EQ(game.childsupport, 100);
       }},
      // The exact sum takes the whole charge, whatever the stored one is held to: the
      // escorts' 18,446,744,073,709,551,500 less 18,446,744,073,709,551,600 of child support.
      {"a charge past the limit set against an income past it",
       [] {
         game.money = 0;
         game.escorts = 36'893'488'147'419'103;
         game.offspring = 184'467'440'737'095'516;  // the largest counter over 50
         game.diseases = 1;
       },
       "g\n4\n",
       {},
       [] {
         EXPECT_EQ(game.money, 375);
         EXPECT_EQ(game.childsupport, kMax);
         EXPECT_EQ(game.bumfights, 9);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewGame();
    c.setUp();
    Draws(c.draws);
    Input(c.input);
    MainMachine();
    c.check();
    EXPECT_TRUE(AllDrawsUsed());
    TakeOutput();
  }
}

}  // namespace
}  // namespace brassvane::testing
