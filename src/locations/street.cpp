#include "locations/street.hpp"

namespace brassvane {

// Not built yet: the menu simply draws itself again.
Next HitTheStreets() {
  return Next::ReturnToMenu;
}

}  // namespace brassvane
