#pragma once

#include <string_view>

#include "locations/exit.hpp"

namespace brassvane {

// The red room's menu text: the room, the constable who runs it and the five keys.
extern const std::string_view redRoomText;

// The red room, the department's vice back room.
Exit RedRoom();

}  // namespace brassvane
