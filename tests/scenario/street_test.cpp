/*
 * Runs the street and its bum fights on scripted input and random draws, then checks the printed
 * text, the counters and the ranges drawn from. A street round may start with a punishment draw; B
 * then leads to the event draw, the choice of enemy and one chance per blow, with a further draw
 * for the object after a miss. Scripted draws have to be queued in exactly that order. Most tests
 * call HitTheStreets() directly, and one goes through the main menu to see what follows a beating.
 * The parameterised suites pair a small table of cases with one test body.
 */
#include <gtest/gtest.h>
#include <utf8proc.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/style.hpp"
#include "headquarters/main_menu.hpp"
#include "locations/random_events.hpp"
#include "locations/street.hpp"
#include "state/game_state.hpp"
#include "support/harness.hpp"
#include "support/reference_render.hpp"
#include "text/text.hpp"

namespace brassvane::testing {
namespace {

// Draws named for what they decide.
constexpr ScriptedDraw kNoEvent = EventChance(0);
// The event draw runs from 0 to 5, and 1 is the value that shows an event.
constexpr ScriptedDraw kEvent = EventChance(1);
// The top of the range from 0 to 99; a blow lands from 41 upwards, so 0 below is a sure miss.
constexpr ScriptedDraw kHit = HitChance(99);
constexpr ScriptedDraw kMiss = HitChance(0);
// The punishment draw runs from 0 to 2, and 1 is the value that punishes.
constexpr ScriptedDraw kPunish = PunishmentChance(1);

class StreetTest : public GameTest {
 protected:
};

std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

bool Contains(const std::string& haystack, std::string_view needle) {
  return haystack.find(needle) != std::string::npos;
}

// Takes the figures as text, so a test states what it expects instead of reading it back from the
// game. There is no final line feed; whatever shows the sheet adds it.
std::string Sheet(std::string_view hp, std::string_view level, std::string_view money,
                  std::string_view experience, std::string_view fights) {
  return "Name: Sam\nHit Points: " + std::string(hp) + "\nLevel :" + std::string(level) +
         "\nMoney: $" + std::string(money) + "\nExperience :" + std::string(experience) +
         "\nBum Fights Left: " + std::string(fights);
}

// The expected screens of a visit at one colour depth. The red pieces and the prompt's
// name are written out by hand, so a joining space caught inside a colour run shows.
struct Screens {
  ColorDepth depth;

  // Adds no line feed, unlike Shown(), because red pieces are joined to other text on the same
  // line.
  std::string Red(std::string_view text) const {
    if (depth == ColorDepth::None) return std::string(text);
    return "\033[38;2;242;11;11m" + std::string(text) + "\033[0m";
  }
  std::string Shown(const Style& style, std::string_view text) const {
    return Render(style, text, depth) + "\n";
  }
  // Any depth but None gets the true-colour prompt, so Screens suits just these two depths.
  std::string PromptAt() const {
    if (depth == ColorDepth::None) return Prompt(kPlayerName);
    return "Your choice,\n\033[38;2;19;130;11mSam\033[0m>";
  }
  std::string PauseAt() const { return Shown(statsStyle, "Mash the 'Enter' key!"); }

