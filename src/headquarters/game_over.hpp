#pragma once

namespace brassvane {

// The final screen: banner, both status sheets and the last pause.
void GameOver();

}  // namespace brassvane
