#pragma once

#include <array>
#include <string_view>

#include "locations/exit.hpp"

namespace brassvane {

// One entry of the main menu: the key that picks it, its label (which starts with the key,
// shown in brackets in the menu box), and the screen it runs.
struct MenuEntry {
  char key;
  std::string_view label;
  Exit (*run)();
};

// The main menu, in the order the menu box shows and the choice is tested. The menu box's
// text and the dispatch both come from it.
extern const std::array<MenuEntry, 7> locations;

// The key of the location that runs `run`.
char KeyOf(Exit (*run)());

// Start-up, then the main menu until the game ends; returns the exit status.
int RunGame();

// Enters the main menu and runs it until the game is over; the game-over screen is its end.
void MainMachine();

// Draws the headquarters screen once: title, then the menu box beside the stats box.
void ScreenMachine();

}  // namespace brassvane
