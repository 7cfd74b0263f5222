#pragma once

#include <string_view>

namespace brassvane {

// A drawing of a woman, shown by the home scene and by the red room.
inline constexpr std::string_view womanPictureText =
    "      .-\"\"\"\"\"\"-.\n"
    "     /  .----.  \\\n"
    "    |  ( o  o )  |\n"
    "    |   \\ -- /   |\n"
    "     \\  '----'  /\n"
    "   ___\\________/___\n"
    "  /    \\  ||  /    \\\n"
    " /  /\\  \\ || /  /\\  \\\n"
    " \\_/  \\__\\||/__/  \\_/\n"
    "    (____||____)";

}  // namespace brassvane
