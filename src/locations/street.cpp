#include "locations/street.hpp"

#include <cstddef>
#include <string>

#include "console/input.hpp"
#include "console/output.hpp"
#include "console/random.hpp"
#include "locations/dialogue.hpp"
#include "locations/random_events.hpp"
#include "state/counter.hpp"
#include "state/game_state.hpp"
#include "text/text.hpp"

namespace brassvane {

const std::string_view hitTheStreetsText =
    R"(You hit the streets in your cruiser, looking to squeeze out some extra cash
or simply to cause a little chaos on the taxpayers' dime.

A group of homeless people huddles around a burning barrel in an alleyway.

Your options:

(B)eat up one of the homeless people
(R)eturn to headquarters
)";

const std::array<std::string_view, 4> enemyList{
    "worthless sack of crap",
    "drug-addled gutter rat",
    "filthy dumpster goblin",
    "babbling lunatic",
};

const std::array<std::string_view, 7> attackList{
    "a broken whiskey bottle!",
    "a tinfoil hat!",
    "a rusty heroine needle!",
    "a sweaty butt cheek!",
    "a soiled newspaper!",
    "a crack pipe!",
    "moldy bread!",
};

namespace {

template <std::size_t N>
std::string_view Pick(const std::array<std::string_view, N>& list, std::int64_t position) {
  return list[static_cast<std::size_t>(position)];
}

// A player with a spotless record of exactly 10 has made enemies in the department.
void ParagonPunishment() {
  const Counter isThereRandomGoodPunishment = Draw(0, 2);
  if (isThereRandomGoodPunishment != 1) return;
  const Counter gangsterShot = Counter(100) * game.level;
  ShowStyled(eventStyle,
             "Your recent string of high-profile arrests within your department has turned the "
             "department against you.");
  PrintLine();
  MashEnterKey();
  ShowStyled(eventStyle,
             "A gang of drug dealers are unleashed upon you by Captain Kettleburn himself!");
  PrintLine(Styled(redStyle, "You get shot for "), gangsterShot, Styled(redStyle, " HP!"));
  game.playerHP -= gangsterShot;
  MashEnterKey();
}

void BookTheWin() {
  game.money = Saturated(Wide(game.money) * Wide(game.level) + 300);
  game.bumfights -= 1;
  const WideCount experienceGain = Wide(game.cocaines) * 100;
  const WideCount levelGain = Wide(game.level) * 100;
  game.experience = Saturated(Wide(game.experience) + experienceGain + 2 * levelGain);
  game.bumfights -= 1;
}

void ShowFightRound(std::string_view enemyName, Counter bumHP) {
  ClearScreen();
  ShowStyled(storyStyle, "Bum Fight!");
  PrintLine();
  PrintLine("You are staring at a ", Styled(redStyle, enemyName), "with", bumHP, " HP");
  PrintLine();
  PrintLine("What do you do?");
  PrintLine();
  CombatStats();
  ShowStyled(borderStyle, game.statsCombat);
  PrintLine("(F)ight");
  PrintLine("(G)o back to HQ");
  PromptChoice();
}

// Fentanyl replaces the level in the damage: each bag adds 40, each level only 2.
Counter AttackDamage() {
  if (game.fentanyl > 0) {
    const WideCount modifier = Wide(game.level) * 2;
    return Saturated(Wide(game.fentanyl) * 40 + modifier + 40);
  }
  return Counter(40) * game.level;
}

void ShowMiss(std::string_view enemyName) {
  ClearScreen();
  ShowStyled(redStyle, "You missed, he dodged your attack!");
  PrintLine();
  game.playerHP -= 20;
  const std::string_view randomAttack = Pick(attackList, Draw(0, 6));
  PrintLine(Styled(redStyle, "The "), enemyName, Styled(redStyle, "attacks you with "),
            randomAttack, Styled(redStyle, " for"), 20, Styled(redStyle, " HP"));
  PrintLine("Perhaps you should lay off the donuts...");
}

// Where a fight stands after a round: it goes on, or it is won, left or lost.
enum class FightState { GoesOn, Won, Left, Lost };

// One round of a fight after its answer.
FightState FightRound(const std::string& homelessFight, std::string_view enemyName,
                      Counter& bumHP) {
  if (!IsChoice(homelessFight, 'F')) {
    PrintLine("You go back to HQ.");
    game.bumfights -= 1;
    MashEnterKey();
    return FightState::Left;
  }
  const Counter chance = Draw(0, 99);
  if (chance >= 41) {
    const Counter attack = AttackDamage();
    bumHP -= attack;
    ClearScreen();
    PrintLine(Styled(redStyle, "You smash the bum for "), attack, "hit points!");
    PrintLine("The bum has ", bumHP, " HP left");
    MashEnterKey();
    if (bumHP <= 0) {
      BookTheWin();
      return FightState::Won;
    }
    return FightState::GoesOn;
  }
  ShowMiss(enemyName);
  if (game.playerHP < 1) return FightState::Lost;
  MashEnterKey();
  return FightState::GoesOn;
}

// Where a fight that is over leads: a won fight back to the street, a left one to the
// headquarters anew; a beaten player is dropped back at the running headquarters with the
// blows still on screen.
Step AfterFight(FightState fight) {
  if (fight == FightState::Left) return Exit::EnterMenu;
  if (fight == FightState::Lost) return Exit::ReturnToMenu;
  return kGoOn;
}

// One bum fight, which goes on to the street again when it is won.
[[nodiscard]] Step BumFight() {
  ClearScreen();
  const Counter isThereRandomEvent = Draw(0, 5);
  if (isThereRandomEvent == 1) {
    if (const Step end = RandomEvent()) return end;
  }
  Counter bumHP = Counter(100) * game.level;
  const std::string_view enemyName = Pick(enemyList, Draw(0, 3));

  FightState fight = FightState::GoesOn;
  while (fight == FightState::GoesOn) {
    ShowFightRound(enemyName, bumHP);
    // The end of input ends the fight with the game.
    const Step end = OnRead(ReadChoiceWord(), [&](const std::string& homelessFight) {
      fight = FightRound(homelessFight, enemyName, bumHP);
      return kGoOn;
    });
    if (end) return end;
  }
  return AfterFight(fight);
}

Step RunChoice(const std::string& choice) {
  if (IsChoice(choice, 'B')) return BumFight();
  if (IsChoice(choice, 'R')) return Exit::EnterMenu;
  return kGoOn;
}

}  // namespace

Exit HitTheStreets() {
  ClearScreen();
  while (true) {
    ClearScreen();
    if (game.paragonRank == 10) ParagonPunishment();
    ClearScreen();
    CombatStats();
    ShowStyled(storyStyle, hitTheStreetsText);
    ShowStyled(statsStyle, game.statsCombat);
    PromptChoice();
    if (const Step end = OnRead(ReadChoiceWord(), RunChoice)) return *end;
  }
}

}  // namespace brassvane
