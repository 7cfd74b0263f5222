#include "locations/purchase.hpp"

#include "console/output.hpp"
#include "console/text.hpp"
#include "locations/dialogue.hpp"

namespace brassvane {

namespace {

// "Price: " and the price text in red (the joining space makes two spaces before the
// colour), "Your cash: $" and the money, then the question.
void ShowOffer(const Offer& offer) {
  ClearScreen();
  ShowStyled(*offer.headingStyle, offer.heading);
  PrintLine("Price: ", Styled(redStyle, offer.priceText));
  PrintLine("Your cash: $", game.money);
  PrintLine();
  PrintLine(offer.question);
  if (offer.namePrompt) PromptName(game.PlayerName);
}

Step Refuse(const Offer& offer) {
  ClearScreen();
  ShowStyled(*offer.refusalStyle, offer.refusalText);
  EndPurchase(offer);
  return kGoOn;
}

}  // namespace

const Offer* OfferFor(std::span<const Offer> offers, const std::string& choice) {
  for (const Offer& offer : offers) {
    if (IsChoice(choice, offer.key)) return &offer;
  }
  return nullptr;
}

void EndPurchase(const Offer& offer) {
  MashEnterKey();
  if (offer.clearsAfterPause) ClearScreen();
}

Step Buy(const Offer& offer) {
  ShowOffer(offer);
  return OnRead(ReadYesNo(), [&offer](bool yes) -> Step {
    if (!yes && !offer.onCredit) return kGoOn;
    if (!yes || (!offer.onCredit && game.money < offer.price)) return Refuse(offer);
    const bool extra = game.renegadeRank <= 10;
    game.*offer.counter += extra ? offer.amountWithExtra : offer.amount;
    game.money -= offer.price;
    return offer.deliver(offer, extra ? offer.purchaseWithExtraText : offer.purchaseText);
  });
}

}  // namespace brassvane
