#include "headquarters/clock_out.hpp"

namespace brassvane {

// Not built yet: the menu simply draws itself again.
Next ClockOut() {
  return Next::ReturnToMenu;
}

}  // namespace brassvane
