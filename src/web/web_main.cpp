// The browser's entry point: the same game as the terminal's, one game after another in
// the one page, each from a fresh game state.
#include "console/output.hpp"
#include "headquarters/main_menu.hpp"
#include "web/web_console.hpp"
#include "state/game_state.hpp"

int main() {
  brassvane::PrepareConsole();
  while (true) {
    brassvane::web::ConnectToPage();
    brassvane::RunGame();
    brassvane::web::WaitForNewGame();
    brassvane::ResetGameState();
  }
}
