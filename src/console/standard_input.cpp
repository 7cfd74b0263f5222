#include "console/standard_input.hpp"

#include <algorithm>

#include "console/output.hpp"
#include "editor/line_editor.hpp"
#include "editor/line_view.hpp"

namespace brassvane {

namespace {

class PlainInput final : public ByteSource {
 public:
  explicit PlainInput(Host& outside) : host_(outside) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    return host_.ReadInput(buffer, size);
  }

 private:
  Host& host_;
};

// The player's keys through the line editor: each read hands over a finished line. The
// terminal stays in its mode for keys from the first line to the game's end, so that keys
// typed between two prompts are never echoed by the terminal itself, raw: they wait for the
// next line, whose editor shows them.
class EditedInput final : public ByteSource {
 public:
  explicit EditedInput(Host& outside) : host_(outside), readAloud_(outside.Narrates()) {}
  ~EditedInput() override {
    if (keys_) host_.StopKeyInput();
  }
  EditedInput(const EditedInput&) = delete;
  EditedInput& operator=(const EditedInput&) = delete;
  bool ShowsPrompt() const override { return true; }

  std::size_t Read(char* buffer, std::size_t size) override {
    if (offset_ == line_.size()) {
      keys_ = host_.StartKeyInput();
      if (!keys_) {
        // A terminal that will not hand over keys one at a time edits this line itself: the
        // prompt goes out first, as on a pipe, and the read is a plain one.
        FlushOutput();
        return host_.ReadInput(buffer, size);
      }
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
  // One line, or nothing at the end of the input or once the output cannot be written. The
  // prompt the game has just written, the unfinished last row of output, is not on screen
  // yet, or only in part where the output before it was long: the editor draws it, and
  // again whenever it redraws the line. Its drawing goes the way of the game's output, and
  // fails as that does.
  std::string Edit() {
    const UnfinishedLine prompt = TakeUnfinishedLine();
    const std::string first =
        editor_.Begin(prompt.text, host_.TerminalColumns(), host_.TerminalRows(), {prompt.shown});
    // Where the cursor goes before anything else is written, should a signal end the game:
    // known before the first drawing goes out, which switches bracketed paste on.
    host_.PrepareWayOut(editor_.wayOut());
    bool shown = WriteDrawing(first);
    // A reader is told the screen is complete, and then the line as each key changes it; the
    // keys themselves are for the terminal's echo, not for the narration.
    if (readAloud_) {
      host_.Narrate(Narration::kWaiting, {});
      TellLine();
    }
    char keys[4096];
    while (shown && editor_.progress() == LineEditor::Phase::kEditing) {
      const KeyRead typed = host_.ReadKeys(keys, sizeof keys);
      std::string out;
      if (typed.resized) out += editor_.Resize(host_.TerminalColumns(), host_.TerminalRows());
      if (typed.continued) out += editor_.Redraw();
      if (typed.size > 0) {
        out += editor_.Feed(std::string_view(keys, typed.size));
      } else if (!typed.resized && !typed.continued) {
        out += editor_.EndOfInput();
      }
      shown = WriteDrawing(out);
      host_.PrepareWayOut(editor_.wayOut());
      if (readAloud_) TellLine();
    }
    host_.PrepareWayOut({});
    return shown ? editor_.TakeLine() : std::string();
  }

  // The line as the editor shows it: a control in caret notation, a direction mark as its
  // code point, never the character itself, which a page would show raw.
  void TellLine() { host_.Narrate(Narration::kTyping, ShownText(editor_.line())); }

  Host& host_;
  bool readAloud_;
  bool keys_ = false;  // the terminal is in its mode for keys
  LineEditor editor_;
  std::string line_;
  std::size_t offset_ = 0;
};

}  // namespace

std::unique_ptr<ByteSource> OpenHostInput(Host& outside) {
  if (outside.KeysFromTerminal()) return std::make_unique<EditedInput>(outside);
  return std::make_unique<PlainInput>(outside);
}

}  // namespace brassvane
