#include "locations/doctors_office.hpp"

namespace brassvane {

// Not built yet: the menu simply draws itself again.
Next DoctorsOffice() {
  return Next::ReturnToMenu;
}

}  // namespace brassvane
