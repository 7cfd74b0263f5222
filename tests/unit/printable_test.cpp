/*
 * Runs two text filters over tables of byte strings and compares each whole result with the
 * expected bytes. Printable drops escape sequences and control characters except tab, while
 * ValidUtf8 leaves those in place; both put U+FFFD for each byte that belongs to no UTF-8
 * character. The two suites share one row type, and each row runs as a test of its own, so a
 * failure names the row that broke.
 */
#include "text/printable.hpp"

#include <gtest/gtest.h>

#include <string>

namespace brassvane {
namespace {

struct PrintableCase {
  // Becomes the last part of the test's name through the lambda that ends each table, so
  // GoogleTest needs it unique within its table and made of letters and digits only.
  const char* name;
  // A hex escape takes in every hex digit after it, so the rows split a literal where such a digit
  // follows: "\x1b" "7d" is ESC, 7, d, but unsplit it would be one escape too large for a char.
  std::string typed;
  std::string kept;
};

// Keeps no state; a class of its own ties the first table to the Printable test alone.
class PrintableName : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableName, KeepsOnlyWhatCanBeShown) {
  const PrintableCase& c = GetParam();
  EXPECT_EQ(Printable(c.typed), c.kept);
}

// In StrayBytesBroughtTogetherStayApart, dropping \x01 first would join \xc2 and \x9b into U+009B,
// so each must become its own U+FFFD. In EscapeAndAnyOtherCharacter the first of two ESCs takes
// the second with it, which leaves "[1m" as plain text.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintableName,
    ::testing::Values(
        PrintableCase{"ArrowsAndBackspace", "Samuel\x1b[D\x1b[D\x7f", "Samuel"},
        PrintableCase{"ColourSequence", "\x1b[31mRED\x1b[0m", "RED"},
        PrintableCase{"CsiWithParametersAndIntermediates", "a\x1b[?25;1 qb", "ab"},
        PrintableCase{"TitleEndedByBell", "Sam\x1b]0;x\a Spade", "Sam Spade"},
        PrintableCase{"StringEndedByStringTerminator", "a\x1bPq#0;1\x1b\\b\x1b_x\x1b\\c", "abc"},
        PrintableCase{"UnterminatedStringRunsToTheEnd", "Sam\x1b]0;title", "Sam"},
        PrintableCase{"UnterminatedCsiRunsToTheEnd", "Sam\x1b[12;3", "Sam"},
        PrintableCase{"CsiCutByAByteItCannotHold", "a\x1b[3\xc3\xa9z", "a\xc3\xa9z"},
        PrintableCase{"SingleShiftTakesOneCharacter", "a\x1bN\xc3\xa9z\x1bOPy", "azy"},
        PrintableCase{"IntermediatesAndFinal",
                      "a\x1b(Bb\x1b#8c\x1b"
                      "7d",
                      "abcd"},
        PrintableCase{"EscapeAndAnyOtherCharacter", "a\x1b\xe6\x9d\xb1z\x1b\x1b[1m", "az[1m"},
        PrintableCase{"LoneEscapeAtTheEnd", "Sam\x1b", "Sam"},
        PrintableCase{"C0AndDelRemovedTabKept", "S\aa\bm\t\x01\x7f!", "Sam\t!"},
        PrintableCase{"C1Removed",
                      "a\xc2\x9b"
                      "31mb\xc2\x85"
                      "c",
                      "a31mbc"},
        PrintableCase{"WideCombiningAndSpacesStay",
                      "  \xe6\x9d\xb1"
                      "e\xcc\x81  ",
                      "  \xe6\x9d\xb1"
                      "e\xcc\x81  "},
        PrintableCase{"CsiEndingInTheLowestFinalByte", "a\x1b[2@b", "ab"},
        PrintableCase{"LastC1Removed",
                      "a\xc2\x9f"
                      "b",
                      "ab"},
        // U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069; U+200D stays.
        PrintableCase{"BidiControlsRemoved",
                      "a\xd8\x9c"
                      "b\xe2\x80\x8e\xe2\x80\x8f"
                      "c\xe2\x80\xaa\xe2\x80\xab"
                      "\xe2\x80\xac\xe2\x80\xad\xe2\x80\xae"
                      "d\xe2\x81\xa6\xe2\x81\xa7"
                      "\xe2\x81\xa8\xe2\x81\xa9"
                      "e\xe2\x80\x8d"
                      "f",
                      "abcde\xe2\x80\x8d"
                      "f"},
        PrintableCase{"InvalidBytesReplaced",
                      "A\x9b"
                      "2JB\xff\xc3",
                      "A\xef\xbf\xbd"
                      "2JB\xef\xbf\xbd\xef\xbf\xbd"},
        PrintableCase{"StrayBytesBroughtTogetherStayApart",
                      "a\xc2\x01\x9b"
                      "2Jb\xe2\x01\x94\x8c",
                      "a\xef\xbf\xbd\xef\xbf\xbd"
                      "2Jb\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        PrintableCase{"NothingLeft", "\x1b[2J\r", ""}),
    [](const auto& test) { return test.param.name; });

// What the page's terminal is handed: controls and escapes kept, every byte that is not part
// of a UTF-8 character one U+FFFD.
class ValidUtf8Text : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(ValidUtf8Text, ReplacesEachByteThatIsNoCharacter) {
  const PrintableCase& c = GetParam();
  EXPECT_EQ(ValidUtf8(c.typed), c.kept);
}

// A broken character costs one U+FFFD per byte, not one for the whole: \xe2\x94 before x gives two
// and x stays, and \xf4\x90\x80\x80, which would be U+110000, gives four.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidUtf8Text,
    ::testing::Values(
        PrintableCase{"WholeCharactersAndControlsStay",
                      "\x1b[31m\xe6\x9d\xb1\xf0\x9f\xab\xa0\xc2\x9b\r\n",
                      "\x1b[31m\xe6\x9d\xb1\xf0\x9f\xab\xa0\xc2\x9b\r\n"},
        PrintableCase{"StrayContinuationAndHighBytes", "a\x80z\xff", "a\xef\xbf\xbdz\xef\xbf\xbd"},
        PrintableCase{"OverlongFormsByteByByte", "\xc0\xaf\xe0\x80\xaf",
                      "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        PrintableCase{"Surrogate", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        PrintableCase{"PastTheLastCodePoint", "\xf4\x90\x80\x80",
                      "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        PrintableCase{"CutByAnotherCharacter", "\xe2\x94x", "\xef\xbf\xbd\xef\xbf\xbdx"},
        PrintableCase{"CutAtTheEnd", "ab\xf0\x9f\xab", "ab\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace brassvane
