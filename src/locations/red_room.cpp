/*
 * Runs a sales room from one compile-time table: each offer pairs its terms and screen texts with
 * the function that delivers the purchase. SellingRoom receives the menu text, the table and the
 * leaving key, while the deliveries here show the outcome and change the shared game state. Three
 * of the offers use the common delivery, and the hour has its own, which spends a condom or draws
 * for consequences. Deliveries report back through a Step, so an input that ends at a question can
 * end the room as well.
 */
#include "locations/red_room.hpp"

#include <array>
#include <string>

#include "console/input.hpp"
#include "console/output.hpp"
#include "console/random.hpp"
#include "console/style.hpp"
#include "text/text.hpp"
#include "locations/dialogue.hpp"
#include "locations/purchase.hpp"
#include "locations/woman_picture.hpp"
#include "state/counter.hpp"
#include "state/game_state.hpp"

namespace brassvane {

// Must stay constexpr, since the static_assert below reads it during compilation; the extern
// declaration in the header still gives it external linkage.
constexpr std::string_view redRoomText =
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
  for (std::string_view line : sale.texts.afterLines) PrintLine(line);
  EndPurchase(sale);
  return kGoOn;
}

// Runs as the callback of the Y/N question in HourWithoutCondom, with true for a yes. Only a sale
// touches the money; keeping the child raises the offspring count and charges nothing here,
// whatever the message says.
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
  // From renegade rank 10 the draws are overridden: 100 fails the "<= 50" test, so no disease
  // strikes, and 25 just passes the "<= 25" test, so the pregnancy is certain.
  if (game.renegadeRank >= 10) {
    stdChance = 100;
    preggoChance = 25;
  }
  ClearScreen();
  ShowStyled(pinkStyle, womanPictureText, womanPicture);
  PrintLine("An hour later you stumble out of the back room, grinning and sore.");
  // The pause has to come before the tests, because whichever way they go a ClearScreen follows
  // and would wipe the picture and the line at once.
  MashEnterKey();

  // A draw of 50 still infects and 51 does not. There is no return in this branch, so the
  // pregnancy test runs either way.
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
    // The step has to be handed on: it is how an end of input at this question reaches the room,
    // and in that case neither the sale nor the child is booked.
    return OnRead(ReadYesNo(), SellOrKeepChild);
  }
  ClearScreen();
  return kGoOn;
}

// Ignores both the offer and its text, which is why the hour's entry in the table sets no purchase
// text. One condom covers one hour: after a single five pack, five visits end quietly and the
// sixth goes to HourWithoutCondom.
Step DeliverHour(const Offer&, std::string_view) {
  if (game.condoms != 0) {
    game.condoms -= 1;
    ClearScreen();
    return kGoOn;
  }
  return HourWithoutCondom();
}

constexpr std::string_view condomsAfterList[] = {""};
// DeliverVice prints each entry as a line of its own, in this order, below the purchase text.
constexpr std::string_view lapDanceAfterList[] = {"", "You feel like a new man!"};

// The lap dance is the one purchase without a funds test: it is given on credit.
constexpr std::array<Offer, 4> viceOffers{{
    {.terms = {.key = 'B',
               .price = 2000,
               .counter = &GameState::escorts,
               .amount = 1,
               .amountWithExtra = 1},
     .texts = {.headingStyle = &pinkStyle,
               .heading = "Buy Yourself a Person",
               .priceText = "$2000 for each person.",
               .question = "Buy one person (Y/N)?",
               .namePrompt = true,
               .refusalStyle = &pinkStyle,
               .purchaseText = "You just bought yourself a person. Their earnings are yours now.",
               .purchaseWithExtraText =
                   "You just bought yourself a person. Their earnings are yours now."},
     .deliver = DeliverVice},
    {.terms = {.key = 'P',
               .price = 10,
               .counter = &GameState::condoms,
               .amount = 5,
               .amountWithExtra = 5},
     .texts = {.headingStyle = &pinkStyle,
               .heading = "$10 to buy a five pack of connies?",
               .priceText = "$10 for a five pack.",
               .question = "Buy five connies (Y/N)?",
               .namePrompt = true,
               .refusalStyle = &pinkStyle,
               .clearsAfterPause = true,
               .purchaseText = "You just purchased a five pack of connies.",
               .purchaseWithExtraText = "You just purchased a five pack of connies.",
               .afterLines = condomsAfterList},
     .deliver = DeliverVice},
    {.terms = {.key = 'L',
               .price = 20,
               .onCredit = true,
               .counter = &GameState::playerHP,
               .amount = 100,
               .amountWithExtra = 100},
     .texts = {.headingStyle = &pinkStyle,
               .heading = "A lap dance to loosen you up, Officer?",
               .priceText = "$20 for a 3 minute song.",
               .question = "Buy a lap dance (Y/N)?",
               .refusalStyle = &pinkStyle,
               .purchaseText = "She grinds away on your lap for one whole cheesy power ballad.",
               .purchaseWithExtraText =
                   "She grinds away on your lap for one whole cheesy power ballad.",
               .afterLines = lapDanceAfterList},
     .deliver = DeliverVice},
    {.terms = {.key = 'F',
               .price = 100,
               .counter = &GameState::playerHP,
               .amount = 200,
               .amountWithExtra = 200},
     .texts = {.headingStyle = &borderStyle,
               .heading = "One hour in the back room with a working girl",
               .priceText = "$100 for one hour.",
               .question = "Buy the hour (Y/N)?",
               .namePrompt = true,
               .refusalStyle = &redStyle},
     .deliver = DeliverHour},
}};

constexpr char kLeaveKey = 'R';
// Checked while compiling, so a mismatch stops the build: change a key in the table and the menu
// text together.
static_assert(ShowsEveryKey(redRoomText, viceOffers, kLeaveKey));

}  // namespace

Exit RedRoom() {
  // R goes back to the running menu, which draws the headquarters below the room's output.
  return SellingRoom(pinkStyle, redRoomText, viceOffers, kLeaveKey, Exit::ReturnToMenu);
}

}  // namespace brassvane
