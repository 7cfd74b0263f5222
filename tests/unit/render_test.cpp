/*
 * Pins down exact output at three levels: breaking one line to a width, rendering a text in a
 * style, and joining two rendered blocks. Wrapped feeds the table of break cases and checks the
 * reported widths as it goes. The render cases compare whole strings, escapes and padding
 * included, while the join cases go through Block, whose lines carry widths in terminal cells
 * rather than bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/text.hpp"
#include "console/wrap.hpp"
#include "support/harness.hpp"
#include "support/reference_render.hpp"

namespace brassvane {
namespace {

std::vector<std::string> Wrapped(std::string_view line, std::size_t width) {
  std::vector<std::string> lines;
  std::vector<std::size_t> widths;
  WrapLine(line, width, lines, widths);
  // The two vectors run in parallel: widths[i] must be the cell count of lines[i], so each case
  // checks the measurement along with the breaks.
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(CellWidth(lines[i]), widths[i]);
  return lines;
}

struct WrapCase {
  const char* name;
  std::string line;
  std::size_t width;
  std::vector<std::string> want;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WrapCase.
void PrintTo(const WrapCase& c, std::ostream* os) {
  *os << testing::Quoted(c.line) << " in " << c.width << " cells";
}

class Wrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrap, BreaksLikeTheStyleSays) {
  EXPECT_EQ(Wrapped(GetParam().line, GetParam().width), GetParam().want);
}

// The lambda turns each name into part of a test name, so names must be unique and hold only
// letters, digits or underscores. In RestOfCutWordJoinsNext, "abcdef" is cut at 4 cells and the
// remaining "ef" still has room for " g", which makes exactly 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, Wrap,
    ::testing::Values(WrapCase{"FitsExactly", "abcde fghij", 11, {"abcde fghij"}},
                      WrapCase{
                          "BreaksBeforeWordThatDoesNotFit", "abcde fghij", 10, {"abcde", "fghij"}},
                      WrapCase{"SpacesAtBreakDropped", "ab   cd", 4, {"ab", "cd"}},
                      WrapCase{"SpacesInsideLineStay", "ab  cd", 6, {"ab  cd"}},
                      WrapCase{"LeadingSpacesStay", "  ab cd", 5, {"  ab", "cd"}},
                      WrapCase{"BreakAfterHyphen", "well-known man", 8, {"well-", "known", "man"}},
                      WrapCase{"HyphenWordFitsWhole", "a high-profile", 14, {"a high-profile"}},
                      WrapCase{"LongWordCut", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
                      WrapCase{"LongWordStartsNewLine", "ab abcdefgh", 5, {"ab", "abcde", "fgh"}},
                      WrapCase{"RestOfCutWordJoinsNext", "abcdef g", 4, {"abcd", "ef g"}},
                      WrapCase{"WideCharactersCountTwo",
                               "\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1",
                               4,
                               {"\xe6\x9d\xb1\xe4\xba\xac", "\xe6\x9d\xb1"}},
                      WrapCase{"EmptyLine", "", 75, {""}}),
    [](const auto& instance) { return instance.param.name; });

TEST(Wrap, EightyCharacterWordIsCutAfterSeventyFive) {
  const std::string word(80, 'w');
  EXPECT_EQ(Wrapped(word, 75), (std::vector<std::string>{word.substr(0, 75), word.substr(75)}));
}

TEST(Render, HiInStoryStyleIsOneFramedPaddedLine) {
  const std::string top = "┌" + [] {
    std::string s;
    for (int i = 0; i < 75; ++i) s += "─";
    return s;
  }() + "┐";
  // Each box-drawing character takes 3 bytes in UTF-8, so dropping 3 bytes at either end removes
  // the corners and leaves the 75 dashes.
  const std::string bottom = "└" + top.substr(3, top.size() - 6) + "┘";
  // "Hi" fills 2 of the 75 cells inside the frame, hence 73 spaces. In colour, frame, text and
  // padding are separate runs, each reset before the line feed so that no background runs past the
  // row.
  EXPECT_EQ(Render(storyStyle, "Hi", ColorDepth::None),
            top + "\n│Hi" + std::string(73, ' ') + "│\n" + bottom);
  EXPECT_EQ(Render(storyStyle, "Hi", ColorDepth::TrueColor),
            "\033[38;5;228;48;2;0;0;255m" + top + "\033[0m\n" +
                "\033[38;5;228;48;2;0;0;255m│\033[0m"
                "\033[38;2;255;255;255;48;2;0;0;255mHi\033[0m"
                "\033[48;2;0;0;255m" +
                std::string(73, ' ') + "\033[0m" + "\033[38;5;228;48;2;0;0;255m│\033[0m\n" +
                "\033[38;5;228;48;2;0;0;255m" + bottom + "\033[0m");
}

// The final line feed opens a third, empty row, which is padded to the 4 cells of "abcd" as well.
TEST(Render, SeveralLinesArePaddedToTheWidest) {
  EXPECT_EQ(Render(Style{}, "ab\nabcd\n", ColorDepth::None), "ab  \nabcd\n    ");
  // A single line without a width is not padded, framed or not.
  EXPECT_EQ(Render(borderStyle, "abc", ColorDepth::None), "┌───┐\n│abc│\n└───┘");
}

// The tab becomes four spaces before widths are measured, so the first row is 6 cells and "c" gets
// 5 spaces.
TEST(Render, TabsAndCrLfAreNormalisedFirst) {
  EXPECT_EQ(Render(Style{}, "a\tb\r\nc", ColorDepth::None), "a    b\nc     ");
}

TEST(Render, WideCharactersKeepTheFrameClosed) {
  const Block block = RenderBlock(statsStyle, "Name \n\xe6\x9d\xb1\xe4\xba\xac\nHit Points: 200",
                                  ColorDepth::TrueColor);
  // Three text rows and two frame rows. "Hit Points: 200" is the widest at 15 cells, and the
  // frame's sides make 17.
  ASSERT_EQ(block.lines.size(), 5u);
  for (const Block::Stretch& line : block.lines) EXPECT_EQ(line.width, 17u);
  EXPECT_EQ(block.width, 17u);
}

TEST(Render, InvalidBytesCountOneCellAndPassThrough) {
  EXPECT_EQ(Render(borderStyle, "a\xff", ColorDepth::None), "┌──┐\n│a\xff│\n└──┘");
}

TEST(Render, TextEndingInLineFeedHasEmptyLastRow) {
  EXPECT_EQ(Render(borderStyle, "ab\n", ColorDepth::None), "┌──┐\n│ab│\n│  │\n└──┘");
}

TEST(Render, ColourlessRunIsWrittenUnchangedAtEveryDepth) {
  for (ColorDepth depth :
       {ColorDepth::None, ColorDepth::Ansi16, ColorDepth::Ansi256, ColorDepth::TrueColor}) {
    constexpr Style officerStyle = MakeStyle(false, 0, "0000FF", "", "", "");
    EXPECT_EQ(Render(officerStyle, "cop", depth), "cop");
  }
}

// The left block has 3 rows of 4 cells and the right one 5, so the last two rows start with 4
// spaces to keep the right frame aligned.
TEST(Join, TopAlignedWithoutGapAndPaddedBelow) {
  const Block left = RenderBlock(borderStyle, "ab", ColorDepth::None);
  const Block right = RenderBlock(borderStyle, "x\ny\nz", ColorDepth::None);
  EXPECT_EQ(JoinSideBySide(left, right),
            "┌──┐┌─┐\n"
            "│ab││x│\n"
            "└──┘│y│\n"
            "    │z│\n"
            "    └─┘");
}

TEST(Join, PadsTheRightBlockToo) {
  const Block left = RenderBlock(Style{}, "a\nb\nc", ColorDepth::None);
  // Rendering pads its own lines; a block whose lines differ in width shows the join pad.
  const Block right{"longx", {{0, 4, 4}, {4, 1, 1}}, 4};
  // "x" gets 3 spaces to reach the block's width of 4, and the row beyond the right block's end
  // gets all 4.
  EXPECT_EQ(JoinSideBySide(left, right), "along\nbx   \nc    ");
}

}  // namespace
}  // namespace brassvane
