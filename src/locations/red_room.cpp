#include "locations/red_room.hpp"

namespace brassvane {

// Not built yet: the menu simply draws itself again.
Next RedRoom() {
  return Next::ReturnToMenu;
}

}  // namespace brassvane
