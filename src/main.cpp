#include "console/output.hpp"
#include "headquarters/main_menu.hpp"

int main() {
  brassvane::PrepareConsole();
  return brassvane::RunGame();
}
