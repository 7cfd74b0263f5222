#include "console/output.hpp"
#include "headquarters/main_menu.hpp"
#include "locations/dialogue.hpp"
#include "state/game_state.hpp"

namespace brassvane {

void GameOver() {
  ShowStyled(border, "GAME OVER, you worthless sack of donut glaze!!!");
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
