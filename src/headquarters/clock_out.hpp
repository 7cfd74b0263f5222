#pragma once

#include "headquarters/navigation.hpp"

namespace brassvane {

// The clock-out: the home scene, then the day end.
Next ClockOut();

}  // namespace brassvane
