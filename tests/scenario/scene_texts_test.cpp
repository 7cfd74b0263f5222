// The shape of every long text a screen shows: the lines it has, which are empty, which
// carry a key, which are short enough for the 75-cell boxes to show them as written and which
// are paragraphs the box wraps, how it ends, and the sizes the game's design gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "text/text.hpp"
#include "headquarters/clock_out.hpp"
#include "headquarters/main_menu.hpp"
#include "headquarters/start_up.hpp"
#include "locations/doctors_office.hpp"
#include "locations/property_room.hpp"
#include "locations/random_events.hpp"
#include "locations/red_room.hpp"
#include "locations/street.hpp"
#include "locations/woman_picture.hpp"

namespace brassvane {
namespace {

// What one line must be:
//   ""     empty;
//   "~"    not empty, and at most `widest` cells: the box shows it as written;
//   "*"    not empty, of any length: a paragraph the box wraps;
//   "~?", "*?"  the same, ending with a question mark;
//   "=N"   exactly N characters;
//   other  beginning with that text, and at most `widest` cells.
struct TextShape {
  const char* name;
  std::string_view text;
  std::vector<std::string_view> lines;  // the last is what follows the last line feed
  std::size_t size = 0;                 // characters in all; 0 where none is given
  std::size_t widest = 75;              // the most cells of a line marked "~" or a key
  std::size_t narrowest = 0;            // the fewest characters of every non-empty line
  std::size_t longest = 0;              // the cells of the widest line; 0 where none is given
};

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (true) {
    const std::size_t feed = text.find('\n');
    lines.push_back(text.substr(0, feed));
    if (feed == std::string_view::npos) return lines;
    text.remove_prefix(feed + 1);
  }
}

// Why `line` does not fit `pattern`, or "" when it does.
std::string Mismatch(std::string_view line, std::string_view pattern, const TextShape& shape) {
  const std::size_t cells = CellWidth(line);
  if (!line.empty() && line.size() < shape.narrowest) return "shorter than allowed";
  if (pattern.empty()) return line.empty() ? "" : "should be empty";
  if (line.empty()) return "should not be empty";
  if (pattern.starts_with("=")) {
    return std::to_string(line.size()) == pattern.substr(1) ? "" : "has another length";
  }
  if (pattern == "~" || pattern == "*" || pattern == "~?" || pattern == "*?") {
    if (pattern.starts_with("~") && cells > shape.widest) return "too wide";
    if (pattern.ends_with("?") != line.ends_with("?")) return "question mark";
    return "";
  }
  if (!line.starts_with(pattern)) return "should start with " + std::string(pattern);
  return cells > shape.widest ? "too wide" : "";
}

TEST(SceneTexts, KeepTheirShape) {
  // Rows of the home scene's picture, and of the officers' picture.
  const std::vector<std::string_view> twelve(12, "~");
  std::vector<std::string_view> wifeyLines = twelve;
  wifeyLines.insert(wifeyLines.end(), {"", "~", "", "=90", "", "1. ", "2. ", "3. ", ""});
  std::vector<std::string_view> officerLines(20, "~");
  officerLines.push_back("");

  const TextShape shapes[] = {
      {"officers", officersText, officerLines, 0, 64, 53},
      {"intro", introText, {"~", "~", "", "~", "~", "", "~", "~", "", "~", "~", "", "~"}},
      {"hitTheStreets", hitTheStreetsText, {"~", "~", "", "~", "", "~", "", "(B)", "(R)", ""}},
      {"propertyRoom",
       propertyRoomText,
       {"~", "", "~", "~", "", "~", "~", "", "~", "", "~", "", "(C)", "(L)", "(F)", "(R)", ""}},
      {"redRoom",
       redRoomText,
       {"~", "~", "", "~", "", "~", "", "(B)", "(F)", "(L)", "(P)", "(R)"},
       301,
       74,
       0,
       74},
      {"doctorsRoom", doctorsRoomText, {"=201", "", "=148", "", "=219", "", "(C)", "(R)", ""}, 628},
      {"wifey", wifeyText, wifeyLines},
      {"womanPicture", womanPictureText, std::vector<std::string_view>(10, "~"), 192, 31},
      {"randomEvent1", randomEvent1Text, {"*", "", "*", "", "~?", "(1) ", "(2) ", ""}},
      {"randomEvent2", randomEvent2Text, {"*", "", "*", "", "*", "", "(1) ", "(2) "}},
      {"randomEvent3", randomEvent3Text, {"*", "", "*?", "", "(1) ", "(2) ", "(3) ", "(4) "}},
      {"randomEvent4", randomEvent4Text, {"*", "", "*", "", "~?", "(1) ", "(2) "}},
      {"randomEvent5", randomEvent5Text, {"~", "~", "~", "~", "", "*", "", "(1) ", "(2) ", ""}},
  };
  for (const TextShape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    const std::vector<std::string_view> lines = SplitLines(shape.text);
    ASSERT_EQ(lines.size(), shape.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(Mismatch(lines[i], shape.lines[i], shape), "")
          << "line " << i + 1 << ": " << lines[i];
    }
    if (shape.size != 0) {
      EXPECT_EQ(shape.text.size(), shape.size);
    }
    if (shape.longest != 0) {
      std::size_t longest = 0;
      for (std::string_view line : lines) longest = std::max(longest, CellWidth(line));
      EXPECT_EQ(longest, shape.longest);
    }
  }
}

}  // namespace
}  // namespace brassvane
