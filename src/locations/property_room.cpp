#include "locations/property_room.hpp"

namespace brassvane {

// Not built yet: the menu simply draws itself again.
Next PropertyRoom() {
  return Next::ReturnToMenu;
}

}  // namespace brassvane
