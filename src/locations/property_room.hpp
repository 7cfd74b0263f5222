#pragma once

#include "headquarters/navigation.hpp"

namespace brassvane {

// The property room: drugs out of the evidence room.
Next PropertyRoom();

}  // namespace brassvane
