#pragma once

namespace brassvane {

// The size of a terminal that cannot tell its own: what every host and the line editor
// assume until the terminal says otherwise.
inline constexpr int kDefaultColumns = 80;
inline constexpr int kDefaultRows = 24;

}  // namespace brassvane
