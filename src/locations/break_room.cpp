#include "locations/break_room.hpp"

#include "console/output.hpp"

namespace brassvane {

Next breakRoom() {
  PrintLine("Not Implemented");
  return Next::EnterMenu;
}

}  // namespace brassvane
