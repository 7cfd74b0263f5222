/*
 * Prints the price and cash lines of a purchase screen, reading the money from the shared game
 * state.
 */
#include "locations/purchase_lines.hpp"

#include "console/output.hpp"
#include "console/style.hpp"
#include "state/game_state.hpp"

namespace brassvane {

void PrintPriceLine(std::string_view priceText) {
  PrintLine("Price: ", Styled(red, priceText));
}

void PrintCashLine() {
  PrintLine("Your cash: $", game.money);
}

}  // namespace brassvane
