#pragma once

#include "headquarters/navigation.hpp"

namespace brassvane {

// The red room, the department's vice back room.
Next RedRoom();

}  // namespace brassvane
