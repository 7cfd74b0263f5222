#pragma once

#include <optional>

namespace brassvane {

// How a screen run from the main menu ends. The menu loop acts on it, so that entering the
// main menu anew restarts the one loop instead of nesting a new one.
enum class Exit {
  ReturnToMenu,  // the running menu goes on with its next pass, without clearing
  EnterMenu,     // the menu starts over: it clears the screen and forgets its choice
  EndGame,       // the game-over screen, then the program ends (the input has ended, too)
};

// What a part of a screen leads to: nothing, and the screen goes on; or how the screen ends.
// An input that ends inside a part is said the one way, Exit::EndGame.
using Step = std::optional<Exit>;
inline constexpr Step kGoOn = std::nullopt;

}  // namespace brassvane
