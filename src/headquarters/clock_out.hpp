#pragma once

#include <string_view>

#include "locations/exit.hpp"

namespace brassvane {

// The home scene's text: the picture, the two lines of the situation and the three answers.
extern const std::string_view wifeyText;

// The clock-out: the home scene, then the day end. It enters the main menu for the next day,
// or ends the game when no days are left or the input has ended.
Exit ClockOut();

}  // namespace brassvane
