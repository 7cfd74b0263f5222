#pragma once

#include "headquarters/navigation.hpp"

namespace brassvane {

// The street patrol with its bum fights.
Next HitTheStreets();

}  // namespace brassvane
