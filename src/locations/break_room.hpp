#pragma once

#include "locations/exit.hpp"

namespace brassvane {

// The break room, not built yet: it says so and enters the main menu anew.
Exit breakRoom();

}  // namespace brassvane