  // A street round without punishment: the two clears, the text, the sheet, the prompt.
  std::string Street(const std::string& sheet) const {
    // A punishment would be printed between these two clears.
    return std::string(kClearScreen) + std::string(kClearScreen) +
           Shown(storyStyle, hitTheStreetsText) + Shown(statsStyle, sheet) + PromptAt();
  }
  std::string Round(std::string_view enemy, std::string_view bumHP,
                    const std::string& sheet) const {
    return std::string(kClearScreen) + Shown(storyStyle, "Bum Fight!") + "\n" +
           "You are staring at a  " + Red(enemy) + " with " + std::string(bumHP) + "  HP\n" +
           "\nWhat do you do?\n\n" + Shown(borderStyle, sheet) + "(F)ight\n(G)o back to HQ\n" +
           PromptAt();
  }
  // The red piece ends in a space of its own and a plain joining space follows, which is why the
  // uncoloured line has two spaces before the number. What is left may be negative, as in "-20".
  std::string Hit(std::string_view attack, std::string_view left) const {
    return std::string(kClearScreen) + Red("You smash the bum for ") + " " + std::string(attack) +
           " hit points!\n" + "The bum has  " + std::string(left) + "  HP left\n" + PauseAt();
  }
  // Stops before the pause, because a player beaten by this blow gets none; callers add PauseAt()
  // where the fight goes on.
  std::string Miss(std::string_view enemy, std::string_view object) const {
    return std::string(kClearScreen) + Shown(redStyle, "You missed, he dodged your attack!") +
           "\n" + Red("The ") + " " + std::string(enemy) + " " + Red("attacks you with ") + " " +
           std::string(object) + " " + Red(" for") + " 20 " + Red(" HP") + "\n" +
           "Perhaps you should lay off the donuts...\n";
  }
};

// The parameter comes in through WithParamInterface because the fixture already brings
// GoogleTest's Test class with it; TestWithParam would add a second one.
class WholeFight : public StreetTest, public ::testing::WithParamInterface<ColorDepth> {};

// Three hits and a miss at level 1: the bum falls to -20 on the third hit, the win is
// booked without a word and the street comes back; R then leaves for the menu.
TEST_P(WholeFight, TranscriptIsExact) {
  const Screens s{GetParam()};
  Depth(s.depth);
  Input("b\nf\n\nf\n\nf\n\nf\n\nr\n");
  // The chance boundaries: 40 is the highest miss, 41 the lowest hit.
  Draws({kNoEvent, EnemyPick(2), HitChance(60), HitChance(40), AttackPick(2), HitChance(41),
         HitChance(99)});
  EXPECT_EQ(HitTheStreets(), Exit::EnterMenu);

  const std::string goblin = "filthy dumpster goblin";
  const std::string fresh = Sheet("200", "1", "1800", "0", "25");
  const std::string bruised = Sheet("180", "1", "1800", "0", "25");
  // The first clear belongs to entering the street, and the one before the first round to entering
  // the fight. The bum goes 100, 60, 60, 20, -20 while the miss takes the player from 200 to 180.
  // The win adds 300 dollars and 200 experience and uses two fights, so the last sheet shows 2100,
  // 200 and 23.
  const std::string want =
      std::string(kClearScreen) + s.Street(fresh) + std::string(kClearScreen) +
      s.Round(goblin, "100", fresh) + s.Hit("40", "60") + s.Round(goblin, "60", fresh) +
      s.Miss(goblin, "a rusty heroine needle!") + s.PauseAt() + s.Round(goblin, "60", bruised) +
      s.Hit("40", "20") + s.Round(goblin, "20", bruised) + s.Hit("40", "-20") +
      s.Street(Sheet("180", "1", "2100", "200", "23"));
  EXPECT_EQ(Visible(TakeOutput()), Visible(want));
}

INSTANTIATE_TEST_SUITE_P(Depths, WholeFight,
                         ::testing::Values(ColorDepth::None, ColorDepth::TrueColor),
                         [](const auto& instance) {
                           // GoogleTest builds the test's name from this, so it must be free of
                           // spaces and punctuation.
                           return instance.param == ColorDepth::None ? "Plain" : "TrueColor";
                         });

struct PunishmentCase {
  const char* name;
  std::int64_t paragonRank;
  std::int64_t level;
  std::vector<ScriptedDraw> draws;
  const char* shot;  // nullptr: no punishment
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failing case would be printed as raw bytes.
void PrintTo(const PunishmentCase& c, std::ostream* os) {
  *os << "paragonRank " << c.paragonRank << ", level " << c.level << ", draws";
  for (const ScriptedDraw& draw : c.draws) *os << ' ' << draw.value;
}

class Punishment : public StreetTest, public ::testing::WithParamInterface<PunishmentCase> {};

TEST_P(Punishment, OnlyAtRankTenAndOneDrawInThree) {
  const PunishmentCase& c = GetParam();
  game.paragonRank = c.paragonRank;
  // The subtraction starts from a Counter, so the negative rank is worked out in the counter's own
  // arithmetic.
  game.renegadeRank = Counter(0) - c.paragonRank;
  game.level = c.level;
  Draws(c.draws);
  // A punishment brings two pauses, one after the first box and one after the shot, so two empty
  // lines come before r.
  Input(c.shot ? "\n\nr\n" : "r\n");
  EXPECT_EQ(HitTheStreets(), Exit::EnterMenu);

  std::string punishment;
  if (c.shot) {
    punishment = Box("Your recent string of high-profile arrests within your department has "
                     "turned the department against you.",
                     75) +
                 "\n" + Pause() +
                 Box("A gang of drug dealers are unleashed upon you by Captain Kettleburn "
                     "himself!",
                     75) +
                 "You get shot for  " + c.shot + "  HP!\n" + Pause();
  }
  // The text ends at the street's box, so just the front of the output is compared; the sheet and
  // the prompt that follow are left to other tests.
  const std::string want = std::string(kClearScreen) + std::string(kClearScreen) + punishment +
                           std::string(kClearScreen) + Box(hitTheStreetsText, 75);
  const std::string out = TakeOutput();
  EXPECT_EQ(Visible(out.substr(0, want.size())), Visible(want));
  // At level 2 the shot takes 200 - 200 = 0 hit points, and the visit still goes on to the street
  // and leaves normally.
  EXPECT_EQ(game.playerHP, c.shot ? Counter(200) - Counter(100) * c.level : Counter(200));
  // Equal sizes mean that ranks 9 and 11 ask for no number at all, which the empty lists in those
  // cases rely on.
  EXPECT_EQ(DrawRanges().size(), c.draws.size());
  for (const auto& range : DrawRanges())
    EXPECT_EQ(range, (std::pair<std::int64_t, std::int64_t>(0, 2)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Punishment,
    ::testing::Values(PunishmentCase{"RankTenDrawOne", 10, 1, {kPunish}, "100"},
                      PunishmentCase{"RankTenLevelTwo", 10, 2, {kPunish}, "200"},
                      PunishmentCase{"RankTenDrawZero", 10, 1, {PunishmentChance(0)}, nullptr},
                      PunishmentCase{"RankTenDrawTwo", 10, 1, {PunishmentChance(2)}, nullptr},
                      PunishmentCase{"RankNineNoDraw", 9, 1, {}, nullptr},
                      PunishmentCase{"RankElevenNoDraw", 11, 1, {}, nullptr}),
    [](const auto& instance) { return instance.param.name; });

// Neither x nor bx is a key, so the street is shown three times in one visit and draws once for
// each showing.
TEST_F(StreetTest, EveryRedrawChecksThePunishmentAgain) {
  game.paragonRank = 10;
  Input("x\nbx\nr\n");
  Draws({PunishmentChance(0), PunishmentChance(2), PunishmentChance(0)});
  EXPECT_EQ(HitTheStreets(), Exit::EnterMenu);
  EXPECT_EQ(DrawRanges().size(), 3u);
}

// Both results are kept as text, since they are looked for in the printed lines.
struct DamageCase {
  std::int64_t level;
  std::int64_t fentanyl;
  const char* attack;
  const char* left;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << "level " << c.level << ", fentanyl " << c.fentanyl;
}

class Damage : public StreetTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(Damage, OneHitAgainstAFreshBum) {
  const DamageCase& c = GetParam();
  game.level = c.level;
  game.fentanyl = c.fentanyl;
  Input("b\nf\n\n");
  Draws({kNoEvent, EnemyPick(0), kHit});
  // The input ends at the next fight prompt, which ends the game without walking away.
  EXPECT_EQ(HitTheStreets(), Exit::EndGame);
  const std::string out = TakeOutput();
  EXPECT_TRUE(Contains(out, std::string("You smash the bum for  ") + c.attack +
                                " hit points!\nThe bum has  " + c.left + "  HP left\n"))
      << Visible(out);
  EXPECT_FALSE(Contains(out, "You go back to HQ."));
  // A blow uses the fentanyl for its damage but does not consume it.
  EXPECT_EQ(game.fentanyl, c.fentanyl);
  EXPECT_EQ(game.bumfights, 25);
}

// The two results of a row add up to the bum's starting hit points: 40 + 60 and 82 + 18 make 100
// at level 1, 80 + 120 and 84 + 116 make 200 at level 2.
INSTANTIATE_TEST_SUITE_P(Cases, Damage,
                         ::testing::Values(DamageCase{1, 0, "40", "60"},
                                           DamageCase{1, 1, "82", "18"},
                                           DamageCase{2, 0, "80", "120"},
                                           DamageCase{2, 1, "84", "116"}));

TEST_F(StreetTest, FentanylFromTheEventHitsInTheFightThatFollows) {
  // The 1 answers the event, and f is then the first blow of the fight.
  Input("b\n1\nf\n\n");
  Draws({kEvent, EventPick(4), EnemyPick(0), kHit});
  EXPECT_EQ(HitTheStreets(), Exit::EndGame);
  const std::string out = TakeOutput();
  // The event is shown on the screen the fight has just cleared.
  EXPECT_TRUE(Contains(out, Prompt(kPlayerName) + std::string(kClearScreen) +
                                Box(randomEvent4Text, 75) + Prompt(kPlayerName) +
                                std::string(kClearScreen) + Box("Bum Fight!", 75)))
      << Visible(out);
  // With the 2 fentanyl gained from the event the blow does 122, so 100 - 122 leaves -22 and the
  // fight is won at once.
  EXPECT_TRUE(Contains(out, "You smash the bum for  122 hit points!\nThe bum has  -22  HP left\n"));
  EXPECT_EQ(game.fentanyl, 2);
  EXPECT_EQ(game.paragonRank, -1);
  // The ranges show the order: event or not, which event, which enemy, hit or miss. No punishment
  // range appears, because the rank is not 10.
  EXPECT_EQ(DrawRanges(),
            (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 5}, {1, 5}, {0, 3}, {0, 99}}));
}

// Of the six values of the draw before a fight, 1 alone shows an event; the fight's draws
// follow either way.
class EventDraw : public StreetTest, public ::testing::WithParamInterface<std::int64_t> {};

TEST_P(EventDraw, OnlyOneOfSixShowsAnEvent) {
  const bool event = GetParam() == 1;
  // Queued in steps because the choice of event, when there is one, must sit between the event
  // draw and the enemy.
  Draws({EventChance(GetParam())});
  if (event) Draws({EventPick(1)});
  Draws({EnemyPick(0)});
  Input(event ? "b\n2\ng\n\n" : "b\ng\n\n");
  EXPECT_EQ(HitTheStreets(), Exit::EnterMenu);
  const std::string out = TakeOutput();
  EXPECT_EQ(Contains(out, Box(randomEvent1Text, 75)), event) << Visible(out);
  EXPECT_EQ(game.paragonRank, event ? 1 : 0);
  // Fails if the enemy was not drawn, so the fight is known to have begun both with and without an
  // event.
  EXPECT_TRUE(AllDrawsUsed());
}

// The end of the range is exclusive, so the values are 0 to 5.
INSTANTIATE_TEST_SUITE_P(Values, EventDraw, ::testing::Range<std::int64_t>(0, 6));

struct RewardCase {
  std::int64_t level;
  std::int64_t money;
  std::int64_t cocaines;
  std::int64_t wantMoney;
  std::int64_t wantExperience;
};

void PrintTo(const RewardCase& c, std::ostream* os) {
  *os << "level " << c.level << ", money " << c.money << ", cocaines " << c.cocaines;
}

class Reward : public StreetTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(Reward, WinBooksMoneyExperienceAndTwoFights) {
  const RewardCase& c = GetParam();
  game.level = c.level;
  game.money = c.money;
  game.cocaines = c.cocaines;
  game.fentanyl = 10;  // one hit fells the bum
  Input("b\nf\n\n");
  Draws({kNoEvent, EnemyPick(1), kHit});
  // The input runs out at the street prompt that follows the win, which is why the visit ends the
  // game.
  EXPECT_EQ(HitTheStreets(), Exit::EndGame);
  EXPECT_EQ(game.money, c.wantMoney);
  EXPECT_EQ(game.experience, c.wantExperience);
  EXPECT_EQ(game.bumfights, 23);
  EXPECT_EQ(game.cocaines, c.cocaines);
  EXPECT_EQ(game.fentanyl, 10);
  // No message marks the win: the pause after the hit is followed by the street at once.
  const std::string out = TakeOutput();
  EXPECT_TRUE(Contains(out, " HP left\n" + Pause() + std::string(kClearScreen) +
                                std::string(kClearScreen) + Box(hitTheStreetsText, 75)));
}

// Level 1 adds 300, and level 2 doubles first: 1800 x 2 + 300 = 3900, and a debt of 100 becomes
// -200 + 300 = 100. Experience is 200 times the level, plus 100 for each of the cocaines: 200 + 3
// x 100 = 500.
INSTANTIATE_TEST_SUITE_P(Cases, Reward,
                         ::testing::Values(RewardCase{1, 1800, 0, 2100, 200},
                                           RewardCase{2, 1800, 0, 3900, 400},
                                           RewardCase{2, -100, 0, 100, 400},
                                           RewardCase{1, 1800, 3, 2100, 500}));

// The level rule runs only when the street screen rebuilds the sheet, after the top of the
// round, so the punishment of the round after the fifth win is still dealt at level 1.
TEST_F(StreetTest, FiveWinsReachLevelTwoAfterTheNextPunishment) {
  game.paragonRank = 10;
  game.renegadeRank = -10;
  // A win takes three blows of 40 against 100 hit points. The two empty lines at the end close the
  // pauses of the punishment.
  Input(Repeat("b\n" + Repeat("f\n\n", 3), 5) + "\n\n");
  for (int win = 0; win < 5; ++win) {
    // At rank 10 the punishment draw comes first in each round, so a harmless 0 has to be queued
    // before every fight.
    Draws({PunishmentChance(0), kNoEvent, EnemyPick(3), kHit, kHit, kHit});
  }
  Draws({kPunish});
  EXPECT_EQ(HitTheStreets(), Exit::EndGame);
  const std::string out = TakeOutput();
  EXPECT_TRUE(Contains(out, "You get shot for  100  HP!\n"));
  // 200 - 100 shows a shot at level 1; at level 2 it would have taken 200 and left 0.
  EXPECT_EQ(game.playerHP, 100);
  EXPECT_EQ(game.level, 2);
  EXPECT_EQ(game.experience, 1000);
  // Five wins give 5 x 200 = 1000 experience, 1800 + 5 x 300 = 3300 dollars and 25 - 5 x 2 = 15
  // fights, and this sheet already shows level 2.
  const std::string tail = Box(Sheet("100", "2", "3300", "1000", "15")) + Prompt(kPlayerName);
  // Stops the test here on short output, since the subtraction below would wrap round.
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(Visible(out.substr(out.size() - tail.size())), Visible(tail));
}

class WalkAway : public StreetTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WalkAway, AnyWordButFCostsOneFightAndEntersTheMenu) {
  Draws({kNoEvent, EnemyPick(0)});
  Input(std::string("b\n") + GetParam() + "\n\n");
  EXPECT_EQ(HitTheStreets(), Exit::EnterMenu);
  const std::string out = TakeOutput();
  // The farewell follows the fight's prompt without a clear.
  const std::string tail = Prompt(kPlayerName) + "You go back to HQ.\n" + Pause();
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(Visible(out.substr(out.size() - tail.size())), Visible(tail));
  // Walking away uses one fight, where a win uses two.
  EXPECT_EQ(game.bumfights, 24);
}

INSTANTIATE_TEST_SUITE_P(Words, WalkAway, ::testing::Values("g", "fight", "ff", "x"));

TEST_F(StreetTest, StreetWordsOnlyBOrRAloneAnswer) {
  Input("bb\nrr\nR\n");
  EXPECT_EQ(HitTheStreets(), Exit::EnterMenu);
  const std::string out = TakeOutput();
  const std::string street = Box(hitTheStreetsText, 75);
  int shown = 0;
  // The search goes on one character past each match, so the same showing is not counted twice.
  for (auto at = out.find(street); at != std::string::npos; at = out.find(street, at + 1)) {
    ++shown;
  }
  EXPECT_EQ(shown, 3);
  // No fight was started and the rank is not 10, so nothing on the way may ask for a number.
  EXPECT_TRUE(DrawRanges().empty());
}

struct EndCase {
  const char* name;
  const char* input;
  std::vector<ScriptedDraw> draws;
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << "input " << testing::Quoted(c.input) << ", draws";
  for (const ScriptedDraw& draw : c.draws) *os << ' ' << draw.value;
}

class EndOfInput : public StreetTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfInput, EndsTheGameWithoutWalkingAway) {
  Draws(GetParam().draws);
  Input(GetParam().input);
  EXPECT_EQ(HitTheStreets(), Exit::EndGame);
  const std::string out = TakeOutput();
  // The output must stop at an open prompt, so no message or pause may follow the end of the
  // input.
  EXPECT_EQ(out.substr(out.size() - Prompt(kPlayerName).size()), Prompt(kPlayerName));
  EXPECT_EQ(game.bumfights, 25);
}

// In the event case 7 is not among the choices, and the input ends before a valid answer; no enemy
// is scripted because the fight is never reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndOfInput,
    ::testing::Values(EndCase{"AtTheStreetPrompt", "", {}},
                      EndCase{"AtTheFightPrompt", "b\n", {kNoEvent, EnemyPick(0)}},
                      EndCase{
                          "AfterAMiss", "b\nf\n\n", {kNoEvent, EnemyPick(0), kMiss, AttackPick(0)}},
                      EndCase{"InsideTheEvent", "b\n7\n\n", {kEvent, EventPick(2)}}),
    [](const auto& instance) { return instance.param.name; });

