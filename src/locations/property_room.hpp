#pragma once

#include <string_view>

#include "locations/exit.hpp"

namespace brassvane {

// The evidence room's scene text: the clerk, the room and the four keys it accepts.
extern const std::string_view propertyRoomText;

// The property room: drugs out of the evidence room.
Exit PropertyRoom();

}  // namespace brassvane
