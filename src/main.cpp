#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/console.hpp"
#include "console/output.hpp"
#include "headquarters/main_menu.hpp"
#include "platform/host.hpp"
#include "state/game_state.hpp"

namespace {

// The status of a game whose output could not be written (a full disk, a closed descriptor).
constexpr int kOutputFailed = 1;

// One game on a console of its own over `outside`, so that nothing typed or decided in one game
// carries over to the next. A game whose output failed ended there, as at the end of its
// input; a reader that went away is no failure (nobody is left to tell, as for any filter),
// any other reason is said once on standard error.
int PlayOneGame(brassvane::Host& outside) {
  brassvane::Console ofTheGame(outside);
  const brassvane::UseConsole inUse(ofTheGame);
  const int status = brassvane::RunGame();
  const int error = brassvane::OutputError();
  if (error == 0 || error == EPIPE) return status;
  std::fprintf(stderr, "brassvane: cannot write the game's output: %s\n", std::strerror(error));
  return kOutputFailed;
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
