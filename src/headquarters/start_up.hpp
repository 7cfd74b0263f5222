#pragma once

#include <string_view>

namespace brassvane {

// The start-up's picture of three officers, and the introduction that follows it.
extern const std::string_view officersText;
extern const std::string_view introText;

// Title box, officers picture, introduction and the name entry.
void StartUp();

}  // namespace brassvane
