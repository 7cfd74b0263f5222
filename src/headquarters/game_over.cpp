#include "headquarters/game_over.hpp"

#include "console/output.hpp"
#include "console/style.hpp"
#include "locations/dialogue.hpp"
#include "state/game_state.hpp"

namespace brassvane {

void GameOver() {
  ShowStyled(borderStyle, "GAME OVER, you worthless sack of donut glaze!!!");
  CheckStats();
  CombatStats();
  ShowStyled(statsStyle, game.stats);
  ShowStyled(statsStyle, game.statsCombat);
  PrintLine();
  PrintLine("The game will exit now...");
  MashEnterKey();
  // The caller ends the process with status 0 once this returns.
}

}  // namespace brassvane
