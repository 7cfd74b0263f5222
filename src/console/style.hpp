#pragma once

#include <cstddef>
#include <string_view>

namespace brassvane {

// How a text is drawn: an optional light single-line frame, an optional fixed content width
// (with word wrapping) and the colour values of text and frame. Colour values are kept as
// the text they are written as and read when a block is rendered.
struct Style {
  bool framed = false;
  std::size_t width = 0;  // 0: no fixed width
  std::string_view foreground;
  std::string_view background;
  std::string_view frameForeground;
  std::string_view frameBackground;
};

// The style table, fixed for the whole run and shared by every screen.
inline constexpr Style border{true, 0, "", "", "63", ""};
inline constexpr Style titleStyle{true, 0, "#ffffffff ", "#f20b0bff", "#f20b0bff", ""};
inline constexpr Style storyStyle{true, 75, "#ffffffff ", "#0000FF", "228", "#0000FF"};
inline constexpr Style propertyStyle{true, 75, "#ffffffff ", "#5023aaff", "228", "#5023aaff"};
inline constexpr Style pinkStyle{true, 75, "#ff00a2ff", "#ffffffff ", "228", "#ff00a2ff"};
inline constexpr Style eventStyle{true, 75, "#ffffffff", "#0d7021ff ", "#0d7021ff", "#0d7021ff"};
inline constexpr Style statsStyle{true, 0, "#ffffffff ", "#2a2a60ff", "", ""};
inline constexpr Style red{false, 0, "#f20b0bff", "", "", ""};
inline constexpr Style green{false, 0, "#13820bff ", "", "", ""};

}  // namespace brassvane
