#pragma once

#include "headquarters/navigation.hpp"

namespace brassvane {

// The doctor's office, where diseases are cured.
Next DoctorsOffice();

}  // namespace brassvane
