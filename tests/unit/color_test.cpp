/*
 * Checks how style values become terminal colour attributes and how the colour depth itself is
 * chosen. Two tables drive parameterised tests: one sends each value through ParseColor and
 * AppendSgr at every depth, the other feeds DetectColorDepth a made-up environment and console
 * answer. Plain tests between them pin down the palette's RGB values, the nearest-entry choice,
 * foreground and background together, and one rendered box. Expected strings are exact escape
 * bytes, so a change in attribute order or in the choice between equally near entries shows up
 * here.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "console/color.hpp"
#include "console/style.hpp"
#include "support/harness.hpp"
#include "support/reference_render.hpp"

namespace brassvane {
namespace {

// One style value with the exact bytes expected for it as a foreground. An empty string stands
// both for a value that is no colour and for nothing written.
struct ValueCase {
  const char* value;
  std::string trueColor;  // the foreground attributes at true colour, "" for no colour
  std::string palette;    // at 256 colours
  std::string basic;      // at 16 colours
};

// Test names and failure reports show the style value as written, trailing space and all.
void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << testing::Quoted(c.value);
}

class ColorValue : public ::testing::TestWithParam<ValueCase> {};

// Passes a default Color as the background, so that only foreground attributes can appear. When
// AppendSgr returns false the result is "", whatever it may have left in `out`.
std::string Foreground(const char* value, ColorDepth depth) {
  std::string out;
  if (!AppendSgr(out, ParseColor(value), Color{}, depth)) return "";
  return out;
}

TEST_P(ColorValue, ReadsAndWritesAtEachDepth) {
  const ValueCase& c = GetParam();
  EXPECT_EQ(Foreground(c.value, ColorDepth::TrueColor), c.trueColor);
  EXPECT_EQ(Foreground(c.value, ColorDepth::Ansi256), c.palette);
  EXPECT_EQ(Foreground(c.value, ColorDepth::Ansi16), c.basic);
  // Holds for valid colours too: at this depth nothing may be written.
  EXPECT_EQ(Foreground(c.value, ColorDepth::None), "");
}

// The last two hex digits of an eight-digit value leave no trace in the output, and one trailing
// space is accepted. A palette number such as "63" stays an indexed colour even at true colour.
// Reduction goes to the nearest entry: "#2a2a60ff" (42, 42, 96) becomes grey 237 (58, 58, 58),
// squared distance 1956, rather than cube entry 17 (0, 0, 95) at 3529. "#0000FF" becomes 34, not
// 94, because basic blue is (0, 0, 238) and bright blue (92, 92, 255). The closing cases lack the
// '#', are empty, have five digits, pass 255 or hold non-hex letters.
INSTANTIATE_TEST_SUITE_P(
    StyleTable, ColorValue,
    ::testing::Values(
        ValueCase{"#ffffffff ", "\033[38;2;255;255;255m", "\033[38;5;231m", "\033[97m"},
        ValueCase{"#ffffffff", "\033[38;2;255;255;255m", "\033[38;5;231m", "\033[97m"},
        ValueCase{"#f20b0bff", "\033[38;2;242;11;11m", "\033[38;5;196m", "\033[91m"},
        ValueCase{"#0000FF", "\033[38;2;0;0;255m", "\033[38;5;21m", "\033[34m"},
        ValueCase{"#5023aaff", "\033[38;2;80;35;170m", "\033[38;5;55m", "\033[94m"},
        ValueCase{"#ff00a2ff", "\033[38;2;255;0;162m", "\033[38;5;199m", "\033[35m"},
        ValueCase{"#0d7021ff", "\033[38;2;13;112;33m", "\033[38;5;22m", "\033[32m"},
        ValueCase{"#0d7021ff ", "\033[38;2;13;112;33m", "\033[38;5;22m", "\033[32m"},
        ValueCase{"#2a2a60ff", "\033[38;2;42;42;96m", "\033[38;5;237m", "\033[30m"},
        ValueCase{"#13820bff ", "\033[38;2;19;130;11m", "\033[38;5;28m", "\033[32m"},
        ValueCase{"63", "\033[38;5;63m", "\033[38;5;63m", "\033[94m"},
        ValueCase{"228", "\033[38;5;228m", "\033[38;5;228m", "\033[37m"},
        ValueCase{"0000FF", "", "", ""}, ValueCase{"", "", "", ""}, ValueCase{"#12345", "", "", ""},
        ValueCase{"256", "", "", ""}, ValueCase{"#gg0000", "", "", ""}));

// The palette's entries as terminals define them: the 16 basic colours, the cube's corners
// and the values the style table names, the cube's last entry and both ends of the grey ramp.
TEST(Palette, EntriesHaveTheirStandardRgb) {
  // Cube entries are 16 + 36r + 6g + b with levels 0, 95, 135, 175, 215, 255: 228 is 16 + 180 + 30
  // + 2, so (255, 255, 135). Greys are 8 + 10(n - 232): 244 gives 128.
  const struct {
    int index;
    int r, g, b;
  } cases[] = {
      {0, 0, 0, 0},         {1, 205, 0, 0},    {2, 0, 205, 0},       {3, 205, 205, 0},
      {4, 0, 0, 238},       {5, 205, 0, 205},  {6, 0, 205, 205},     {7, 229, 229, 229},
      {8, 127, 127, 127},   {9, 255, 0, 0},    {10, 0, 255, 0},      {11, 255, 255, 0},
      {12, 92, 92, 255},    {13, 255, 0, 255}, {14, 0, 255, 255},    {15, 255, 255, 255},
      {16, 0, 0, 0},        {21, 0, 0, 255},   {63, 95, 95, 255},    {228, 255, 255, 135},
      {231, 255, 255, 255}, {232, 8, 8, 8},    {244, 128, 128, 128}, {255, 238, 238, 238},
  };
  for (const auto& c : cases) {
    std::uint8_t r = 0, g = 0, b = 0;
    PaletteRgb(c.index, r, g, b);
    // Widening to int makes a failure print numbers instead of characters, and the outer
    // parentheses keep the macro from splitting its arguments at the commas in the braces.
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{c.r, c.g, c.b}))
        << "palette entry " << c.index;
  }
}

// Black and white each exist twice in the palette, at 0 and 16 and at 15 and 231; the entry from
// the cube must win, not the basic one.
TEST(ColorValue, GreysMapToTheGreyRamp) {
  EXPECT_EQ(NearestPalette256(128, 128, 128), 244);
  EXPECT_EQ(NearestPalette256(0, 0, 0), 16);
  EXPECT_EQ(NearestPalette256(8, 8, 8), 232);
  EXPECT_EQ(NearestPalette256(238, 238, 238), 255);
  EXPECT_EQ(NearestPalette256(255, 255, 255), 231);
}

// Both colours share one sequence, foreground first. AppendSgr adds to its string, hence the clear
// between the two checks; a default Color as foreground leaves just the background attribute.
TEST(Sgr, ForegroundThenBackgroundAtSixteenColours) {
  std::string out;
  ASSERT_TRUE(AppendSgr(out, ParseColor("#ffffffff"), ParseColor("#f20b0bff"), ColorDepth::Ansi16));
  EXPECT_EQ(out, "\033[97;101m");
  out.clear();
  ASSERT_TRUE(AppendSgr(out, Color{}, ParseColor("#0000FF"), ColorDepth::Ansi256));
  EXPECT_EQ(out, "\033[48;5;21m");
}

// Every coloured stretch is closed by a reset before the next begins and before each line feed, so
// the background cannot run on past the box. The border has a foreground only; the text has both.
TEST(Sgr, TitleBoxAtSixteenColours) {
  EXPECT_EQ(Render(titleStyle, "T", ColorDepth::Ansi16),
            "\033[91m┌─┐\033[0m\n\033[91m│\033[0m\033[97;101mT\033[0m\033[91m│\033[0m\n"
            "\033[91m└─┘\033[0m");
}

// `name` becomes the test's name, so it must be unique and made of letters and digits. `escapes`
// comes last with a default so that cases without such a console can leave it out.
struct DepthCase {
  const char* name;
  bool terminal;
  std::map<std::string, std::string> env;
  ColorDepth want;
  // What a console that interprets escape sequences only when asked answered.
  ConsoleEscapes escapes = ConsoleEscapes::NoSwitch;
};

void PrintTo(const DepthCase& c, std::ostream* os) {
  // Indexed by the enumerator's numeric value, so the order must match ConsoleEscapes, and a new
  // enumerator needs a string here.
  constexpr const char* kAnswers[] = {"", ", console with escapes", ", console refusing escapes"};
  *os << (c.terminal ? "terminal" : "pipe") << kAnswers[static_cast<int>(c.escapes)];
  for (const auto& [name, value] : c.env) *os << ", " << name << '=' << value;
}

class Depth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(Depth, FollowsTheTerminalAndTheSwitches) {
  const DepthCase& c = GetParam();
  // Stands in for getenv: null when the variable is unset, but a pointer to "" when it is set and
  // empty, a difference the EmptyNoColorIgnored and ForceEmptyOnPipe cases rely on. The pointers
  // lead into the case's own map, which outlives the call.
  const auto lookup = [&c](const char* name) -> const char* {
    const auto it = c.env.find(name);
    return it == c.env.end() ? nullptr : it->second.c_str();
  };
  EXPECT_EQ(DetectColorDepth(c.terminal, lookup, c.escapes), c.want);
}

using E = std::map<std::string, std::string>;
constexpr ConsoleEscapes kOn = ConsoleEscapes::SwitchedOn;
constexpr ConsoleEscapes kRefused = ConsoleEscapes::Refused;
// The cases fix an order of precedence. A non-empty NO_COLOR beats even CLICOLOR_FORCE. CLICOLOR=0
// turns colour off unless CLICOLOR_FORCE is set to something other than "0" or empty; forcing then
// restores the depth the terminal would have had, such as 256. On a pipe or a refusing console
// forcing gives 16 colours, whatever COLORTERM says. A console that switched escapes on gives true
// colour ahead of TERM.
INSTANTIATE_TEST_SUITE_P(
    Cases, Depth,
    ::testing::Values(
        DepthCase{"PipeHasNoColour", false, E{}, ColorDepth::None},
        DepthCase{"TerminalTrueColour", true, E{{"COLORTERM", "truecolor"}}, ColorDepth::TrueColor},
        DepthCase{"TerminalTwentyFourBit", true, E{{"COLORTERM", "24bit"}}, ColorDepth::TrueColor},
        DepthCase{"Terminal256", true, E{{"TERM", "xterm-256color"}}, ColorDepth::Ansi256},
        DepthCase{"TerminalPlain", true, E{{"TERM", "xterm"}}, ColorDepth::Ansi16},
        DepthCase{"TerminalDumb", true, E{{"TERM", "dumb"}}, ColorDepth::None},
        DepthCase{"NoColorWins", true, E{{"NO_COLOR", "1"}, {"CLICOLOR_FORCE", "1"}},
                  ColorDepth::None},
        DepthCase{"EmptyNoColorIgnored", true, E{{"NO_COLOR", ""}, {"COLORTERM", "truecolor"}},
                  ColorDepth::TrueColor},
        DepthCase{"ClicolorZeroOff", true, E{{"CLICOLOR", "0"}, {"COLORTERM", "truecolor"}},
                  ColorDepth::None},
        DepthCase{"ClicolorZeroButForced", true,
                  E{{"CLICOLOR", "0"}, {"CLICOLOR_FORCE", "1"}, {"TERM", "xterm-256color"}},
                  ColorDepth::Ansi256},
        DepthCase{"ClicolorZeroForceZero", true, E{{"CLICOLOR", "0"}, {"CLICOLOR_FORCE", "0"}},
                  ColorDepth::None},
        DepthCase{"ForcedOnPipeIsSixteen", false,
                  E{{"CLICOLOR_FORCE", "1"}, {"COLORTERM", "truecolor"}}, ColorDepth::Ansi16},
        DepthCase{"ForceZeroOnPipe", false, E{{"CLICOLOR_FORCE", "0"}}, ColorDepth::None},
        DepthCase{"ForceEmptyOnPipe", false, E{{"CLICOLOR_FORCE", ""}}, ColorDepth::None},
        DepthCase{"ConsoleTrueColour", true, E{}, ColorDepth::TrueColor, kOn},
        DepthCase{"ConsoleBeatsTerm", true, E{{"TERM", "xterm-256color"}}, ColorDepth::TrueColor,
                  kOn},
        DepthCase{"ConsoleNoColor", true, E{{"NO_COLOR", "1"}}, ColorDepth::None, kOn},
        DepthCase{"ConsoleClicolorZero", true, E{{"CLICOLOR", "0"}}, ColorDepth::None, kOn},
        DepthCase{"ConsoleClicolorZeroButForced", true,
                  E{{"CLICOLOR", "0"}, {"CLICOLOR_FORCE", "1"}}, ColorDepth::TrueColor, kOn},
        // A console that cannot take escape sequences would show them as text.
        DepthCase{"RefusingConsoleNone", true, E{}, ColorDepth::None, kRefused},
        DepthCase{"RefusingConsoleWhateverTheTerm", true,
                  E{{"COLORTERM", "truecolor"}, {"TERM", "xterm-256color"}}, ColorDepth::None,
                  kRefused},
        DepthCase{"RefusingConsoleForced", true, E{{"CLICOLOR_FORCE", "1"}}, ColorDepth::Ansi16,
                  kRefused}),
    [](const auto& instance) { return instance.param.name; });

}  // namespace
}  // namespace brassvane
