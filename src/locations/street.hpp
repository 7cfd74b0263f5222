#pragma once

#include <array>
#include <string_view>

#include "locations/exit.hpp"

namespace brassvane {

// The street screen's text: what the officer sees and the two keys it accepts.
extern const std::string_view hitTheStreetsText;

// Who the bum is, drawn once per fight; the lines that show it supply the article.
extern const std::array<std::string_view, 4> enemyList;

// What the bum hits back with, drawn anew at every miss.
extern const std::array<std::string_view, 7> attackList;

// The cells of the widest line the game's own texts make: a miss's line, with the longest of
// the enemies and of the objects. A terminal narrower than this wraps it onto a second row
// (a long name widens the headquarters further).
inline constexpr int kWidestLine = 82;

// The street patrol with its bum fights.
Exit HitTheStreets();

}  // namespace brassvane
