/*
 * Drives a room that sells things: SellingRoom loops over text, prompt and choice, and Buy shows
 * one offer, reads the answer, books the sale and calls the offer's delivery. The steps they pass
 * back steer the loop: an empty one means another turn, a filled one is the room's exit.
 */
#include "locations/purchase.hpp"

#include "console/input.hpp"
#include "console/output.hpp"
#include "text/text.hpp"
#include "locations/dialogue.hpp"

namespace brassvane {

namespace {

// "Price: " and the price text in red (the joining space makes two spaces before the
// colour), "Your cash: $" and the money, then the question.
void ShowOffer(const OfferTexts& texts) {
  ClearScreen();
  ShowStyled(*texts.headingStyle, texts.heading);
  PrintLine("Price: ", Styled(redStyle, texts.priceText));
  PrintLine("Your cash: $", game.money);
  PrintLine();
  PrintLine(texts.question);
  if (texts.namePrompt) PromptName(game.PlayerName);
}

Step Refuse(const Offer& sale) {
  ClearScreen();
  ShowStyled(*sale.texts.refusalStyle, sale.texts.refusalText);
  EndPurchase(sale);
  return kGoOn;
}

// The first offer with a matching key wins; null means the choice fits none.
const Offer* OfferFor(std::span<const Offer> offers, const std::string& choice) {
  for (const Offer& sale : offers) {
    if (IsChoice(choice, sale.terms.key)) return &sale;
  }
  return nullptr;
}

}  // namespace

Exit SellingRoom(const Style& look, std::string_view text, std::span<const Offer> offers,
                 char leaveKey, Exit leave) {
  ClearScreen();
  // The return type is spelled out as Step because OnRead takes it over, and its results must be
  // able to say both "go on" and how the room ends.
  const auto choose = [offers, leaveKey, leave](const std::string& choice) -> Step {
    // The leave key is tested first, so an offer with the same key could not be picked.
    if (IsChoice(choice, leaveKey)) return leave;
    if (const Offer* sale = OfferFor(offers, choice)) return Buy(*sale);
    return kGoOn;
  };
  while (true) {
    ShowStyled(look, text);
    PromptChoice();
    if (const Step end = OnRead(ReadChoiceWord(), choose)) return *end;
  }
}

void EndPurchase(const Offer& sale) {
  MashEnterKey();
  if (sale.texts.clearsAfterPause) ClearScreen();
}

Step Buy(const Offer& sale) {
  ShowOffer(sale.texts);
  return OnRead(ReadYesNo(), [&sale](bool yes) -> Step {
    const SaleTerms& terms = sale.terms;
    if (!yes && !terms.onCredit) return kGoOn;
    // Without credit, a yes with less money than the price is refused, while exactly the price
    // buys. On credit a yes skips the funds test, and a no lands here.
    if (!yes || (!terms.onCredit && game.money < terms.price)) return Refuse(sale);
    const bool extra = game.renegadeRank <= 10;
    game.*terms.counter += extra ? terms.amountWithExtra : terms.amount;
    game.money -= terms.price;
    // The counter and the money are already booked when the delivery runs, so it sees the new
    // values.
    return sale.deliver(sale, extra ? sale.texts.purchaseWithExtraText : sale.texts.purchaseText);
  });
}

}  // namespace brassvane
