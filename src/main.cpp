#include "console/console.hpp"
#include "headquarters/main_menu.hpp"
#include "platform/host.hpp"
#include "state/game_state.hpp"

namespace {

// One game on a console of its own over `outside`, so that nothing typed or decided in one game
// carries over to the next.
int PlayOneGame(brassvane::Host& outside) {
  brassvane::Console ofTheGame(outside);
  const brassvane::UseConsole inUse(ofTheGame);
  return brassvane::RunGame();
}

}  // namespace

int main() {
  brassvane::Host& outside = brassvane::platform::StandardHost();
  outside.Prepare();
  int status = PlayOneGame(outside);
  // Where the platform offers another game (a page does), each one starts from a fresh game
  // state too.
  while (outside.AnotherGame()) {
    brassvane::ResetGameState();
    status = PlayOneGame(outside);
  }
  return status;
}
