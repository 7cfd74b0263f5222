#pragma once

namespace brassvane::web {

// Joins the game to the page's terminal: what the game writes goes to the terminal as it is
// flushed, and a read waits, with the wasm stack set aside, until the page's line editor
// hands over a line. Called again for each new game, so that nothing typed before it
// carries over.
void ConnectToPage();

// Tells the page that the game is over and waits until the player asks for another.
void WaitForNewGame();

}  // namespace brassvane::web
