#pragma once

#include <cstddef>
#include <string_view>

#include "console/color.hpp"

namespace brassvane {

// How a text is drawn: an optional light single-line frame, an optional fixed content width
// (with word wrapping) and the colours of text and frame. The colours are read from their
// values once, when the style is made, so drawing never parses them; two styles are the same
// when they draw the same.
struct Style {
  bool framed = false;
  std::size_t width = 0;  // 0: no fixed width
  Color foreground;
  Color background;
  Color frameForeground;
  Color frameBackground;

  friend constexpr bool operator==(const Style&, const Style&) = default;
};

// A style from the colour values as the style table writes them.
constexpr Style MakeStyle(bool framed, std::size_t width, std::string_view foreground,
                          std::string_view background, std::string_view frameForeground,
                          std::string_view frameBackground) {
  return {framed,
          width,
          ParseColor(foreground),
          ParseColor(background),
          ParseColor(frameForeground),
          ParseColor(frameBackground)};
}

// The style table, fixed for the whole run and shared by every screen.
inline constexpr Style borderStyle = MakeStyle(true, 0, "", "", "63", "");
inline constexpr Style titleStyle = MakeStyle(true, 0, "#ffffffff ", "#f20b0bff", "#f20b0bff", "");
inline constexpr Style storyStyle = MakeStyle(true, 75, "#ffffffff ", "#0000FF", "228", "#0000FF");
inline constexpr Style propertyStyle =
    MakeStyle(true, 75, "#ffffffff ", "#5023aaff", "228", "#5023aaff");
inline constexpr Style pinkStyle =
    MakeStyle(true, 75, "#ff00a2ff", "#ffffffff ", "228", "#ff00a2ff");
inline constexpr Style eventStyle =
    MakeStyle(true, 75, "#ffffffff", "#0d7021ff ", "#0d7021ff", "#0d7021ff");
inline constexpr Style statsStyle = MakeStyle(true, 0, "#ffffffff ", "#2a2a60ff", "", "");
inline constexpr Style redStyle = MakeStyle(false, 0, "#f20b0bff", "", "", "");
inline constexpr Style greenStyle = MakeStyle(false, 0, "#13820bff ", "", "", "");

}  // namespace brassvane