struct BeatenCase {
  std::int64_t playerHP;
  bool beaten;
};

void PrintTo(const BeatenCase& c, std::ostream* os) {
  *os << "playerHP " << c.playerHP;
}

class Beaten : public StreetTest, public ::testing::WithParamInterface<BeatenCase> {};

// Driven through the menu: the headquarters screen must appear right below the blows.
TEST_P(Beaten, MissBelowOneHitPointDropsBackToTheMenuUncleared) {
  game.playerHP = GetParam().playerHP;
  // The line for the pause is left out: a beaten player must not need one, and in the other case
  // the input simply ends there.
  Input("h\nb\nf\n");
  Draws({kNoEvent, EnemyPick(0), kMiss, AttackPick(6)});
  MainMachine();
  const std::string out = TakeOutput();
  const std::string blows =
      std::string(kClearScreen) + "You missed, he dodged your attack!\n\n" +
      "The  worthless sack of crap attacks you with  moldy bread!  for 20  HP\n" +
      "Perhaps you should lay off the donuts...\n";
  const std::string next = GetParam().beaten ? Box("Brassvane - Corruption", 75) : Pause();
  // The blows and what follows are searched for as one string, so nothing may stand between them.
  const auto at = out.find(blows + next);
  ASSERT_NE(at, std::string::npos) << Visible(out);
  EXPECT_EQ(game.playerHP, GetParam().playerHP - 20);
  EXPECT_EQ(game.bumfights, 25);
  if (GetParam().beaten) {
    // The match itself begins with a clear, so the search for another starts one character later.
    EXPECT_EQ(out.find(kClearScreen, at + 1), std::string::npos);
  }
}

