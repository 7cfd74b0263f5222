#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/style.hpp"
#include "locations/exit.hpp"
#include "state/counter.hpp"
#include "state/game_state.hpp"

namespace brassvane {

// The refusal most offers give a player who cannot pay.
inline constexpr std::string_view brokeAssText = "Get some money, broke-ass!";

struct Offer;

// What a bought offer does once it is paid for and its counter credited, given the purchase
// text that fits the player; the room goes on unless it says otherwise.
using Delivery = Step (*)(const Offer& sale, std::string_view purchaseText);

// What a sale books: the key that picks it, its price and what it credits to which counter.
// The extra goes to players whose renegade rank is 10 or less.
struct SaleTerms {
  char key;
  Counter price;
  bool onCredit = false;  // no funds test; a "no" is answered with the refusal instead
  Counter GameState::*counter;
  Counter amount;
  Counter amountWithExtra;
};

// Everything the purchase screen of an offer says, and how it shows it.
struct OfferTexts {
  const Style* headingStyle;
  std::string_view heading;
  std::string_view priceText;
  std::string_view question;
  bool namePrompt = false;  // the player's name prompt after the question
  const Style* refusalStyle;
  std::string_view refusalText = brokeAssText;
  bool clearsAfterPause = false;  // the screen is cleared after the pause that ends the purchase
  // What the delivery shows, if it shows anything: plain, or with the extra; plain lines after.
  std::string_view purchaseText = {};
  std::string_view purchaseWithExtraText = {};
  std::span<const std::string_view> afterLines = {};
};

// One thing a room sells: the sale, its texts and its delivery.
struct Offer {
  SaleTerms terms;
  OfferTexts texts;
  Delivery deliver;
};

// Whether a room's text shows the key of each of its offers, and the key that leaves it, as
// "(K)": the text is all that tells the player which keys there are.
constexpr bool ShowsEveryKey(std::string_view text, std::span<const Offer> offers, char leaveKey) {
  const auto shows = [text](char key) {
    const char shown[] = {'(', key, ')'};
    return text.find(std::string_view(shown, sizeof shown)) != std::string_view::npos;
  };
  for (const Offer& sale : offers) {
    if (!shows(sale.terms.key)) return false;
  }
  return shows(leaveKey);
}

// A room that sells `offers`: its text in `look` and the choice prompt, again after every
// answer, until `leaveKey` leaves it for `leave` (or the input ends).
Exit SellingRoom(const Style& look, std::string_view text, std::span<const Offer> offers,
                 char leaveKey, Exit leave);

// The purchase screen: heading, price, cash and question, then the answer; a yes that can
// pay buys, and the room goes on unless the input ended or the delivery ends the screen.
[[nodiscard]] Step Buy(const Offer& sale);

// The pause that ends a purchase, and the clearing after it for an offer that asks for one.
void EndPurchase(const Offer& sale);

}  // namespace brassvane
