#pragma once

#include <cstdlib>
#include <memory>
#include <string_view>

#include "console/host.hpp"

namespace brassvane::web {

// The page as the game's outside world: what the game writes goes to the page's terminal as
// it is flushed, and a read waits, with the wasm stack set aside, until the page's line
// editor hands over a line. The terminal in the page is a terminal; the colour switches come
// from the page's query string through the environment.
class PageHost final : public Host {
 public:
  std::unique_ptr<ByteSource> OpenInput() override;
  void Write(std::string_view bytes) override;
  bool OutputIsTerminal() override { return true; }
  const char* Env(const char* name) override { return std::getenv(name); }
};

// Tells the page that the game is over and waits until the player asks for another.
void WaitForNewGame();

}  // namespace brassvane::web