// 20 - 20 = 0 is beaten and 21 - 20 = 1 is not. A player already below zero can still start a
// fight and is beaten by the first miss.
INSTANTIATE_TEST_SUITE_P(Cases, Beaten,
                         ::testing::Values(BeatenCase{20, true}, BeatenCase{21, false},
                                           BeatenCase{-50, true}));

// The page keeps as many columns as the widest line the game writes, a miss's, so the width
// it is told must be the widest any fight draws, over every enemy and every object.
TEST_F(StreetTest, NoFightLineIsWiderThanTheStatedWidestLine) {
  std::size_t widest = 0;
  std::string widestLine;
  for (std::int64_t enemy = 0; enemy < 4; ++enemy) {
    for (std::int64_t object = 0; object < 7; ++object) {
      NewGame();
      // A round, a miss and a hit against a fresh bum; the input ends at the next prompt.
      Input("b\nf\n\nf\n\n");
      Draws({kNoEvent, EnemyPick(enemy), kMiss, AttackPick(object), kHit});
      EXPECT_EQ(HitTheStreets(), Exit::EndGame);
      std::string out = TakeOutput();
      for (auto at = out.find(kClearScreen); at != std::string::npos;
           at = out.find(kClearScreen, at)) {
        // The clear codes take no room on the screen and would distort the width. The position
        // stays where it is, because the text behind the code moves up to it.
        out.erase(at, kClearScreen.size());
      }
      for (std::size_t start = 0; start < out.size();) {
        // A last line without a line feed gives npos, which the minimum turns into the end of the
        // text; the step past it then ends the loop.
        const std::size_t end = std::min(out.find('\n', start), out.size());
        const std::string line = out.substr(start, end - start);
        if (CellWidth(line) > widest) {
          widest = CellWidth(line);
          widestLine = line;
        }
        start = end + 1;
      }
    }
  }
  // The figure is stated as well as compared with the constant, so a text and kWidestLine changed
  // together still show up here.
  EXPECT_EQ(widest, 82u) << widestLine;
  EXPECT_EQ(widest, static_cast<std::size_t>(kWidestLine)) << widestLine;
}

