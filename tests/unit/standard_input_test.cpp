#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/input.hpp"
#include "console/output.hpp"
#include "support/console_scope.hpp"

namespace brassvane::testing {
namespace {

// Stands for the line editor: it takes the unfinished line as its prompt, as the real one
// does, and answers with the lines given.
class Editor final : public ByteSource {
 public:
  Editor(std::vector<std::string> lines, std::vector<std::string>& prompts,
         const std::string& output, std::vector<std::string>& shown)
      : lines_(std::move(lines)), prompts_(prompts), output_(output), shown_(shown) {}

  bool ShowsPrompt() const override { return true; }

  std::size_t Read(char* buffer, std::size_t size) override {
    prompts_.push_back(TakeUnfinishedLine());
    shown_.push_back(output_);
    if (next_ == lines_.size()) return 0;
    const std::string& line = lines_[next_++];
    const std::size_t n = std::min(size, line.size());
    line.copy(buffer, n);
    return n;
  }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  std::vector<std::string>& prompts_;
  const std::string& output_;
  std::vector<std::string>& shown_;
};

// The prompt is not written before the read: the editor gets it and draws it itself, so it
// is on screen once. A line typed ahead answers the next prompt without the editor.
TEST(EditedInput, EditorGetsTheUnfinishedLineAsItsPrompt) {
  ConsoleScope console;
  std::vector<std::string> prompts;
  std::vector<std::string> shown;
  std::string output;
  console.Output([&output](std::string_view text) { output += text; });
  console.Input(
      std::make_unique<Editor>(std::vector<std::string>{"h q\n", "\n"}, prompts, output, shown));
  Write("Your choice,\nSam>");
  EXPECT_EQ(ReadChoiceWord(), "h");
  Write("Your choice,\nSam>");
  EXPECT_EQ(ReadChoiceWord(), "q");
  Write("a pause\n");
  EXPECT_EQ(ReadLine(), "\n");
  Write("Sam>");
  EXPECT_EQ(ReadChoiceWord(), std::nullopt);

  EXPECT_EQ(prompts, (std::vector<std::string>{"Sam>", "", "Sam>"}));
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], "Your choice,\n");
  EXPECT_EQ(shown[1], "Your choice,\nYour choice,\nSam>a pause\n");
  FlushOutput();
  EXPECT_EQ(output, shown[1]);
}

}  // namespace
}  // namespace brassvane::testing
