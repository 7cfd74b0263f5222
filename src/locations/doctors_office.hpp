#pragma once

#include <string_view>

#include "locations/exit.hpp"

namespace brassvane {

// The office text: the waiting room, the equipment, the two examination rooms and the cures,
// then the two keys it accepts.
extern const std::string_view doctorsRoomText;

// The doctor's office, where all diseases are cured for $100. Every visit enters the main
// menu anew, or ends the game when the input has ended.
Exit DoctorsOffice();

}  // namespace brassvane
