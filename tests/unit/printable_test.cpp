#include "console/printable.hpp"

#include <gtest/gtest.h>

#include <string>

namespace brassvane {
namespace {

struct PrintableCase {
  const char* name;
  std::string typed;
  std::string kept;
};

class PrintableName : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableName, KeepsOnlyWhatCanBeShown) {
  const PrintableCase& c = GetParam();
  EXPECT_EQ(Printable(c.typed), c.kept);
}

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
        PrintableCase{"InvalidBytesStay", "\xff\x9b\xc3", "\xff\x9b\xc3"},
        PrintableCase{"StrayBytesBroughtTogetherMakeNoC1",
                      "a\xc2\x01\x9b"
                      "2Jb\xc2\xc2\x1b[m\x85\x85",
                      "a2Jb"},
        PrintableCase{"StrayBytesBroughtTogetherMayMakeACharacter", "\xe2\x01\x94\x8c",
                      "\xe2\x94\x8c"},
        PrintableCase{"NothingLeft", "\x1b[2J\r", ""}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace brassvane