TEST_F(StreetTest, MoneySaturatesAfterManyLevelTwoWins) {
  game.level = 2;
  game.fentanyl = 10;
  // Each win turns the money m into 2m + 300, so n wins give 2100 x 2^n - 300. That passes the
  // largest counter at the 52nd win, and the remaining twelve show that it stays there.
  constexpr int wins = 64;
  Input(Repeat("b\nf\n\n", wins));
  for (int win = 0; win < wins; ++win) Draws({kNoEvent, EnemyPick(0), kHit});
  EXPECT_EQ(HitTheStreets(), Exit::EndGame);
  EXPECT_EQ(game.money, Counter::kMax);
  EXPECT_EQ(game.experience, wins * 400);
  // Nothing tests the fights left: they go on below zero.
  EXPECT_EQ(game.bumfights, 25 - 2 * wins);
  EXPECT_EQ(game.fentanyl, 10);
  EXPECT_EQ(game.cocaines, 0);
}

// Whether the simple upper-case mapping of every character of `text` keeps its length in
// bytes.
bool UpperCaseKeepsLength(std::string_view text) {
  // Bytes that do not decode are stepped over without a check. The loop relies on DecodeAt giving
  // a length of at least one, or it would not advance.
  for (std::size_t pos = 0; pos < text.size();) {
    const CodePoint c = DecodeAt(text, pos);
    if (c.valid) {
      utf8proc_uint8_t buffer[4];
      if (static_cast<std::size_t>(utf8proc_encode_char(utf8proc_toupper(c.value), buffer)) !=
          c.length)
        return false;
    }
    pos += c.length;
  }
  return true;
}

