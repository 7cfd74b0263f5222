#pragma once

#include <string_view>

namespace brassvane {

// The two lines under the heading of every purchase screen, in the property room and in the
// red room alike.

// "Price: " and the price text in red; the joining space makes two spaces before the colour.
void PrintPriceLine(std::string_view priceText);

// "Your cash: $", a joining space and the player's money.
void PrintCashLine();

}  // namespace brassvane
