#pragma once

namespace brassvane {

// How a screen run from the main menu ends. The menu loop acts on it, so that entering the
// main menu anew restarts the one loop instead of nesting a new one.
enum class Next {
  ReturnToMenu,  // the running menu goes on with its next pass, without clearing
  EnterMenu,     // the menu starts over: it clears the screen and forgets its choice
  EndGame,       // the game-over screen, then the program ends
};

}  // namespace brassvane
