// The edit model's dispatch: keys to commands as readline's main loop runs them, with the
// numeric argument, the second key after Ctrl-X, the keys a command waits for, and the one
// way the line changes.

#include "editor/edit_model.hpp"

#include <algorithm>
#include <utility>

#include "base/terminal_bytes.hpp"
#include "base/utf8.hpp"
#include "text/text.hpp"

namespace brassvane {

void EditModel::NewLine() {
  line_ = {};
  undo_.Clear();
  undoing_ = false;
  arg_ = {};
  waiting_ = WaitingFor::kNothing;
  turn_ = {};
  lastCommand_ = nullptr;
  killsMade_ = 0;
  overwrite_ = false;
  pasting_ = false;
  searches_.incremental = {};
  searches_.nonIncremental = {};
  history_.RevertAll();
  // Ctrl-O asked for the line after the one it entered.
  if (const std::optional<std::size_t> next = std::exchange(searches_.nextLine, std::nullopt)) {
    const std::size_t index = *next - history_.base() - 1;
    if (*next > history_.base() && index < history_.size()) {
      PreviousLines(static_cast<int>(history_.size() - index));
    }
  }
  line_.changedFrom = 0;
}

void EditModel::Remember() {
  history_.Add(line_.text);
}

std::size_t EditModel::TakeChangedFrom() {
  return std::exchange(line_.changedFrom, std::string::npos);
}

EditModel::PromptMessage EditModel::message() const {
  const SearchState::IncrementalSearch& search = searches_.incremental;
  if (search.active) {
    return {PromptMessage::MessageKind::kSearch, 0, search.failed, search.reverse, search.query};
  }
  PromptMessage shown;
  if (searches_.nonIncremental.active) shown.kind = PromptMessage::MessageKind::kNonIncremental;
  if (arg_.typing) {
    shown.kind = PromptMessage::MessageKind::kArgument;
    shown.argument = ArgumentCount();
  }
  return shown;
}

std::size_t EditModel::TakeMacroCalls() {
  return std::exchange(macro_.calls, 0);
}

bool EditModel::TakeAbort() {
  return std::exchange(macro_.aborted, false);
}

EditModel::Outcome EditModel::Press(const KeyEvent& event) {
  outcome_ = Outcome::kNone;
  line_.edited = false;
  if (event.key != KeyName::kText || !event.pasted) pasting_ = false;
  if (searches_.incremental.active) {
    if (SearchKey(event)) return outcome_;
    // The search is over and gives the key back: it runs with the argument the search
    // began with.
    if (!turn_.open) StartTurn(true);
  } else if (searches_.nonIncremental.active) {
    NonIncrementalKey(event);
    return outcome_;
  }
  if (!turn_.open) StartTurn(false);
  // Ctrl-D on an empty line ends the input, as at a shell's prompt.
  if (event.key == KeyName::kControl && event.text[0] == 0x04 && line_.text.empty() &&
      !arg_.typing && waiting_ == WaitingFor::kNothing) {
    turn_.open = false;
    outcome_ = Outcome::kEnded;
    return outcome_;
  }
  Dispatch(event);
  // Text put in before a byte that ends no character can join it into one: the cursor goes
  // after the character it would fall in.
  if (line_.edited) {
    if (const std::size_t start = Snap(line_.point, SnapReach::kNear); start != line_.point) {
      line_.point = std::max(line_.point, NextBoundary(start));
    }
  }
  return outcome_;
}

// readline's turn of its main loop: the numeric argument starts anew (unless the key is one
// a search gave back), and the turn's end counts what the command did.
void EditModel::StartTurn(bool pushedBack) {
  if (!pushedBack) arg_ = {};
  arg_.typing = false;
  // A key given back goes on counting the keys of the turn before, as readline's does.
  turn_ = {true, killsMade_, pushedBack, pushedBack ? turn_.keys : 0};
}

void EditModel::EndTurn(EditCommand command) {
  if (!turn_.open) return;
  turn_.open = false;
  // No kill this turn: the next kill starts a kill of its own.
  if (killsMade_ == turn_.killsBefore) killsMade_ = 0;
  if (command != &EditModel::DigitArgument) lastCommand_ = command;
}

// A key dispatched: it counts in the turn's keys, and goes on the keyboard macro being
// defined.
void EditModel::Record(std::string_view bytes) {
  turn_.keys += bytes.size();
  if (!macro_.defining) return;
  const std::size_t room = kMacroLimit - std::min(kMacroLimit, macro_.keys.size());
  macro_.keys.append(bytes.substr(0, room));
}

void EditModel::Dispatch(const KeyEvent& event) {
  if (waiting_ != WaitingFor::kNothing) {
    WaitingKey(event);
    return;
  }
  if (event.key != KeyName::kText) Record(event.bytes);
  if (arg_.typing && ArgumentKey(event)) return;
  switch (event.key) {
    case KeyName::kText:
      DispatchText(event.text, event.pasted);
      return;
    case KeyName::kControl:
    case KeyName::kAlt:
      RunBound({KeyChord::Keymap::kMain, event.key, static_cast<unsigned char>(event.text[0])},
               static_cast<unsigned char>(event.text[0]));
      return;
    default:
      RunBound({KeyChord::Keymap::kMain, event.key, event.modifiers}, '\r');
      return;
  }
}

// Typed text runs as one self-insert; a paste is one insertion however many reads bring it.
void EditModel::DispatchText(std::string_view text, bool pasted) {
  if (pasted) {
    Record(kPasteStart);
    Record(text);
    Record(kPasteEnd);
  } else {
    Record(text);
  }
  text_ = text;
  RunCommand(pasted ? &EditModel::BracketedPaste : &EditModel::SelfInsert,
             static_cast<unsigned char>(text[0]));
}

// A command run with the numeric argument's count, for the key `key`.
void EditModel::RunCommand(EditCommand command, unsigned char key) {
  key_ = key;
  arg_.typing = false;
  (this->*command)(ArgumentCount());
  const bool waits = arg_.typing || waiting_ != WaitingFor::kNothing ||
                     searches_.incremental.active || searches_.nonIncremental.active;
  if (!waits) EndTurn(command);
}

void EditModel::RunBound(const KeyChord& chord, unsigned char key) {
  const KeyBinding* bound = FindBinding(chord);
  if (bound != nullptr) {
    RunCommand(bound->command, key);
  } else if (chord.key == KeyName::kControl || chord.key == KeyName::kAlt ||
             chord.key == KeyName::kText || chord.key == KeyName::kEnter) {
    Abort();  // a key readline binds to nothing
  } else {
    RunCommand(&EditModel::LeftOutCommand, key);  // a sequence of no key: consumed, and nothing
  }
}

// readline's digit loop: digits (and a minus first) go on the argument; any other key ends
// it and runs with it. Returns whether the key was taken.
bool EditModel::ArgumentKey(const KeyEvent& event) {
  if (event.key == KeyName::kText && !event.pasted) {
    std::string_view text = event.text;
    // The digits typed after Alt and a digit are read by the argument itself: no keys of a
    // macro.
    while (!text.empty() && arg_.typing) {
      if (!ArgumentCharacter(text[0])) break;
      text.remove_prefix(1);
    }
    if (!text.empty()) {
      // The first character that is no digit runs with the argument; the rest are keys of
      // their own.
      const std::string_view first = text.substr(0, DecodeAt(text, 0).length);
      if (arg_.typing) {
        arg_.typing = false;
        Record(first);
        text_ = first;
        RunCommand(&EditModel::SelfInsert, static_cast<unsigned char>(first[0]));
      }
      text.remove_prefix(first.size());
      if (!text.empty()) {
        StartTurn(false);
        DispatchText(text, false);
      }
    }
    return true;
  }
  if (arg_.sawMinus && arg_.value == 1 && !arg_.explicit_) arg_.explicit_ = true;
  arg_.sawMinus = false;
  if (event.key == KeyName::kAlt &&
      ((event.text[0] >= '0' && event.text[0] <= '9') || event.text[0] == '-')) {
    if (!ArgumentCharacter(event.text[0])) {
      // A minus after digits is typed, as often as the argument says.
      text_ = event.text;
      RunCommand(&EditModel::SelfInsert, '-');
    }
    return true;
  }
  arg_.typing = false;
  return false;
}

// One character of the digit loop: whether it went on the argument. An argument that grows
// past the limit is given up, and the next key is a key of its own.
bool EditModel::ArgumentCharacter(char c) {
  if (c >= '0' && c <= '9') {
    const int digit = c - '0';
    arg_.value = arg_.explicit_ ? arg_.value * 10 + digit : digit;
    arg_.explicit_ = true;
    if (arg_.value > kArgumentLimit) {
      arg_ = {};
      EndTurn(&EditModel::DigitArgument);
    }
    return true;
  }
  if (c == '-' && !arg_.explicit_) {
    arg_.value = 1;
    arg_.sign = -1;
    arg_.sawMinus = true;
    return true;
  }
  if (arg_.sawMinus && arg_.value == 1 && !arg_.explicit_) arg_.explicit_ = true;
  return false;
}

void EditModel::DigitArgument(int /*count*/) {
  arg_.sawMinus = false;
  arg_.typing = true;
  if (ArgumentCharacter(static_cast<char>(key_))) return;
  // A minus once the argument has a number is typed, as often as it says.
  arg_.typing = false;
  text_ = "-";
  SelfInsert(ArgumentCount());
}

void EditModel::PrefixCtrlX(int count) {
  waiting_ = WaitingFor::kCtrlX;
  waitingCount_ = count;
}

// The key after Ctrl-X, or the key a command waits for.
void EditModel::WaitingKey(const KeyEvent& event) {
  const WaitingFor waiting = std::exchange(waiting_, WaitingFor::kNothing);
  const int count = waitingCount_;
  if (waiting == WaitingFor::kQuoted) {
    Record(event.bytes);
    text_ = event.text;
    key_ = static_cast<unsigned char>(event.text.empty() ? 0 : event.text[0]);
    // A negative argument quotes as many keys, each put in once.
    if (!event.text.empty()) InsertRepeated(event.text, count < 0 ? 1 : count, false);
    if (count < -1) {
      QuotedInsert(count + 1);
    } else {
      EndTurn(&EditModel::QuotedInsert);
    }
    return;
  }
  if (waiting == WaitingFor::kCtrlX) {
    if (event.key != KeyName::kText) Record(event.bytes);
    CtrlXKey(event, count);
    return;
  }
  WaitedCharacter(event, waiting == WaitingFor::kSearchBackward, count);
}

void EditModel::CtrlXKey(const KeyEvent& event, int count) {
  arg_.value = count;
  arg_.sign = 1;
  if (event.key == KeyName::kControl) {
    RunBound(
        {KeyChord::Keymap::kCtrlX, KeyName::kControl, static_cast<unsigned char>(event.text[0])},
        static_cast<unsigned char>(event.text[0]));
    return;
  }
  if (event.key == KeyName::kText && !event.pasted) {
    const auto c = static_cast<unsigned char>(event.text[0]);
    Record(event.text.substr(0, 1));
    RunBound({KeyChord::Keymap::kCtrlX, KeyName::kText, c}, c);
    if (event.text.size() > 1) {
      StartTurn(false);
      DispatchText(event.text.substr(1), false);
    }
    return;
  }
  // Escape is bound to nothing after Ctrl-X; the key of an Alt is a key of its own then.
  Abort();
  if (event.key == KeyName::kAlt && event.text[0] != kEscape) {
    KeyEvent plain = event;
    plain.bytes = event.text;
    const auto byte = static_cast<unsigned char>(event.text[0]);
    if (byte == '\r' || byte == '\n') {
      plain.key = KeyName::kEnter;
    } else {
      plain.key = IsControlByte(byte) ? KeyName::kControl : KeyName::kText;
    }
    Press(plain);
  }
}

// readline's abort: the bell, and everything under way given up, the keyboard macro too.
void EditModel::Abort() {
  arg_ = {};
  waiting_ = WaitingFor::kNothing;
  lastCommand_ = nullptr;
  turn_.open = false;
  macro_.defining = false;
  macro_.valid = false;
  macro_.keys.clear();
  macro_.calls = 0;
  macro_.aborted = true;
}

void EditModel::Abort(int /*count*/) {
  Abort();
}

void EditModel::LeftOutCommand(int /*count*/) {}

// A line that may not grow past its limit keeps what fits of `text`, cut where a character
// begins.
std::string_view EditModel::CutToFit(std::string_view text) const {
  const std::size_t room = kLineLimit - std::min(kLineLimit, line_.text.size());
  if (text.size() <= room) return text;
  std::size_t end = room;
  while (end > 0 && IsContinuationByte(static_cast<unsigned char>(text[end]))) --end;
  return text.substr(0, end);
}

// readline's rl_insert_text: at the cursor, the cursor after it. One byte joins the
// insertion before it, as typing does.
void EditModel::InsertText(std::string_view text) {
  if (text.empty()) return;
  const std::size_t at = line_.point;
  if (!undoing_) {
    if (text.size() == 1 && undo_.ExtendTypedAt(at)) {
      history_.ExtendChange(undo_.top());
    } else {
      undo_.Insert(at, at + text.size());
    }
  }
  Changing(at);
  line_.text.insert(at, text);
  Changing(at);
  line_.point = at + text.size();
}

// Typed text: as readline inserts it a character at a time, each character an insertion of
// its own that may join the one before, the whole run put in at once.
void EditModel::InsertTyped(std::string_view text) {
  std::size_t at = line_.point;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = DecodeAt(text, pos).length;
    if (length == 1 && undo_.ExtendTypedAt(at)) {
      history_.ExtendChange(undo_.top());
    } else {
      undo_.Insert(at, at + length);
    }
    at += length;
    pos += length;
  }
  Changing(line_.point);
  line_.text.insert(line_.point, text);
  Changing(line_.point);
  line_.point += text.size();
}

void EditModel::DeleteText(std::size_t from, std::size_t to) {
  if (from > to) std::swap(from, to);
  to = std::min(to, line_.text.size());
  from = std::min(from, to);
  if (!undoing_) undo_.Delete(from, to, line_.text.substr(from, to - from));
  Changing(from);
  line_.text.erase(from, to - from);
  Changing(from);
  line_.mark = std::min(line_.mark, line_.text.size());
}

// readline's _rl_replace_text: the bytes from `from` to `to` replaced, as one change.
void EditModel::ReplaceText(std::string_view text, std::size_t from, std::size_t to) {
  undo_.BeginGroup();
  DeleteText(from, to);
  line_.point = from;
  InsertText(text);
  undo_.EndGroup();
}

// Another line in the line's place, no change of it recorded.
void EditModel::SetLine(std::string_view text) {
  line_.text.assign(text);
  line_.point = std::min(line_.point, line_.text.size());
  line_.mark = std::min(line_.mark, line_.text.size());
  line_.changedFrom = 0;
  line_.edited = true;
}

}  // namespace brassvane
