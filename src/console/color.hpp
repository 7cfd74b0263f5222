#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/terminal_bytes.hpp"
#include "platform/host.hpp"

namespace brassvane {

enum class ColorDepth { None, Ansi16, Ansi256, TrueColor };

// A colour read from a style value, in one of three models: nothing, a 24-bit colour, or an
// entry of the standard 256-colour palette.
struct Color {
  enum class Model : std::uint8_t { None, Rgb, Palette };
  Model kind = Model::None;
  std::uint8_t r = 0, g = 0, b = 0;
  std::uint8_t index = 0;

  constexpr bool IsSet() const { return kind != Model::None; }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

namespace detail {
constexpr int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace detail

// "#rrggbb..." is a hexadecimal colour (what follows the six digits is ignored); a decimal
// number from 0 to 255 is a palette entry; anything else is no colour at all. A colour that
// is not set is always the same value, so two colours compare equal when they look the same.
constexpr Color ParseColor(std::string_view value) {
  Color c;
  if (!value.empty() && value[0] == '#') {
    if (value.size() < 7) return c;
    int digits[6] = {};
    for (std::size_t i = 0; i < 6; ++i) {
      digits[i] = detail::HexDigit(value[1 + i]);
      if (digits[i] < 0) return c;
    }
    c.kind = Color::Model::Rgb;
    c.r = static_cast<std::uint8_t>(digits[0] * 16 + digits[1]);
    c.g = static_cast<std::uint8_t>(digits[2] * 16 + digits[3]);
    c.b = static_cast<std::uint8_t>(digits[4] * 16 + digits[5]);
    return c;
  }
  if (value.empty() || value.size() > 3) return c;
  int index = 0;
  for (char ch : value) {
    if (ch < '0' || ch > '9') return c;
    index = index * 10 + (ch - '0');
  }
  if (index > 255) return c;
  c.kind = Color::Model::Palette;
  c.index = static_cast<std::uint8_t>(index);
  return c;
}

// The red, green and blue of a palette entry (xterm's standard values).
void PaletteRgb(int index, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);

// The nearest entry of the 256-colour palette's 6x6x6 cube and grey ramp.
int NearestPalette256(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// The nearest of the 16 basic colours.
int NearestBasic16(const Color& wanted);

// Appends the select-graphic-rendition sequence that switches on `fg` and `bg` at `depth`.
// Returns false, appending nothing, when neither colour shows at that depth.
bool AppendSgr(std::string& out, const Color& fg, const Color& bg, ColorDepth depth);

// Appends `run` coloured: the sequence, the run, the reset; or the run alone when no colour
// shows at `depth`.
void AppendColoredRun(std::string& out, std::string_view run, const Color& fg, const Color& bg,
                      ColorDepth depth);

// The colour depth for standard output from whether it is a terminal and the environment
// (NO_COLOR, CLICOLOR, CLICOLOR_FORCE, COLORTERM, TERM). `getEnv` returns nullptr for unset.
// `escapes` is what a console that interprets escape sequences only when asked answered (a
// Windows console): one that agreed draws 24-bit colour, one that refused shows none.
using EnvLookup = std::function<const char*(const char*)>;
ColorDepth DetectColorDepth(bool isTerminal, const EnvLookup& getEnv,
                            ConsoleEscapes escapes = ConsoleEscapes::NoSwitch);

}  // namespace brassvane
