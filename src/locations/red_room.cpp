#include "locations/red_room.hpp"

#include <string>

#include "console/input.hpp"
#include "console/output.hpp"
#include "console/random.hpp"
#include "console/style.hpp"
#include "console/text.hpp"
#include "locations/dialogue.hpp"
#include "locations/purchase_lines.hpp"
#include "locations/woman_picture.hpp"
#include "state/counter.hpp"
#include "state/game_state.hpp"

namespace brassvane {

const std::string_view redRoom =
    R"(Down behind the evidence lockers squats the Red Room, where the department
keeps its vice trade off the city ledger.

Constable Pruett leans over you, reeking of cheap gin.

"What can I do for you, Officer?"

(B)uy a person
(F)uck a prostitute for an hour
(L)ap dance
(P)urchase condoms
(R)eturn to HQ)";

namespace {

constexpr std::string_view brokeAss = "Get some money, broke-ass!";

// What a purchase screen shows above its answer.
struct Offer {
  const Style& headingStyle;
  std::string_view heading;
  std::string_view priceText;
  std::string_view question;
  bool namePrompt;
};

const Offer personOffer{pinkStyle, "Buy Yourself a Person", "$2000 for each person.",
                        "Buy one person (Y/N)?", true};
const Offer condomOffer{pinkStyle, "$10 to buy a five pack of connies?", "$10 for a five pack.",
                        "Buy five connies (Y/N)?", true};
const Offer lapDanceOffer{pinkStyle, "A lap dance to loosen you up, Officer?",
                          "$20 for a 3 minute song.", "Buy a lap dance (Y/N)?", false};
const Offer hourOffer{border, "One hour in the back room with a working girl", "$100 for one hour.",
                      "Buy the hour (Y/N)?", true};

// The common layout of a purchase screen, then its answer: only Y is a yes. The room goes on
// unless the input ended at the question.
[[nodiscard]] Step Ask(const Offer& offer, bool& yes) {
  ClearScreen();
  ShowStyled(offer.headingStyle, offer.heading);
  PrintPriceLine(offer.priceText);
  PrintCashLine();
  PrintLine();
  PrintLine(offer.question);
  if (offer.namePrompt) PromptName(game.PlayerName);
  std::string answer;
  if (ReadChoiceWord(answer) == ReadStatus::EndOfInput) return Next::EndGame;
  yes = IsChoice(answer, 'Y');
  return kGoOn;
}

// Each purchase below lets the room go on, unless the input ended at one of its questions.

[[nodiscard]] Step BuyPerson() {
  bool yes = false;
  if (const Step end = Ask(personOffer, yes); end || !yes) return end;
  ClearScreen();
  if (game.money < 2000) {
    ShowStyled(pinkStyle, brokeAss);
  } else {
    game.escorts += 1;
    game.money -= 2000;
    ShowStyled(pinkStyle, "You just bought yourself a person. Their earnings are yours now.");
  }
  MashEnterKey();
  return kGoOn;
}

[[nodiscard]] Step BuyCondoms() {
  bool yes = false;
  if (const Step end = Ask(condomOffer, yes); end || !yes) return end;
  ClearScreen();
  if (game.money < 10) {
    ShowStyled(pinkStyle, brokeAss);
  } else {
    game.money -= 10;
    game.condoms += 5;
    ShowStyled(pinkStyle, "You just purchased a five pack of connies.");
    PrintLine();
  }
  MashEnterKey();
  ClearScreen();
  return kGoOn;
}

// The one purchase without a funds test: the dance is given on credit.
[[nodiscard]] Step BuyLapDance() {
  bool yes = false;
  if (const Step end = Ask(lapDanceOffer, yes)) return end;
  ClearScreen();
  if (yes) {
    game.money -= 20;
    game.playerHP += 100;
    ShowStyled(pinkStyle, "She grinds away on your lap for one whole cheesy power ballad.");
    PrintLine();
    PrintLine("You feel like a new man!");
  } else {
    ShowStyled(pinkStyle, brokeAss);
  }
  MashEnterKey();
  return kGoOn;
}

// An hour taken without a condom: the disease and the pregnancy are tested one after the
// other, so both can strike.
[[nodiscard]] Step HourWithoutCondom() {
  Counter stdChance = Draw(0, 99);
  Counter preggoChance = Draw(0, 99);
  if (game.renegadeRank >= 10) {
    stdChance = 100;
    preggoChance = 25;
  }
  ClearScreen();
  ShowStyled(pinkStyle, womanPicture);
  PrintLine("An hour later you stumble out of the back room, grinning and sore.");
  MashEnterKey();

  if (stdChance <= 50) {
    game.diseases += 1;
    ClearScreen();
    ShowStyled(red, "Uh oh!");
    ShowStyled(pinkStyle, "You got a disease!");
    MashEnterKey();
  }

  if (preggoChance <= 25) {
    ClearScreen();
    ShowStyled(red, "Uh oh!");
    ShowStyled(pinkStyle, "She is pregnant with your child! Sell the baby for $500?");
    PrintText(Styled(green, game.PlayerName), "(Y/N) >");
    std::string sellChild;
    if (ReadChoiceWord(sellChild) == ReadStatus::EndOfInput) return Next::EndGame;
    if (IsChoice(sellChild, 'Y')) {
      game.money += 500;
      ShowStyled(red, "The baby fetched $500 from a couple two towns over.");
      MashEnterKey();
    } else {
      ShowStyled(red, "You keep the child, and now you owe child support.");
      game.offspring += 1;
      PrintLine();
      ShowStyled(red, "Fuck!");
      MashEnterKey();
    }
  }
  ClearScreen();
  return kGoOn;
}

[[nodiscard]] Step BuyHour() {
  bool yes = false;
  if (const Step end = Ask(hourOffer, yes); end || !yes) return end;
  if (game.money < 100) {
    ClearScreen();
    ShowStyled(red, brokeAss);
    MashEnterKey();
    return kGoOn;
  }
  game.money -= 100;
  game.playerHP += 200;
  if (game.condoms != 0) {
    game.condoms -= 1;
    ClearScreen();
    return kGoOn;
  }
  return HourWithoutCondom();
}

}  // namespace

Next RedRoom() {
  ClearScreen();
  std::string choice;
  while (true) {
    ShowStyled(pinkStyle, redRoom);
    PromptChoice();
    if (ReadChoiceWord(choice) == ReadStatus::EndOfInput) return Next::EndGame;
    Step step = kGoOn;
    if (IsChoice(choice, 'B')) {
      step = BuyPerson();
    } else if (IsChoice(choice, 'P')) {
      step = BuyCondoms();
    } else if (IsChoice(choice, 'L')) {
      step = BuyLapDance();
    } else if (IsChoice(choice, 'F')) {
      step = BuyHour();
    } else if (IsChoice(choice, 'R')) {
      // Back to the running menu, which draws the headquarters below the room's output.
      return Next::ReturnToMenu;
    }
    if (step) return *step;
  }
}

}  // namespace brassvane
