#include "editor/line_editor.hpp"

#include "base/terminal_bytes.hpp"
#include "text/printable.hpp"
#include "text/text.hpp"

namespace brassvane {

namespace {

// The colour sequences of `prompt` before `end`, from the last reset among them on: what the
// rest of the prompt needs to be drawn again in the colours it was written in.
std::string ColoursBefore(std::string_view prompt, std::size_t end) {
  std::string colours;
  for (std::size_t pos = 0; pos < end;) {
    if (prompt[pos] != kEscape) {
      ++pos;
      continue;
    }
    const std::string_view sequence = prompt.substr(pos, EscapeSequenceLength(prompt, pos));
    if (sequence == kSgrReset || sequence == "\033[m") {
      colours.clear();
    } else if (sequence.starts_with(kSequenceIntroducer) && sequence.back() == 'm') {
      colours += sequence;
    }
    pos += sequence.size();
  }
  return colours;
}

}  // namespace

std::string LineEditor::Begin(std::string_view prompt, int columns, int rows, PromptShown shown) {
  model_.NewLine();
  view_.NewDrawing(columns, rows);
  phase_ = inputEnded_ ? Phase::kEnded : Phase::kEditing;
  std::string out(kPasteModeOn);
  prompt_.clear();
  if (shown.bytes > 0) {
    // The terminal has started the prompt's row already, and may have wrapped it: the line
    // is drawn from the start of the row the cursor is on, the part of the prompt there
    // written again over itself, so that no edit ever writes over the prompt.
    const std::size_t cursorRowStart = view_.LastRowStart(prompt.substr(0, shown.bytes));
    prompt_ = ColoursBefore(prompt, cursorRowStart);
    prompt.remove_prefix(cursorRowStart);
    out += '\r';
  }
  prompt_ += prompt;
  UseKeys();
  Drawn(out);
  return out;
}

std::string LineEditor::Feed(std::string_view keys) {
  decoder_.Feed(keys);
  if (phase_ != Phase::kEditing) return {};
  const bool pasting = decoder_.pasting();
  const bool used = UseKeys() || pasting != decoder_.pasting();
  std::string out;
  // A paste is drawn once, as it ends, however many reads bring it: a drawing per read
  // would cost time that grows with the square of its length. Bytes that finish no key (a
  // long sequence coming a piece at a time) draw nothing.
  if (phase_ == Phase::kEditing && (decoder_.pasting() || !used)) return out;
  Drawn(out);
  return out;
}

std::string LineEditor::EndOfInput() {
  inputEnded_ = true;
  std::string out;
  if (phase_ != Phase::kEditing) return out;
  // What was typed before the end still reaches the game, as a pipe's last line does.
  if (line().empty()) {
    phase_ = Phase::kEnded;
  } else {
    finished_ = line();
    phase_ = Phase::kLine;
  }
  Drawn(out);
  return out;
}

std::string LineEditor::Resize(int columns, int rows) {
  // Between lines there is nothing to draw again: the next Begin takes the new size.
  if (phase_ != Phase::kEditing) return {};
  std::string out;
  view_.Resize(out, columns, rows);
  Drawn(out);
  return out;
}

std::string LineEditor::Redraw() {
  if (phase_ != Phase::kEditing) return {};
  std::string out(kPasteModeOn);
  view_.Forget(out);
  Drawn(out);
  return out;
}

std::string LineEditor::TakeLine() {
  std::string line;
  if (phase_ == Phase::kLine) {
    line.swap(finished_);
    phase_ = Phase::kIdle;
  }
  return line;
}

bool LineEditor::UseKeys() {
  KeyEvent key;
  bool used = false;
  while (phase_ == Phase::kEditing) {
    if (line().size() >= kLineLimit) {
      // Memory must not grow with the input: the game gets what the line holds so far, and
      // the rest of it comes as the next line, from a row of its own.
      finished_ = line();
      phase_ = Phase::kLine;
      break;
    }
    if (!NextKey(key)) break;
    used = true;
    Pressed(model_.Press(key));
  }
  if (phase_ != Phase::kEditing) {
    player_ = {};
    plays_ = 0;
  }
  return used;
}

// The next key: a keyboard macro's while it plays, the terminal's otherwise.
bool LineEditor::NextKey(KeyEvent& key) {
  while (!player_.HasPending() && plays_ > 0) {
    --plays_;
    player_.Feed(model_.macro());
  }
  if (player_.HasPending() && player_.NextKey(key)) return true;
  return decoder_.NextKey(key);
}

void LineEditor::Pressed(EditModel::Outcome result) {
  if (model_.TakeAbort()) {
    player_ = {};
    plays_ = 0;
  }
  plays_ += model_.TakeMacroCalls();
  switch (result) {
    case EditModel::Outcome::kLine:
      Finish();
      break;
    case EditModel::Outcome::kEnded:
      phase_ = Phase::kEnded;
      break;
    case EditModel::Outcome::kQuote:
      (player_.HasPending() ? player_ : decoder_).QuoteNext();
      break;
    case EditModel::Outcome::kRedraw:
      view_.Invalidate();
      break;
    case EditModel::Outcome::kNone:
      break;
  }
}

void LineEditor::Finish() {
  model_.Remember();
  finished_ = line();
  finished_ += '\n';
  phase_ = Phase::kLine;
}

// While a command reads keys of its own the prompt says so, as readline's does: the numeric
// argument typed, the text a search looks for (its end, when it is long), a colon for the
// text of a search through the history's lines.
std::string LineEditor::ShownPrompt() const {
  const EditModel::PromptMessage message = model_.message();
  switch (message.kind) {
    case EditModel::PromptMessage::MessageKind::kArgument:
      return "(arg: " + std::to_string(message.argument) + ") ";
    case EditModel::PromptMessage::MessageKind::kNonIncremental:
      return prompt_ + ":";
    case EditModel::PromptMessage::MessageKind::kSearch: {
      std::string prompt = "(";
      if (message.failed) prompt += "failed ";
      if (message.reverse) prompt += "reverse-";
      prompt += "i-search)`";
      std::size_t from = message.query.size();
      for (std::size_t shown = 0; from > 0 && shown < kShownQueryLimit; ++shown) {
        from = GraphemeStartBefore(message.query, from);
      }
      if (from > 0) prompt += "\xe2\x80\xa6";  // an ellipsis
      prompt += ShownText(message.query.substr(from));
      prompt += "': ";
      return prompt;
    }
    case EditModel::PromptMessage::MessageKind::kPrompt:
      break;
  }
  return prompt_;
}

// The drawing for the state the keys have left: the line being edited, or the finished one
// with the cursor moved past it onto a row of its own, as a shell leaves it.
void LineEditor::Drawn(std::string& out) {
  if (phase_ == Phase::kIdle) return;
  const bool editing = phase_ == Phase::kEditing;
  view_.Draw(out, {editing ? ShownPrompt() : prompt_, line(),
                   editing ? cursor() : std::string::npos, model_.TakeChangedFrom()});
  if (editing) return;
  out += view_.wayOut();
  out += kPasteModeOff;
}

}  // namespace brassvane
