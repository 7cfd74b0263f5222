/*
 * Checks the three console reads, ReadChoiceWord, ReadChoiceNumber and ReadLine, on text installed
 * through a ConsoleScope. All three take from one stream, so the tests check not just the value
 * returned but also what is left for the next read. Table cases cover word and number syntax, and
 * the later tests cover the order of mixed reads and the limit on how much a read keeps.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/input.hpp"
#include "support/console_scope.hpp"
#include "support/harness.hpp"

namespace brassvane {
namespace {

// What a read gave, as the case tables write it.
enum class ReadStatus { Read, Invalid, EndOfInput };

// What a read leaves behind is the rest of the input as the next line read sees it.
std::string Rest() {
  return ReadLine().value_or("") + ReadLine().value_or("") + ReadLine().value_or("");
}

// For a read that meets the end of input, word holds "before", the fallback the test puts in place
// of a missing result.
struct WordCase {
  const char* name;
  std::string input;
  ReadStatus status;
  std::string word;
  std::string rest;
};

void PrintTo(const WordCase& c, std::ostream* os) {
  *os << testing::Quoted(c.input);
}

class WordRead : public ::testing::TestWithParam<WordCase> {
 protected:
  // A member of the fixture, so each case gets a fresh console and no unread input passes from one
  // case to the next.
  testing::ConsoleScope console_;
};

TEST_P(WordRead, TakesOneWordAndItsEnding) {
  const WordCase& c = GetParam();
  console_.Input(c.input);
  const std::optional<std::string> word = ReadChoiceWord();
  // A word read has just two outcomes: any run of non-space bytes is a word, so Invalid never
  // occurs here.
  EXPECT_EQ(word ? ReadStatus::Read : ReadStatus::EndOfInput, c.status);
  EXPECT_EQ(word.value_or("before"), c.word);
  EXPECT_EQ(Rest(), c.rest);
}

// A word read skips leading white space, line ends included, then takes the word and exactly one
// ending character. So "  h  \n" leaves " \n", while CR LF counts as one ending. Unicode spaces
// such as U+3000 and U+0085 skip and end words like ASCII ones, and are consumed whole. Bytes that
// are not valid UTF-8 are kept in the word unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordRead,
    ::testing::Values(
        WordCase{"SpacesAround", "  h  \n", ReadStatus::Read, "h", " \n"},
        WordCase{"RestOfLineStays", "h x\n", ReadStatus::Read, "h", "x\n"},
        WordCase{"LineFeedConsumed", "h\nnext\n", ReadStatus::Read, "h", "next\n"},
        WordCase{"CrLfConsumedTogether", "h\r\nnext\n", ReadStatus::Read, "h", "next\n"},
        WordCase{"LoneCrConsumed", "h\rx", ReadStatus::Read, "h", "x"},
        WordCase{"SkipsEmptyLines", "\n\n \t\r\nq\n", ReadStatus::Read, "q", ""},
        WordCase{"CutByEndOfInput", "hit", ReadStatus::Read, "hit", ""},
        WordCase{"EndOfInput", " \n\t", ReadStatus::EndOfInput, "before", ""},
        WordCase{"NothingAtAll", "", ReadStatus::EndOfInput, "before", ""},
        WordCase{"UnicodeSpaceEnds", "h\u3000x", ReadStatus::Read, "h", "x"},
        WordCase{"NoBreakSpaceSkipped", "\u00a0\u2028h\u0085x", ReadStatus::Read, "h", "x"},
        WordCase{"InvalidBytesAreWordCharacters", "\xff\xc3 x", ReadStatus::Read, "\xff\xc3", "x"},
        WordCase{"MultibyteWord", "\xe6\x9d\xb1\xe4\xba\xac\n", ReadStatus::Read,
                 "\xe6\x9d\xb1\xe4\xba\xac", ""}),
    [](const auto& instance) { return instance.param.name; });

// One typed text with the outcome, the value and the unread remainder. Cases without a number hold
// kUnchanged as their value.
struct NumberCase {
  const char* name;
  std::string input;
  ReadStatus status;
  std::int64_t value;
  std::string rest;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << testing::Quoted(c.input);
}

// The fallback for reads that give no number. No case in the table reads as 777, so it cannot be
// mistaken for a parsed value.
constexpr std::int64_t kUnchanged = 777;

class NumberRead : public ::testing::TestWithParam<NumberCase> {
 protected:
  testing::ConsoleScope console_;
};

TEST_P(NumberRead, ReadsALiteralAndItsEnding) {
  const NumberCase& c = GetParam();
  console_.Input(c.input);
  const std::optional<TypedNumber> number = ReadChoiceNumber();
  // An empty optional means the input ended; a result of another kind than Number means something
  // was typed but it was no number. Callers can thus tell a wrong entry from a closed input.
  EXPECT_EQ(!number                               ? ReadStatus::EndOfInput
            : number->kind == TypedNumber::Number ? ReadStatus::Read
                                                  : ReadStatus::Invalid,
            c.status);
  // A default TypedNumber holds no number, so the end of input and an invalid entry both fall
  // through to kUnchanged.
  EXPECT_EQ(number.value_or(TypedNumber{}).ValueOr(kUnchanged), c.value);
  EXPECT_EQ(Rest(), c.rest);
}

// The character that stops the scan is consumed too: " 42abc" gives 42 and leaves "bc", and "09"
// is octal 0 stopped by the 9. A leading 0 or 0o means octal, so 017 is 8 + 7 = 15. Single
// underscores may stand between digits, but not doubled or at the end. An overflowing number is
// still read to its ending, so its digits do not spill into the next read. The magnitude
// 9223372036854775808 fits only with a minus sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberRead,
    ::testing::Values(
        NumberCase{"Plain", "3\n", ReadStatus::Read, 3, ""},
        NumberCase{"Plus", "+2\n", ReadStatus::Read, 2, ""},
        NumberCase{"Minus", "-7\n", ReadStatus::Read, -7, ""},
        NumberCase{"StopsAtLetterAndConsumesIt", " 42abc\n", ReadStatus::Read, 42, "bc\n"},
        NumberCase{"LettersFail", "abc\n", ReadStatus::Invalid, kUnchanged, "bc\n"},
        NumberCase{"TwentyNinesOverflow", "99999999999999999999\n", ReadStatus::Invalid, kUnchanged,
                   ""},
        NumberCase{"Largest", "9223372036854775807\n", ReadStatus::Read, INT64_MAX, ""},
        NumberCase{"OnePastLargest", "9223372036854775808\n", ReadStatus::Invalid, kUnchanged, ""},
        NumberCase{"Smallest", "-9223372036854775808\n", ReadStatus::Read, INT64_MIN, ""},
        NumberCase{"OctalStopsAtNine", "09\n", ReadStatus::Read, 0, "\n"},
        NumberCase{"Octal", "017 ", ReadStatus::Read, 15, ""},
        NumberCase{"OctalPrefix", "0o17\n", ReadStatus::Read, 15, ""},
        NumberCase{"Binary", "0b101\n", ReadStatus::Read, 5, ""},
        NumberCase{"BinaryStopsAtTwo", "0b12\n", ReadStatus::Read, 1, "\n"},
        NumberCase{"Hex", "0x1F\n", ReadStatus::Read, 31, ""},
        NumberCase{"HexUpperPrefix", "-0XfF\n", ReadStatus::Read, -255, ""},
        NumberCase{"PrefixWithoutDigits", "0xg1\n", ReadStatus::Invalid, kUnchanged, "1\n"},
        NumberCase{"Underscores", "1_000\n", ReadStatus::Read, 1000, ""},
        NumberCase{"DoubleUnderscore", "1__0\n", ReadStatus::Invalid, kUnchanged, ""},
        NumberCase{"TrailingUnderscore", "1_ 2\n", ReadStatus::Invalid, kUnchanged, "2\n"},
        NumberCase{"LeadingUnderscoreEnds", "_1\n", ReadStatus::Invalid, kUnchanged, "1\n"},
        NumberCase{"SignAlone", "- 5\n", ReadStatus::Invalid, kUnchanged, "5\n"},
        // A scan that the end of input cuts off before it has a value meets the end of input.
        NumberCase{"SignAtEnd", "-", ReadStatus::EndOfInput, kUnchanged, ""},
        NumberCase{"PrefixAtEnd", " 0x", ReadStatus::EndOfInput, kUnchanged, ""},
        NumberCase{"UnderscoreAtEnd", "12_", ReadStatus::EndOfInput, kUnchanged, ""},
        NumberCase{"OverflowAtEnd", "99999999999999999999", ReadStatus::EndOfInput, kUnchanged, ""},
        NumberCase{"CrLfConsumedTogether", "3\r\nnext\n", ReadStatus::Read, 3, "next\n"},
        NumberCase{"MultibyteEndingConsumedWhole", "3\xc3\xa9x\n", ReadStatus::Read, 3, "x\n"},
        NumberCase{"EndOfInput", "  \n", ReadStatus::EndOfInput, kUnchanged, ""},
        NumberCase{"CutByEndOfInput", "12", ReadStatus::Read, 12, ""},
        NumberCase{"ZeroCutByEndOfInput", "-0", ReadStatus::Read, 0, ""}),
    [](const auto& instance) { return instance.param.name; });

// The terminator is returned as typed, CR LF or LF, and spaces before it stay. A last line without
// one is still a line; only the read after it gives nullopt.
TEST(LineRead, TakesTheLineWithItsTerminatorAndNothingMore) {
  testing::ConsoleScope console_;
  console_.Input("Sam \r\n\nlast");
  EXPECT_EQ(ReadLine(), "Sam \r\n");
  EXPECT_EQ(ReadLine(), "\n");
  EXPECT_EQ(ReadLine(), "last");
  EXPECT_EQ(ReadLine(), std::nullopt);  // at the end of input it returns at once
}

// The word read consumes the space after "h" and the number read the line feed after 12, so
// ReadLine starts at "rest" and does not return an empty line.
TEST(Reads, ShareOneStreamInOrder) {
  testing::ConsoleScope console_;
  console_.Input("h 12\nrest of line\nx");
  EXPECT_EQ(ReadChoiceWord(), "h");
  EXPECT_EQ(ReadChoiceNumber(), TypedNumber::Of(12));
  EXPECT_EQ(ReadLine(), "rest of line\n");
  EXPECT_EQ(ReadChoiceWord(), "x");
}

// Past the bound, a read keeps whole characters that fit and drops the rest of its word or
// line, however many buffers that takes; what follows the dropped part is read as usual.
struct BoundCase {
  // The name also stands for the input in failure reports, since the inputs are too long to print
  // usefully.
  const char* name;
  std::string input;
  std::string kept;  // by the first read
  std::string next;  // the word read after it
};

void PrintTo(const BoundCase& c, std::ostream* os) {
  *os << c.name;
}

// These are the bound exactly, one byte less, and more than three times the bound. The far text
// uses another letter, so dropped bytes that leaked into a result would show.
const std::string kFull(kReadKeepsAtMost, 'n');
const std::string kAllButOne(kReadKeepsAtMost - 1, 'n');
const std::string kFar(3 * kReadKeepsAtMost + 5, 'x');

// Lines and words have separate fixtures because each suite runs with every table instantiated for
// it, and the two reads expect different results.
class LineBound : public ::testing::TestWithParam<BoundCase> {
 protected:
  testing::ConsoleScope console_;
};
class WordBound : public ::testing::TestWithParam<BoundCase> {
 protected:
  testing::ConsoleScope console_;
};

TEST_P(LineBound, KeepsWholeCharactersUpToTheBound) {
  console_.Input(GetParam().input);
  EXPECT_EQ(ReadLine(), GetParam().kept);
  // The second read shows that the dropped part was consumed: if any were left, it would come back
  // here in place of "q".
  EXPECT_EQ(ReadChoiceWord().value_or("none"), GetParam().next);
}

TEST_P(WordBound, KeepsWholeCharactersUpToTheBound) {
  console_.Input(GetParam().input);
  EXPECT_EQ(ReadChoiceWord(), GetParam().kept);
  EXPECT_EQ(ReadChoiceWord().value_or("none"), GetParam().next);
}

// The bound counts bytes of text without the line feed, so a full line comes back one byte longer.
// A line cut short ends in "\n" even if CR LF was typed. With one byte of room a three-byte
// character is dropped whole, and the "z" after it goes too although it would fit: nothing is kept
// after the first drop. With three bytes of room the character stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBound,
    ::testing::Values(BoundCase{"AtTheBound", kFull + "\nq", kFull + "\n", "q"},
                      BoundCase{"OneByteOver", kFull + "n\nq", kFull + "\n", "q"},
                      BoundCase{"FarOverAcrossBuffers", kFull + kFar + "\r\nq", kFull + "\n", "q"},
                      BoundCase{"CharacterAcrossTheBound", kAllButOne + "\xe6\x9d\xb1z\nq",
                                kAllButOne + "\n", "q"},
                      BoundCase{"CharacterEndingAtTheBound", kFull.substr(3) + "\xe6\x9d\xb1z\nq",
                                kFull.substr(3) + "\xe6\x9d\xb1\n", "q"},
                      BoundCase{"NoLineEnd", kFull + kFar, kFull, "none"}),
    [](const auto& test) { return test.param.name; });

// Unlike a line feed after a line, the character that ends a word is consumed but not returned, so
// no result here is longer than the bound.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordBound,
    ::testing::Values(BoundCase{"AtTheBound", kFull + " q", kFull, "q"},
                      BoundCase{"FarOverAcrossBuffers", kFull + kFar + "\r\nq", kFull, "q"},
                      BoundCase{"CharacterAcrossTheBound", kAllButOne + "\xe6\x9d\xb1z q",
                                kAllButOne, "q"},
                      BoundCase{"NoEnd", kFar + kFar, kFar.substr(0, kReadKeepsAtMost), "none"}),
    [](const auto& test) { return test.param.name; });

// A number's digits are judged as they come, so any number of them reads exactly.
TEST(NumberBound, DigitsBeyondTheBoundStillCount) {
  // The stream holds three numbers, each with more zeros than a read keeps. Leading zeros make the
  // first octal, so it is 15. In the second they follow a 1 and overflow, which gives a
  // TypedNumber without a value, not the nullopt of ended input. In the third they follow 0x, and
  // the "_f" at the end still counts, giving -15.
  const std::string zeros(3 * kReadKeepsAtMost, '0');
  testing::ConsoleScope console_;
  console_.Input(zeros + "17 " + "1" + zeros + " -0x" + zeros + "_f ");
  EXPECT_EQ(ReadChoiceNumber(), TypedNumber::Of(017));
  EXPECT_EQ(ReadChoiceNumber(), TypedNumber{});  // no number
  EXPECT_EQ(ReadChoiceNumber(), TypedNumber::Of(-15));
}

}  // namespace
}  // namespace brassvane
