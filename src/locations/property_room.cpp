/*
 * Supplies the evidence room's text and its table of three offers; the selling itself is done by
 * SellingRoom, which reads the keys and calls Buy. A paid sale comes back here through the deliver
 * pointer for its confirmation and pause. The table and the text must agree on their keys, and the
 * build checks that they do.
 */
#include "locations/property_room.hpp"

#include <array>
#include <string>

#include "console/input.hpp"
#include "console/output.hpp"
#include "console/style.hpp"
#include "text/text.hpp"
#include "locations/dialogue.hpp"
#include "locations/purchase.hpp"
#include "state/counter.hpp"
#include "state/game_state.hpp"

namespace brassvane {

// It is constexpr so that the key check below can search it at compile time; the extern
// declaration in the header still gives it external linkage.
constexpr std::string_view propertyRoomText =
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
  // The empty step sends the player back to the room's text, so several purchases fit in one
  // visit.
  return kGoOn;
}

// Fields left out take their defaults: no credit, so the funds are tested, no name prompt, no
// clearing after the pause, and the common refusal text unless one is given. The price is written
// twice, as the number that is charged and in the text that is shown, so a change must touch both.
// For the LSD offer, $100 buys 10 tabs at renegade rank 10 and 5 tabs at rank 11.
constexpr std::array<Offer, 3> evidenceOffers{{
    {.terms = {.key = 'C',
               .price = 1000,
               .counter = &GameState::cocaines,
               .amount = 1,
               .amountWithExtra = 2},
     .texts = {.headingStyle = &propertyStyle,
               .heading = "Cocaine Menu",
               .priceText = "$1000 per gram.",
               .question = "Buy one gram (Y/N)?",
               .refusalStyle = &redStyle,
               .purchaseText = "You just purchased 1 gram of coke!",
               .purchaseWithExtraText =
                   "You just purchased 1 gram of coke! Here is one on the house!"},
     .deliver = HandOverEvidence},
    {.terms =
         {.key = 'L', .price = 100, .counter = &GameState::LSD, .amount = 5, .amountWithExtra = 10},
     .texts = {.headingStyle = &propertyStyle,
               .heading = "LSD Menu",
               .priceText = "$100 for five tabs.",
               .question = "Buy five tabs (Y/N)?",
               .refusalStyle = &redStyle,
               .refusalText = "You don't have the greenbacks, loser! Get some money, broke-ass!",
               .purchaseText = "You just purchased 5 tabs of LSD! Fuck yeah!",
               .purchaseWithExtraText =
                   "You just purchased 5 tabs of LSD! I'm tossing in a free sample!"},
     .deliver = HandOverEvidence},
    {.terms = {.key = 'F',
               .price = 500,
               .counter = &GameState::fentanyl,
               .amount = 1,
               .amountWithExtra = 2},
     .texts = {.headingStyle = &propertyStyle,
               .heading = "Fentanyl Menu",
               .priceText = "$500 per hundred milligrams.",
               .question = "Buy 100 milligrams (Y/N)?",
               .refusalStyle = &redStyle,
               .purchaseText = "You just purchased 1 bag of fenty!",
               .purchaseWithExtraText =
                   "You just purchased 1 bag of fenty! And one is on the house!"},
     .deliver = HandOverEvidence},
}};

constexpr char kLeaveKey = 'R';
// The text has to contain (C), (L), (F) and (R); an offer added without its bracketed key stops
// the build.
static_assert(ShowsEveryKey(propertyRoomText, evidenceOffers, kLeaveKey));

}  // namespace

Exit PropertyRoom() {
  // Leaving by R starts the menu over on a cleared screen.
  return SellingRoom(propertyStyle, propertyRoomText, evidenceOffers, kLeaveKey, Exit::EnterMenu);
}

}  // namespace brassvane
