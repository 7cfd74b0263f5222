#include "locations/property_room.hpp"

#include <array>
#include <string>

#include "console/input.hpp"
#include "console/output.hpp"
#include "console/style.hpp"
#include "console/text.hpp"
#include "locations/dialogue.hpp"
#include "locations/purchase.hpp"
#include "state/counter.hpp"
#include "state/game_state.hpp"

namespace brassvane {

const std::string_view propertyRoomText =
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

// The confirmation is gone at once; the pause waits on a cleared screen.
Step HandOverEvidence(const Offer& sale, std::string_view purchaseText) {
  PrintLine(purchaseText);
  ClearScreen();
  EndPurchase(sale);
  return kGoOn;
}

const std::array<Offer, 3> evidenceOffers{{
    {'C',
     &propertyStyle,
     "Cocaine Menu",
     "$1000 per gram.",
     "Buy one gram (Y/N)?",
     false,
     1000,
     false,
     &redStyle,
     brokeAssText,
     false,
     &GameState::cocaines,
     1,
     2,
     "You just purchased 1 gram of coke!",
     "You just purchased 1 gram of coke! Here is one on the house!",
     HandOverEvidence,
     {}},
    {'L',
     &propertyStyle,
     "LSD Menu",
     "$100 for five tabs.",
     "Buy five tabs (Y/N)?",
     false,
     100,
     false,
     &redStyle,
     "You don't have the greenbacks, loser! Get some money, broke-ass!",
     false,
     &GameState::LSD,
     5,
     10,
     "You just purchased 5 tabs of LSD! Fuck yeah!",
     "You just purchased 5 tabs of LSD! I'm tossing in a free sample!",
     HandOverEvidence,
     {}},
    {'F',
     &propertyStyle,
     "Fentanyl Menu",
     "$500 per hundred milligrams.",
     "Buy 100 milligrams (Y/N)?",
     false,
     500,
     false,
     &redStyle,
     brokeAssText,
     false,
     &GameState::fentanyl,
     1,
     2,
     "You just purchased 1 bag of fenty!",
     "You just purchased 1 bag of fenty! And one is on the house!",
     HandOverEvidence,
     {}},
}};

}  // namespace

Exit PropertyRoom() {
  return SellingRoom(propertyStyle, propertyRoomText, evidenceOffers, Exit::EnterMenu);
}

}  // namespace brassvane
