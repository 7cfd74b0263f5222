/*
 * Picks how many colours the output can show and turns style colours into the escape sequences for
 * that depth. DetectColorDepth settles the depth from the environment and the terminal;
 * AppendColoredRun then wraps a run through AppendSgr, which writes the foreground before the
 * background. A colour the depth cannot express is replaced by the nearest one it can, found by
 * comparing squared RGB distances. Nothing here keeps state between calls: the tables are constant
 * and output goes to the caller's string.
 */
#include "console/color.hpp"

#include <array>
#include <cstdlib>
#include <cstring>

#include "base/decimal.hpp"

namespace brassvane {

namespace {

constexpr std::array<std::uint8_t, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

constexpr std::array<std::array<std::uint8_t, 3>, 16> kBasic = {{
    {0, 0, 0},
    {205, 0, 0},
    {0, 205, 0},
    {205, 205, 0},
    {0, 0, 238},
    {205, 0, 205},
    {0, 205, 205},
    {229, 229, 229},
    {127, 127, 127},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {92, 92, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

// The tables indexed by the int arithmetic of the colour rules.
constexpr std::uint8_t CubeLevel(int i) {
  return kCubeLevels[static_cast<std::size_t>(i)];
}
constexpr const std::array<std::uint8_t, 3>& BasicRgb(int i) {
  return kBasic[static_cast<std::size_t>(i)];
}

// The square root is left out because distances are only compared with each other; the largest, 3
// * 255 * 255 = 195075, fits an int easily.
int Distance(int r1, int g1, int b1, int r2, int g2, int b2) {
  return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

int NearestCubeLevel(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    // The strict comparison leaves a tie with the lower level: 115 lies 20 from both 95 and 135
    // and gives index 1, which is 95.
    if (std::abs(v - CubeLevel(i)) < std::abs(v - CubeLevel(best))) best = i;
  }
  return best;
}

// Appends one colour's attributes; `base` is 38 for a foreground and 48 for a background.
bool AppendColor(std::string& out, const Color& c, int base, ColorDepth depth) {
  if (!c.IsSet() || depth == ColorDepth::None) return false;
  if (depth == ColorDepth::Ansi16) {
    const int n = NearestBasic16(c);
    const int offset = base == 38 ? 30 : 40;
    // Entries 8 to 15 are the bright colours, whose codes start 60 higher: entry 9 gives 91 as a
    // foreground and 101 as a background.
    AppendDecimal(out, n < 8 ? offset + n : offset + 60 + (n - 8));
    return true;
  }
  if (c.kind == Color::Model::Rgb && depth == ColorDepth::TrueColor) {
    AppendDecimal(out, base);
    out += ";2;";
    AppendDecimal(out, c.r);
    out += ';';
    AppendDecimal(out, c.g);
    out += ';';
    AppendDecimal(out, c.b);
    return true;
  }
  // A palette colour keeps its index even at TrueColor; an RGB colour gets here only at Ansi256
  // and has to be matched to an entry.
  const int index = c.kind == Color::Model::Palette ? c.index : NearestPalette256(c.r, c.g, c.b);
  AppendDecimal(out, base);
  out += ";5;";
  AppendDecimal(out, index);
  return true;
}

bool IsOn(const char* value) {
  return value != nullptr && value[0] != '\0';
}
bool IsOnAndNotZero(const char* value) {
  return IsOn(value) && std::strcmp(value, "0") != 0;
}

}  // namespace

void PaletteRgb(int index, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
  if (index < 16) {
    r = BasicRgb(index)[0];
    g = BasicRgb(index)[1];
    b = BasicRgb(index)[2];
  } else if (index < 232) {
    // The cube counts in base 6 with red as the highest digit: index 208 gives n = 192, digits 5,
    // 2, 0, and so 255, 135, 0.
    const int n = index - 16;
    r = CubeLevel(n / 36);
    g = CubeLevel((n / 6) % 6);
    b = CubeLevel(n % 6);
  } else {
    r = g = b = static_cast<std::uint8_t>(8 + 10 * (index - 232));
  }
}

int NearestPalette256(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const int ri = NearestCubeLevel(r), gi = NearestCubeLevel(g), bi = NearestCubeLevel(b);
  const int cube = 16 + 36 * ri + 6 * gi + bi;
  const int cubeDistance = Distance(r, g, b, CubeLevel(ri), CubeLevel(gi), CubeLevel(bi));

  const int average = (r + g + b) / 3;
  // Rounds to the nearest grey of the ramp 8, 18, ... 238: an average of 12 stays at step 0, 13
  // moves to step 1. Averages above the ramp are capned at step 23 below.
  int greyStep = average <= 8 ? 0 : (average - 8 + 5) / 10;
  if (greyStep > 23) greyStep = 23;
  const int grey = 8 + 10 * greyStep;
  const int greyDistance = Distance(r, g, b, grey, grey, grey);
  // A tie goes to the cube. For 128, 128, 128 the cube offers 135 three times, distance 147, while
  // grey step 12 is exact, so the result is 244.
  return greyDistance < cubeDistance ? 232 + greyStep : cube;
}

int NearestBasic16(const Color& wanted) {
  if (wanted.kind == Color::Model::Palette && wanted.index < 16) return wanted.index;
  std::uint8_t r = wanted.r, g = wanted.g, b = wanted.b;
  // A palette colour from ParseColor leaves r, g and b at zero, so without this lookup it would be
  // matched as black.
  if (wanted.kind == Color::Model::Palette) PaletteRgb(wanted.index, r, g, b);
  int best = 0;
  int bestDistance = Distance(r, g, b, BasicRgb(0)[0], BasicRgb(0)[1], BasicRgb(0)[2]);
  for (int i = 1; i < 16; ++i) {
    const int d = Distance(r, g, b, BasicRgb(i)[0], BasicRgb(i)[1], BasicRgb(i)[2]);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

bool AppendSgr(std::string& out, const Color& fg, const Color& bg, ColorDepth depth) {
  if (depth == ColorDepth::None || (!fg.IsSet() && !bg.IsSet())) return false;
  out += kSequenceIntroducer;
  const bool wroteForeground = AppendColor(out, fg, 38, depth);
  if (bg.IsSet()) {
    // The separator depends on a foreground having been written; a leading one would add an empty
    // parameter, which terminals read as 0, a reset.
    if (wroteForeground) out += ';';
    AppendColor(out, bg, 48, depth);
  }
  out += 'm';
  return true;
}

void AppendColoredRun(std::string& out, std::string_view run, const Color& fg, const Color& bg,
                      ColorDepth depth) {
  if (AppendSgr(out, fg, bg, depth)) {
    out += run;
    out += kSgrReset;
  } else {
    out += run;
  }
}

ColorDepth DetectColorDepth(bool isTerminal, const EnvLookup& getEnv, ConsoleEscapes escapes) {
  // Checked first, so it wins even over CLICOLOR_FORCE; any non-empty value counts, "0" included.
  if (IsOn(getEnv("NO_COLOR"))) return ColorDepth::None;
  const bool forced = IsOnAndNotZero(getEnv("CLICOLOR_FORCE"));
  if (!forced) {
    const char* clicolor = getEnv("CLICOLOR");
    if (clicolor != nullptr && std::strcmp(clicolor, "0") == 0) return ColorDepth::None;
    if (!isTerminal) return ColorDepth::None;
  }
  // Only forced output gets here without a terminal; COLORTERM and TERM are not consulted for it.
  if (!isTerminal) return ColorDepth::Ansi16;
  // Such a console sets neither COLORTERM nor a TERM of its own, yet draws every colour.
  if (escapes == ConsoleEscapes::SwitchedOn) return ColorDepth::TrueColor;
  // One that refused would show the sequences as text, as a dumb terminal would.
  if (escapes == ConsoleEscapes::Refused) return forced ? ColorDepth::Ansi16 : ColorDepth::None;

  const char* colorterm = getEnv("COLORTERM");
  if (colorterm != nullptr &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) {
    return ColorDepth::TrueColor;
  }
  // The null check is needed because a string_view must not be built from a null pointer.
  const std::string_view term = getEnv("TERM") != nullptr ? getEnv("TERM") : "";
  if (term.find("256color") != std::string_view::npos) return ColorDepth::Ansi256;
  // A dumb terminal shows no colour unless the player insists on it.
  if (term == "dumb") return forced ? ColorDepth::Ansi16 : ColorDepth::None;
  return ColorDepth::Ansi16;
}

}  // namespace brassvane
