#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/input.hpp"
#include "platform/host.hpp"
#include "support/harness.hpp"

namespace brassvane {
namespace {

// Input as a player types it: one line per read of the source. Counts the reads, so a test
// sees whether a read asked for more than the line already typed.
class TypedLines final : public ByteSource {
 public:
  TypedLines(std::vector<std::string> lines, int& reads)
      : lines_(std::move(lines)), reads_(reads) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    ++reads_;
    if (next_ == lines_.size()) return 0;
    const std::string& line = lines_[next_++];
    EXPECT_LE(line.size(), size);
    std::memcpy(buffer, line.data(), line.size());
    return line.size();
  }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  int& reads_;
};

struct WaitCase {
  const char* name;
  std::vector<std::string> lines;
  std::string word;
  int reads;  // how many lines the word read may take
};

void PrintTo(const WaitCase& c, std::ostream* os) {
  for (const std::string& line : c.lines) *os << testing::Quoted(line) << ' ';
}

class WordWait : public ::testing::TestWithParam<WaitCase> {
 protected:
  testing::ConsoleScope console_;
};

// A byte that starts a character which the rest of the line cannot continue must not make
// the read wait for the next line: at a terminal that line has not been typed yet.
TEST_P(WordWait, TakesNoMoreLinesThanTheWordNeeds) {
  const WaitCase& c = GetParam();
  int reads = 0;
  console_.Input(std::make_unique<TypedLines>(c.lines, reads));
  EXPECT_EQ(ReadChoiceWord(), c.word);
  EXPECT_EQ(reads, c.reads);
}

INSTANTIATE_TEST_SUITE_P(
    StrayLeadBytes, WordWait,
    ::testing::Values(
        WaitCase{"NeverALead", {"\xfe\n", "q\n"}, "\xfe", 1},
        WaitCase{"FourByteLeadAlone", {"\xf0\n", "q\n"}, "\xf0", 1},
        WaitCase{"ThreeByteLeadAlone", {"x\xe2\n", "q\n"}, "x\xe2", 1},
        WaitCase{"FourByteLeadCutShort", {"\xf0\x9f\n", "q\n"}, "\xf0\x9f", 1},
        WaitCase{"CharacterSplitAcrossReads", {"\xe6\x9d", "\xb1\n", "q\n"}, "\xe6\x9d\xb1", 2}),
    [](const auto& instance) { return instance.param.name; });

TEST(NumberWait, AStrayLeadByteEndsTheNumberWithoutWaiting) {
  testing::ConsoleScope console;
  int reads = 0;
  console.Input(std::make_unique<TypedLines>(std::vector<std::string>{"7\xf0\n", "q\n"}, reads));
  EXPECT_EQ(ReadChoiceNumber(), TypedNumber::Of(7));
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(ReadLine(), "\n");
}

}  // namespace
}  // namespace brassvane
