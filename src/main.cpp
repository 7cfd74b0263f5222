#include "console/console.hpp"
#include "headquarters/main_menu.hpp"
#include "platform/host.hpp"
#include "state/game_state.hpp"

namespace {

// One game on a console of its own over `host`, so that nothing typed or decided in one game
// carries over to the next.
int PlayOneGame(brassvane::Host& host) {
  brassvane::Console console(host);
  const brassvane::UseConsole inUse(console);
  return brassvane::RunGame();
}

}  // namespace

int main() {
  brassvane::Host& host = brassvane::platform::StandardHost();
  host.Prepare();
  int status = PlayOneGame(host);
  // Where the platform offers another game (a page does), each one starts from a fresh game
  // state too.
  while (host.AnotherGame()) {
    brassvane::ResetGameState();
    status = PlayOneGame(host);
  }
  return status;
}
