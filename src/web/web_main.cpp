// The browser's entry point: the same game as the terminal's, one game after another in
// the one page, each from a fresh game state and a console of its own, so that nothing typed
// or decided in one game carries over to the next.
#include "console/console.hpp"
#include "console/output.hpp"
#include "headquarters/main_menu.hpp"
#include "state/game_state.hpp"
#include "web/web_console.hpp"

int main() {
  brassvane::PrepareConsole();
  brassvane::web::PageHost page;
  while (true) {
    {
      brassvane::Console console(page);
      const brassvane::UseConsole scope(console);
      brassvane::RunGame();
    }
    brassvane::web::WaitForNewGame();
    brassvane::ResetGameState();
  }
}
