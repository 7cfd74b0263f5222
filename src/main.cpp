#include "console/console.hpp"
#include "console/output.hpp"
#include "headquarters/main_menu.hpp"
#include "platform/terminal.hpp"
#include "state/game_state.hpp"

int main() {
  brassvane::PrepareConsole();
  int status = brassvane::RunGame();
  // Where the platform offers another game (a page does), each one starts from a fresh game
  // state on a console of its own, so that nothing typed or decided in one carries over.
  while (brassvane::platform::AnotherGame()) {
    brassvane::ResetGameState();
    brassvane::Console console(brassvane::StandardHost());
    const brassvane::UseConsole inUse(console);
    status = brassvane::RunGame();
  }
  return status;
}
