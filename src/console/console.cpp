/*
 * Defines the current-console pointer, null until a UseConsole sets it.
 */
#include "console/console.hpp"

namespace brassvane {

Console* Console::current_ = nullptr;

}  // namespace brassvane
