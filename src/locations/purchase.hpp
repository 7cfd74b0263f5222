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

// One thing a room sells, and everything its purchase screen says. The free extra goes to
// players whose renegade rank is 10 or less.
struct Offer {
  char key;
  const Style* headingStyle;
  std::string_view heading;
  std::string_view priceText;
  std::string_view question;
  bool namePrompt;  // the player's name prompt after the question
  Counter price;
  bool onCredit;  // no funds test; a "no" is answered with the refusal instead
  const Style* refusalStyle;
  std::string_view refusalText;
  bool clearsAfterPause;  // the screen is cleared after the pause that ends the purchase
  Counter GameState::*counter;
  Counter amount;
  Counter amountWithExtra;
  std::string_view purchaseText;
  std::string_view purchaseWithExtraText;
  Delivery deliver;
  std::span<const std::string_view> afterLines;  // plain lines some deliveries write after it
};

// A room that sells `offers`: its text in `look` and the choice prompt, again after every
// answer, until R leaves it for `leave` (or the input ends).
Exit SellingRoom(const Style& look, std::string_view text, std::span<const Offer> offers,
                 Exit leave);

// The purchase screen: heading, price, cash and question, then the answer; a yes that can
// pay buys, and the room goes on unless the input ended or the delivery ends the screen.
[[nodiscard]] Step Buy(const Offer& sale);

// The pause that ends a purchase, and the clearing after it for an offer that asks for one.
void EndPurchase(const Offer& sale);

}  // namespace brassvane
