#include "locations/property_room.hpp"

#include <array>
#include <string>

#include "console/input.hpp"
#include "console/output.hpp"
#include "console/style.hpp"
#include "console/text.hpp"
#include "locations/dialogue.hpp"
#include "locations/purchase_lines.hpp"
#include "state/counter.hpp"
#include "state/game_state.hpp"

namespace brassvane {

const std::string_view propertyRoom =
    R"(THE PROPERTY ROOM

This is where the department stores its evidence, the items it confiscates
and every scrap of property it seizes from the good people of this town.

To a constable with loose morals the room is a treasure trove: illicit
goods, no paperwork, and nothing that passes through official channels.

Constable Marsh, the property clerk, greets you with a sly smile.

"What'll it be today, Officer?"

(C)ocaine, one gram: pure flake from last week's bust, cut only with love
(L)SD: lab-grade purity, cooked by a chemistry teacher gone rogue
(F)entanyl: the kind of deal you would die for, literally
(R)eturn to headquarters
)";

namespace {

// One offer of the room. The free extra goes to players whose renegade rank is 10 or less.
struct Offer {
  char key;
  std::string_view heading;
  std::string_view priceText;
  std::string_view question;
  Counter price;
  Counter GameState::*counter;
  Counter amount;
  Counter amountWithExtra;
  std::string_view refusal;
  std::string_view purchase;
  std::string_view purchaseWithExtra;
};

constexpr std::string_view brokeAss = "Get some money, broke-ass!";

const std::array<Offer, 3> offers{{
    {'C', "Cocaine Menu", "$1000 per gram.", "Buy one gram (Y/N)?", 1000, &GameState::cocaines, 1,
     2, brokeAss, "You just purchased 1 gram of coke!",
     "You just purchased 1 gram of coke! Here is one on the house!"},
    {'L', "LSD Menu", "$100 for five tabs.", "Buy five tabs (Y/N)?", 100, &GameState::LSD, 5, 10,
     "You don't have the greenbacks, loser! Get some money, broke-ass!",
     "You just purchased 5 tabs of LSD! Fuck yeah!",
     "You just purchased 5 tabs of LSD! I'm tossing in a free sample!"},
    {'F', "Fentanyl Menu", "$500 per hundred milligrams.", "Buy 100 milligrams (Y/N)?", 500,
     &GameState::fentanyl, 1, 2, brokeAss, "You just purchased 1 bag of fenty!",
     "You just purchased 1 bag of fenty! And one is on the house!"},
}};

// One purchase screen, after which the room goes on.
[[nodiscard]] Step PurchaseScreen(const Offer& offer) {
  ClearScreen();
  ShowStyled(propertyStyle, offer.heading);
  PrintPriceLine(offer.priceText);
  PrintCashLine();
  PrintLine();
  PrintLine(offer.question);
  std::string purchase;
  if (ReadChoiceWord(purchase) == ReadStatus::EndOfInput) return Next::EndGame;
  if (!IsChoice(purchase, 'Y')) return kGoOn;

  if (game.money < offer.price) {
    ClearScreen();
    ShowStyled(red, offer.refusal);
    MashEnterKey();
    return kGoOn;
  }
  Counter& held = game.*offer.counter;
  if (game.renegadeRank > 10) {
    held += offer.amount;
    PrintLine(offer.purchase);
  } else {
    held += offer.amountWithExtra;
    PrintLine(offer.purchaseWithExtra);
  }
  game.money -= offer.price;
  // The confirmation is gone at once; the pause waits on a cleared screen.
  ClearScreen();
  MashEnterKey();
  return kGoOn;
}

const Offer* OfferFor(const std::string& choice) {
  for (const Offer& offer : offers) {
    if (IsChoice(choice, offer.key)) return &offer;
  }
  return nullptr;
}

}  // namespace

Next PropertyRoom() {
  ClearScreen();
  std::string choice;
  while (true) {
    ShowStyled(propertyStyle, propertyRoom);
    PromptChoice();
    if (ReadChoiceWord(choice) == ReadStatus::EndOfInput) return Next::EndGame;
    if (IsChoice(choice, 'R')) return Next::EnterMenu;
    if (const Offer* offer = OfferFor(choice)) {
      if (const Step end = PurchaseScreen(*offer)) return *end;
    }
  }
}

}  // namespace brassvane
