#include "console/standard_input.hpp"

#include <algorithm>

#include "console/output.hpp"
#include "console/printable.hpp"
#include "console/text.hpp"
#include "platform/terminal.hpp"

namespace brassvane {

namespace {

class PlainInput final : public ByteSource {
 public:
  std::size_t Read(char* buffer, std::size_t size) override {
    return platform::ReadStandardInput(buffer, size);
  }
};

class EditedInput final : public ByteSource {
 public:
  explicit EditedInput(platform::LineEditor& editor) : editor_(editor) {}

  bool ShowsPrompt() const override { return true; }

  std::size_t Read(char* buffer, std::size_t size) override {
    if (offset_ == line_.size()) {
      line_.clear();
      offset_ = 0;
      // The prompt the game has just written is not on screen yet: the editor draws it, and
      // draws it again whenever it redraws the line.
      if (!editor_.ReadLine(EditorPrompt(TakeUnfinishedLine()), line_)) return 0;
    }
    const std::size_t n = std::min(size, line_.size() - offset_);
    line_.copy(buffer, n, offset_);
    offset_ += n;
    return n;
  }

 private:
  platform::LineEditor& editor_;
  std::string line_;
  std::size_t offset_ = 0;
};

}  // namespace

std::unique_ptr<ByteSource> MakeStandardInput() {
  if (platform::LineEditor* editor = platform::StandardLineEditor()) {
    return std::make_unique<EditedInput>(*editor);
  }
  return std::make_unique<PlainInput>();
}

std::string EditorPrompt(std::string_view line) {
  std::string prompt;
  prompt.reserve(line.size() + 8);
  std::size_t pos = 0;
  while (pos < line.size()) {
    if (line[pos] == '\033') {
      // Sequences side by side share one invisible run: two marks in a row would stand for
      // a mark shown as it is.
      prompt += platform::LineEditor::kInvisible;
      while (pos < line.size() && line[pos] == '\033') {
        const std::size_t length = EscapeSequenceLength(line, pos);
        prompt.append(line, pos, length);
        pos += length;
      }
      prompt += platform::LineEditor::kInvisible;
      continue;
    }
    const CodePoint c = DecodeAt(line, pos);
    if (c.valid) {
      prompt.append(line, pos, c.length);
    } else {
      prompt += "\xef\xbf\xbd";
    }
    pos += c.length;
  }
  return prompt;
}

}  // namespace brassvane
