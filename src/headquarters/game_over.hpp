#pragma once

namespace brassvane {

// The rows the final screen takes on a terminal as wide as its boxes: its lines, from the
// banner's top edge to the pause's bottom edge, and the row the cursor waits on below them,
// whatever the game's state. It is the tallest screen, and every game ends on it.
inline constexpr int kGameOverHeight = 31;

// The final screen: banner, both status sheets and the last pause.
void GameOver();

}  // namespace brassvane
