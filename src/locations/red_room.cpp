#include "locations/red_room.hpp"

#include <array>
#include <string>

#include "console/input.hpp"
#include "console/output.hpp"
#include "console/random.hpp"
#include "console/style.hpp"
#include "console/text.hpp"
#include "locations/dialogue.hpp"
#include "locations/purchase.hpp"
#include "locations/woman_picture.hpp"
#include "state/counter.hpp"
#include "state/game_state.hpp"

namespace brassvane {

const std::string_view redRoomText =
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

// Each delivery below lets the room go on, unless the input ended at one of its questions.

Step DeliverVice(const Offer& sale, std::string_view purchaseText) {
  ClearScreen();
  ShowStyled(pinkStyle, purchaseText);
  for (std::string_view line : sale.afterLines) PrintLine(line);
  EndPurchase(sale);
  return kGoOn;
}

Step SellOrKeepChild(bool sell) {
  if (sell) {
    game.money += 500;
    ShowStyled(redStyle, "The baby fetched $500 from a couple two towns over.");
    MashEnterKey();
  } else {
    ShowStyled(redStyle, "You keep the child, and now you owe child support.");
    game.offspring += 1;
    PrintLine();
    ShowStyled(redStyle, "Fuck!");
    MashEnterKey();
  }
  ClearScreen();
  return kGoOn;
}

// An hour taken without a condom: the disease and the pregnancy are tested one after the
// other, so both can strike.
Step HourWithoutCondom() {
  Counter stdChance = Draw(0, 99);
  Counter preggoChance = Draw(0, 99);
  if (game.renegadeRank >= 10) {
    stdChance = 100;
    preggoChance = 25;
  }
  ClearScreen();
  ShowStyled(pinkStyle, womanPictureText);
  PrintLine("An hour later you stumble out of the back room, grinning and sore.");
  MashEnterKey();

  if (stdChance <= 50) {
    game.diseases += 1;
    ClearScreen();
    ShowStyled(redStyle, "Uh oh!");
    ShowStyled(pinkStyle, "You got a disease!");
    MashEnterKey();
  }

  if (preggoChance <= 25) {
    ClearScreen();
    ShowStyled(redStyle, "Uh oh!");
    ShowStyled(pinkStyle, "She is pregnant with your child! Sell the baby for $500?");
    PrintText(Styled(greenStyle, game.PlayerName), "(Y/N) >");
    return OnRead(ReadYesNo(), SellOrKeepChild);
  }
  ClearScreen();
  return kGoOn;
}

Step DeliverHour(const Offer&, std::string_view) {
  if (game.condoms != 0) {
    game.condoms -= 1;
    ClearScreen();
    return kGoOn;
  }
  return HourWithoutCondom();
}

constexpr std::string_view condomsAfterList[] = {""};
constexpr std::string_view lapDanceAfterList[] = {"", "You feel like a new man!"};

// The lap dance is the one purchase without a funds test: it is given on credit.
const std::array<Offer, 4> viceOffers{{
    {'B',
     &pinkStyle,
     "Buy Yourself a Person",
     "$2000 for each person.",
     "Buy one person (Y/N)?",
     true,
     2000,
     false,
     &pinkStyle,
     brokeAssText,
     false,
     &GameState::escorts,
     1,
     1,
     "You just bought yourself a person. Their earnings are yours now.",
     "You just bought yourself a person. Their earnings are yours now.",
     DeliverVice,
     {}},
    {'P', &pinkStyle, "$10 to buy a five pack of connies?", "$10 for a five pack.",
     "Buy five connies (Y/N)?", true, 10, false, &pinkStyle, brokeAssText, true,
     &GameState::condoms, 5, 5, "You just purchased a five pack of connies.",
     "You just purchased a five pack of connies.", DeliverVice, condomsAfterList},
    {'L', &pinkStyle, "A lap dance to loosen you up, Officer?", "$20 for a 3 minute song.",
     "Buy a lap dance (Y/N)?", false, 20, true, &pinkStyle, brokeAssText, false,
     &GameState::playerHP, 100, 100,
     "She grinds away on your lap for one whole cheesy power ballad.",
     "She grinds away on your lap for one whole cheesy power ballad.", DeliverVice,
     lapDanceAfterList},
    {'F',
     &borderStyle,
     "One hour in the back room with a working girl",
     "$100 for one hour.",
     "Buy the hour (Y/N)?",
     true,
     100,
     false,
     &redStyle,
     brokeAssText,
     false,
     &GameState::playerHP,
     200,
     200,
     "",
     "",
     DeliverHour,
     {}},
}};

}  // namespace

Exit RedRoom() {
  // R goes back to the running menu, which draws the headquarters below the room's output.
  return SellingRoom(pinkStyle, redRoomText, viceOffers, Exit::ReturnToMenu);
}

}  // namespace brassvane
