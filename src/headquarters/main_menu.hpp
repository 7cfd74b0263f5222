#pragma once

#include <string_view>

#include "locations/next.hpp"

namespace brassvane {

// Start-up, then the main menu until the game ends; returns the exit status.
int RunGame();

// The start-up's picture of three officers, and the introduction that follows it.
extern const std::string_view officers;
extern const std::string_view intro;

// Title box, officers picture, introduction and the name entry.
void StartUp();

// Enters the main menu and runs it until the game is over; the game-over screen is its end.
void MainMachine();

// Draws the headquarters screen once: title, then the menu box beside the stats box.
void ScreenMachine();

Next breakRoom();

// The final screen: banner, both status sheets and the last pause.
void GameOver();

}  // namespace brassvane