TEST(StreetTexts, ListsKeepTheirShape) {
  // The positions matter, because other tests pick an object by its index and expect its words,
  // such as 2 for the needle and 6 for the bread.
  EXPECT_EQ(attackList[0], "a broken whiskey bottle!");
  EXPECT_EQ(attackList[1], "a tinfoil hat!");
  EXPECT_EQ(attackList[2], "a rusty heroine needle!");
  EXPECT_EQ(attackList[4], "a soiled newspaper!");
  EXPECT_EQ(attackList[5], "a crack pipe!");
  EXPECT_EQ(attackList[6], "moldy bread!");
  EXPECT_TRUE(attackList[3].starts_with("a ") && attackList[3].ends_with("!"));

  for (std::string_view enemy : enemyList) {
    SCOPED_TRACE(enemy);
    EXPECT_TRUE(UpperCaseKeepsLength(enemy));
    for (char ch : enemy) EXPECT_FALSE(ch >= 'A' && ch <= 'Z');
    // The fight's lines put their own article in front of the name, "a" on the round screen and
    // "The" after a miss.
    EXPECT_FALSE(enemy.starts_with("a ") || enemy.starts_with("an ") || enemy.starts_with("the "));
    // The name stands in the middle of a sentence, so it may not end in punctuation or a space;
    // back() also needs it not to be empty.
    EXPECT_TRUE(enemy.back() >= 'a' && enemy.back() <= 'z');
  }
}

}  // namespace
}  // namespace brassvane::testing
