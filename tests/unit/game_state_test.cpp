/*
 * Checks the two text sheets built from the global game state. CheckStats rebuilds game.stats and
 * CombatStats rebuilds game.statsCombat, so a test sets fields first, calls the builder, and then
 * reads the string. CombatStats also raises the level, which makes it more than a formatter.
 */
#include <gtest/gtest.h>

#include "state/game_state.hpp"

namespace brassvane {
namespace {

class Sheets : public ::testing::Test {
 protected:
  // All tests share the one global game, so each must start from a reset or it would see the
  // values left by the test before.
  void SetUp() override { ResetGameState(); }
};

// Pins the sheet byte for byte, including the uneven spacing around colons and the absence of a
// final line feed.
TEST_F(Sheets, InitialPlayerSheet) {
  game.PlayerName = "Sam";
  CheckStats();
  EXPECT_EQ(game.stats,
            "PLAYER STATS\n\nName \nSam\nHit Points: 200\nCondoms: 0\nMoney: $1800\nEscorts:0\n"
            "Cocaine (1 gram bags): 0\nFentanyl (100/mg bags): 0\nLSD (tabs): 0\nDays Left: 30");
}

TEST_F(Sheets, InitialCombatSheet) {
  game.PlayerName = "Sam";
  CombatStats();
  EXPECT_EQ(game.statsCombat,
            "Name: Sam\nHit Points: 200\nLevel :1\nMoney: $1800\nExperience :0\n"
            "Bum Fights Left: 25");
}

// A reset leaves both sheets empty; they are not filled until their builder runs.
TEST_F(Sheets, EmptyBeforeTheFirstRebuild) {
  EXPECT_EQ(game.stats, "");
  EXPECT_EQ(game.statsCombat, "");
}

// The minus sign comes after the dollar sign, the lowest counter value prints in full, and an
// empty name still keeps its line.
TEST_F(Sheets, NegativeAndExtremeValuesAndEmptyName) {
  game.money = -250;
  game.playerHP = Counter::kMin;
  CheckStats();
  CombatStats();
  EXPECT_NE(game.stats.find("\nName \n\nHit Points: -9223372036854775808\n"), std::string::npos);
  EXPECT_NE(game.stats.find("\nMoney: $-250\n"), std::string::npos);
  EXPECT_EQ(game.statsCombat.substr(0, 7), "Name: \n");
  EXPECT_NE(game.statsCombat.find("\nMoney: $-250\n"), std::string::npos);
}

// The values are distinct and occur in no number of a freshly reset sheet, so a match could only
// come from a hidden counter.
TEST_F(Sheets, HiddenCountersNeverShow) {
  game.diseases = 111;
  game.offspring = 222;
  game.childsupport = 333;
  game.paragonRank = 444;
  game.renegadeRank = 555;
  CheckStats();
  CombatStats();
  for (const char* hidden : {"111", "222", "333", "444", "555"}) {
    EXPECT_EQ(game.stats.find(hidden), std::string::npos) << hidden;
    EXPECT_EQ(game.statsCombat.find(hidden), std::string::npos) << hidden;
  }
}

// The threshold is inclusive: 999 keeps level 1 and 1000 gives 2. More experience does not go past
// 2, and level 2 stays with experience 0. CheckStats runs first in each round to show that it
// leaves the level alone.
TEST_F(Sheets, LevelRuleSetsTwoAtOneThousandAndNeverLowers) {
  struct {
    Counter experience;
    Counter levelBefore;
    Counter levelAfter;
  } cases[] = {{999, 1, 1}, {1000, 1, 2}, {5000, 1, 2}, {0, 2, 2}, {Counter::kMax, 1, 2}};
  for (const auto& c : cases) {
    game.experience = c.experience;
    game.level = c.levelBefore;
    CheckStats();
    EXPECT_EQ(game.level, c.levelBefore) << "only the combat sheet applies the rule";
    CombatStats();
    EXPECT_EQ(game.level, c.levelAfter) << c.experience.value();
  }
}

}  // namespace
}  // namespace brassvane
