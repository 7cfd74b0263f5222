#pragma once

#include <string_view>

#include "locations/exit.hpp"

namespace brassvane {

// The five moral-choice scenes; their answers are the lines that begin "(1)", "(2)"...
extern const std::string_view randomEvent1Text;
extern const std::string_view randomEvent2Text;
extern const std::string_view randomEvent3Text;
extern const std::string_view randomEvent4Text;
extern const std::string_view randomEvent5Text;

// Draws one of the five events and shows it until one of its answers is typed, then applies
// that answer's effects and lets the street go on. When the input ends first, no answer can
// come any more: the game ends rather than ask again and again.
[[nodiscard]] Step RandomEvent();

}  // namespace brassvane
