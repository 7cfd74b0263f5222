#pragma once

#include <string_view>

#include "console/output.hpp"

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

inline constexpr Picture womanPicture{womanPictureText,
                                      "A picture of a woman from the waist up, smiling."};

}  // namespace brassvane
