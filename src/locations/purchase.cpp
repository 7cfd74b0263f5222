#include "locations/purchase.hpp"

#include "console/input.hpp"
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

const Offer* OfferFor(std::span<const Offer> offers, const std::string& choice) {
  for (const Offer& offer : offers) {
    if (IsChoice(choice, offer.key)) return &offer;
  }
  return nullptr;
}

}  // namespace

Exit SellingRoom(const Style& style, std::string_view text, std::span<const Offer> offers,
                 Exit leave) {
  ClearScreen();
  const auto choose = [offers, leave](const std::string& choice) -> Step {
    if (IsChoice(choice, 'R')) return leave;
    if (const Offer* offer = OfferFor(offers, choice)) return Buy(*offer);
    return kGoOn;
  };
  while (true) {
    ShowStyled(style, text);
    PromptChoice();
    if (const Step end = OnRead(ReadChoiceWord(), choose)) return *end;
  }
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
