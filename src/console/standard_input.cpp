#include "console/standard_input.hpp"

#include <algorithm>

#include "console/line_editor.hpp"
#include "console/output.hpp"
#include "platform/terminal.hpp"

namespace brassvane {

namespace {

class PlainInput final : public ByteSource {
 public:
  std::size_t Read(char* buffer, std::size_t size) override {
    return platform::ReadStandardInput(buffer, size);
  }
};

// The player's keys through the line editor: each read hands over a finished line.
class EditedInput final : public ByteSource {
 public:
  bool ShowsPrompt() const override { return true; }

  std::size_t Read(char* buffer, std::size_t size) override {
    if (offset_ == line_.size()) {
      offset_ = 0;
      line_ = Edit();
      if (line_.empty()) return 0;
    }
    const std::size_t n = std::min(size, line_.size() - offset_);
    line_.copy(buffer, n, offset_);
    offset_ += n;
    return n;
  }

 private:
  // One line, or nothing at the end of the input. The prompt the game has just written is
  // not on screen yet: the editor draws it, and again whenever it redraws the line.
  std::string Edit() {
    platform::StartKeyInput();
    platform::WriteStandardOutput(editor_.Begin(TakeUnfinishedLine(), platform::TerminalColumns()));
    char keys[4096];
    while (editor_.state() == LineEditor::State::kEditing) {
      const platform::KeyRead read = platform::ReadKeys(keys, sizeof keys);
      std::string out;
      if (read.resized) out += editor_.Resize(platform::TerminalColumns());
      if (read.continued) out += editor_.Redraw();
      if (read.size > 0) {
        out += editor_.Feed(std::string_view(keys, read.size));
      } else if (!read.resized && !read.continued) {
        out += editor_.EndOfInput();
      }
      platform::WriteStandardOutput(out);
    }
    platform::StopKeyInput();
    return editor_.TakeLine();
  }

  LineEditor editor_;
  std::string line_;
  std::size_t offset_ = 0;
};

}  // namespace

std::unique_ptr<ByteSource> MakeStandardInput() {
  if (platform::KeysFromTerminal()) return std::make_unique<EditedInput>();
  return std::make_unique<PlainInput>();
}

}  // namespace brassvane
