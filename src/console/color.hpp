#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace brassvane {

enum class ColorDepth { None, Ansi16, Ansi256, TrueColor };

// A colour read from a style value: nothing, a 24-bit colour, or an entry of the
// standard 256-colour palette.
struct Color {
  enum class Kind : std::uint8_t { None, Rgb, Palette };
  Kind kind = Kind::None;
  std::uint8_t r = 0, g = 0, b = 0;
  std::uint8_t index = 0;

  bool isSet() const { return kind != Kind::None; }
};

// "#rrggbb..." is a hexadecimal colour (what follows the six digits is ignored); a decimal
// number from 0 to 255 is a palette entry; anything else is no colour at all.
Color ParseColor(std::string_view value);

// The red, green and blue of a palette entry (xterm's standard values).
void PaletteRgb(int index, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);

// The nearest entry of the 256-colour palette's 6x6x6 cube and grey ramp.
int NearestPalette256(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// The nearest of the 16 basic colours.
int NearestBasic16(const Color& color);

// Appends the select-graphic-rendition sequence that switches on `fg` and `bg` at `depth`.
// Returns false, appending nothing, when neither colour shows at that depth.
bool AppendSgr(std::string& out, const Color& fg, const Color& bg, ColorDepth depth);

inline constexpr std::string_view kSgrReset = "\033[0m";

// Appends `run` coloured: the sequence, the run, the reset; or the run alone when no colour
// shows at `depth`.
void AppendColoredRun(std::string& out, std::string_view run, const Color& fg, const Color& bg,
                      ColorDepth depth);

// The colour depth for standard output from whether it is a terminal and the environment
// (NO_COLOR, CLICOLOR, CLICOLOR_FORCE, COLORTERM, TERM). `getEnv` returns nullptr for unset.
// `trueColorConsole` says that the console itself has agreed to interpret escape sequences
// (a Windows console with virtual-terminal processing on), which draws 24-bit colour.
using EnvLookup = std::function<const char*(const char*)>;
ColorDepth DetectColorDepth(bool isTerminal, const EnvLookup& getEnv,
                            bool trueColorConsole = false);

}  // namespace brassvane
