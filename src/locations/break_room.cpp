/*
 * Prints one line without a pause, so the menu's clear follows at once.
 */
#include "locations/break_room.hpp"

#include "console/output.hpp"

namespace brassvane {

Exit breakRoom() {
  PrintLine("Not Implemented");
  return Exit::EnterMenu;
}

}  // namespace brassvane
