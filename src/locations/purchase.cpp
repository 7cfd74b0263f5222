#include "locations/purchase.hpp"

#include "console/input.hpp"
#include "console/output.hpp"
#include "console/text.hpp"
#include "locations/dialogue.hpp"

namespace brassvane {

namespace {

// "Price: " and the price text in red (the joining space makes two spaces before the
// colour), "Your cash: $" and the money, then the question.
void ShowOffer(const Offer& sale) {
  ClearScreen();
  ShowStyled(*sale.headingStyle, sale.heading);
  PrintLine("Price: ", Styled(redStyle, sale.priceText));
  PrintLine("Your cash: $", game.money);
  PrintLine();
  PrintLine(sale.question);
  if (sale.namePrompt) PromptName(game.PlayerName);
}

Step Refuse(const Offer& sale) {
  ClearScreen();
  ShowStyled(*sale.refusalStyle, sale.refusalText);
  EndPurchase(sale);
  return kGoOn;
}

const Offer* OfferFor(std::span<const Offer> offers, const std::string& choice) {
  for (const Offer& sale : offers) {
    if (IsChoice(choice, sale.key)) return &sale;
  }
  return nullptr;
}

}  // namespace

Exit SellingRoom(const Style& look, std::string_view text, std::span<const Offer> offers,
                 Exit leave) {
  ClearScreen();
  const auto choose = [offers, leave](const std::string& choice) -> Step {
    if (IsChoice(choice, 'R')) return leave;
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
  if (sale.clearsAfterPause) ClearScreen();
}

Step Buy(const Offer& sale) {
  ShowOffer(sale);
  return OnRead(ReadYesNo(), [&sale](bool yes) -> Step {
    if (!yes && !sale.onCredit) return kGoOn;
    if (!yes || (!sale.onCredit && game.money < sale.price)) return Refuse(sale);
    const bool extra = game.renegadeRank <= 10;
    game.*sale.counter += extra ? sale.amountWithExtra : sale.amount;
    game.money -= sale.price;
    return sale.deliver(sale, extra ? sale.purchaseWithExtraText : sale.purchaseText);
  });
}

}  // namespace brassvane
