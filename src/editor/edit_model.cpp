#include "editor/edit_model.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "text/text.hpp"

namespace brassvane {

// The controls and Alt keys of readline's emacs mode that edit one line. Every other control
// (Tab among them) goes into the line, as on a pipe; every other Alt key types its key.
const EditModel::Binding EditModel::kControlBindings[] = {
    {0x01, &EditModel::BeginningOfLine},       // Ctrl-A
    {0x02, &EditModel::BackwardChar},          // Ctrl-B
    {0x05, &EditModel::EndOfLine},             // Ctrl-E
    {0x06, &EditModel::ForwardChar},           // Ctrl-F
    {0x08, &EditModel::BackwardDeleteChar},    // Ctrl-H
    {0x0b, &EditModel::KillLine},              // Ctrl-K
    {0x0e, &EditModel::NextHistory},           // Ctrl-N
    {0x10, &EditModel::PreviousHistory},       // Ctrl-P
    {0x12, &EditModel::ReverseSearchHistory},  // Ctrl-R
    {0x14, &EditModel::TransposeChars},        // Ctrl-T
    {0x15, &EditModel::UnixLineDiscard},       // Ctrl-U
    {0x17, &EditModel::UnixWordRubout},        // Ctrl-W
    {0x19, &EditModel::Yank},                  // Ctrl-Y
    {0x1f, &EditModel::Undo},                  // Ctrl-_
    {0x7f, &EditModel::BackwardDeleteChar},    // Backspace
};

const EditModel::Binding EditModel::kAltBindings[] = {
    {'b', &EditModel::BackwardWord},      {'f', &EditModel::ForwardWord},
    {'d', &EditModel::KillWord},          {0x7f, &EditModel::BackwardKillWord},
    {0x08, &EditModel::BackwardKillWord}, {'y', &EditModel::YankPop},
    {'t', &EditModel::TransposeWords},    {'u', &EditModel::UpcaseWord},
    {'l', &EditModel::DowncaseWord},      {'c', &EditModel::CapitalizeWord},
    {'r', &EditModel::RevertLine},        {'<', &EditModel::BeginningOfHistory},
    {'>', &EditModel::EndOfHistory},
};

void EditModel::NewLine() {
  line_.clear();
  cursor_ = 0;
  changedFrom_ = 0;
  typed_.clear();
  recalled_ = history_.size();
  undo_.clear();
  undoBytes_ = 0;
  typedUndo_.clear();
  typedUndoBytes_ = 0;
  last_ = Last::kOther;
  afterCtrlX_ = false;
  searching_ = false;
}

std::size_t EditModel::TakeChangedFrom() {
  const std::size_t from = changedFrom_;
  changedFrom_ = std::string::npos;
  return from;
}

void EditModel::Remember() {
  searching_ = false;
  if (line_.size() <= kHistoryLineLimit && line_.find_first_not_of(" \t") != std::string::npos &&
      (history_.empty() || history_.back() != line_)) {
    if (history_.size() == kHistoryLimit) history_.erase(history_.begin());
    history_.push_back(line_);
  }
}

EditModel::Outcome EditModel::Press(const KeyEvent& event) {
  if (searching_) {
    bool used = false;
    const Outcome result = PressSearching(event, used);
    if (used) return result;
  }
  this_ = Last::kOther;
  const bool afterCtrlX = afterCtrlX_;
  afterCtrlX_ = false;
  Outcome result = Outcome::kNone;
  switch (event.key) {
    case KeyName::kText:
      Insert(event.text);
      break;
    case KeyName::kEnter:
      result = Outcome::kLine;
      break;
    case KeyName::kControl: {
      const auto byte = static_cast<unsigned char>(event.text[0]);
      if (afterCtrlX && byte == 0x15) {  // Ctrl-X Ctrl-U
        Undo();
      } else {
        result = PressControl(byte);
      }
      break;
    }
    case KeyName::kAlt:
      result = PressAlt(static_cast<unsigned char>(event.text[0]));
      break;
    default:
      PressNamed(event.key);
      break;
  }
  last_ = this_;
  return result;
}

EditModel::Outcome EditModel::PressControl(unsigned char byte) {
  for (const Binding& bound : kControlBindings) {
    if (bound.key == byte) {
      (this->*bound.run)();
      return Outcome::kNone;
    }
  }
  switch (byte) {
    case 0x04:  // Ctrl-D: the end of input on an empty line, as at a shell's prompt
      if (line_.empty()) return Outcome::kEnded;
      DeleteChar();
      return Outcome::kNone;
    case 0x0c:  // Ctrl-L: the game's screen stays as it is; the line is drawn again
      return Outcome::kRedraw;
    case 0x16:  // Ctrl-V
      return Outcome::kQuote;
    case 0x18:  // Ctrl-X, the first key of Ctrl-X Ctrl-U
      afterCtrlX_ = true;
      return Outcome::kNone;
    default:  // Tab and every other control: part of the line, as on a pipe
      Insert(std::string_view(reinterpret_cast<const char*>(&byte), 1));
      return Outcome::kNone;
  }
}

EditModel::Outcome EditModel::PressAlt(unsigned char byte) {
  const unsigned char lower = byte >= 'A' && byte <= 'Z' ? byte | 0x20 : byte;
  for (const Binding& bound : kAltBindings) {
    if (bound.key == lower) {
      (this->*bound.run)();
      return Outcome::kNone;
    }
  }
  // An Alt key bound to nothing is its key, as if Escape had not come before it.
  const char key = static_cast<char>(byte);
  if (byte == '\r' || byte == '\n') return Outcome::kLine;
  if (IsControlByte(byte)) return PressControl(byte);
  Insert(std::string_view(&key, 1));
  return Outcome::kNone;
}

void EditModel::PressNamed(KeyName key) {
  switch (key) {
    case KeyName::kUp:
      PreviousHistory();
      break;
    case KeyName::kDown:
      NextHistory();
      break;
    case KeyName::kLeft:
      BackwardChar();
      break;
    case KeyName::kRight:
      ForwardChar();
      break;
    case KeyName::kWordLeft:
      BackwardWord();
      break;
    case KeyName::kWordRight:
      ForwardWord();
      break;
    case KeyName::kHome:
      BeginningOfLine();
      break;
    case KeyName::kEnd:
      EndOfLine();
      break;
    case KeyName::kDelete:
      DeleteChar();
      break;
    default:
      break;
  }
}

void EditModel::Replace(std::size_t from, std::size_t to, std::string_view text) {
  if (from == to && text.empty()) return;
  if (!undoing_) {
    const bool typing = from == to && last_ == Last::kInsert && !undo_.empty() &&
                        undo_.back().removed.empty() &&
                        undo_.back().at + undo_.back().inserted == from;
    if (typing) {
      undo_.back().inserted += text.size();
    } else {
      undo_.push_back({from, text.size(), line_.substr(from, to - from), cursor_});
      undoBytes_ += to - from;
      // The oldest changes go first, so that the list's memory is bounded.
      while (undo_.size() > kUndoLimit || (undoBytes_ > kUndoBytesLimit && undo_.size() > 1)) {
        undoBytes_ -= undo_.front().removed.size();
        undo_.pop_front();
      }
    }
  }
  if (to == line_.size() && from == to) {
    line_.append(text);
  } else if (text.empty()) {
    line_.erase(from, to - from);
  } else {
    // Built anew rather than by replace, which g++ 12 at -O3 wrongly warns may overlap.
    std::string joined;
    joined.reserve(line_.size() - (to - from) + text.size());
    joined.append(line_, 0, from).append(text).append(line_, to);
    line_.swap(joined);
  }
  cursor_ = from + text.size();
  changedFrom_ = std::min(changedFrom_, from);
}

void EditModel::Insert(std::string_view text) {
  Replace(cursor_, cursor_, text);
  this_ = Last::kInsert;
}

// A kill right after another joins it, as one piece to yank.
void EditModel::Kill(std::size_t from, std::size_t to) {
  if (to <= from) return;
  const std::string killed = line_.substr(from, to - from);
  if (last_ == Last::kKill && !kills_.empty()) {
    std::string& joined = kills_.back();
    joined = from < cursor_ ? killed + joined : joined + killed;
  } else {
    kills_.push_back(killed);
    if (kills_.size() > kKillRingLimit) kills_.pop_front();
  }
  Replace(from, to, {});
  this_ = Last::kKill;
}

void EditModel::Yank() {
  if (kills_.empty()) return;
  yanked_ = 0;
  yankStart_ = cursor_;
  Replace(cursor_, cursor_, kills_.back());
  yankEnd_ = cursor_;
  this_ = Last::kYank;
}

// Right after a yank: the yanked text replaced by the kill before it, round the ring.
void EditModel::YankPop() {
  if (last_ != Last::kYank || kills_.empty()) return;
  yanked_ = (yanked_ + 1) % kills_.size();
  Replace(yankStart_, yankEnd_, kills_[kills_.size() - 1 - yanked_]);
  yankEnd_ = cursor_;
  this_ = Last::kYank;
}

void EditModel::Undo() {
  if (undo_.empty()) return;
  const Change undone = std::move(undo_.back());
  undo_.pop_back();
  undoBytes_ -= undone.removed.size();
  if (undone.at + undone.inserted > line_.size()) {  // never: every change is recorded
    undo_.clear();
    undoBytes_ = 0;
    return;
  }
  undoing_ = true;
  Replace(undone.at, undone.at + undone.inserted, undone.removed);
  undoing_ = false;
  cursor_ = std::min(undone.cursorBefore, line_.size());
}

void EditModel::RevertLine() {
  while (!undo_.empty()) Undo();
}

// The line `index` of the history (its size for the line being typed) in the line's place,
// its cursor at its end and its changes its own. The line being typed takes its changes
// along while it is away, so that they can still be undone once it is back, as in readline.
void EditModel::ShowLine(std::size_t index) {
  index = std::min(index, history_.size());
  if (index == recalled_) return;
  if (recalled_ == history_.size()) {
    typed_ = line_;
    typedUndo_ = std::move(undo_);
    typedUndoBytes_ = undoBytes_;
  }
  recalled_ = index;
  PutLine(index == history_.size() ? typed_ : history_[index]);
  if (index == history_.size()) {
    undo_ = std::move(typedUndo_);
    undoBytes_ = typedUndoBytes_;
    typedUndo_.clear();
  }
  cursor_ = line_.size();
}

// Another line in the line's place: the changes of the one before can no longer be undone.
void EditModel::PutLine(const std::string& text) {
  line_ = text;
  changedFrom_ = 0;
  undo_.clear();
  undoBytes_ = 0;
}

void EditModel::PreviousHistory() {
  if (recalled_ > 0) ShowLine(recalled_ - 1);
}

void EditModel::NextHistory() {
  ShowLine(recalled_ + 1);
}

void EditModel::ReverseSearchHistory() {
  searching_ = true;
  searchFailed_ = false;
  query_.clear();
  if (recalled_ == history_.size()) typed_ = line_;
  savedLine_ = line_;
  savedCursor_ = cursor_;
  savedRecalled_ = recalled_;
}

// Looks back from `from` for the query, and shows the line where it is found with the
// cursor on it.
void EditModel::Search(Place from) {
  std::size_t pos = from.at;
  for (std::size_t i = from.line + 1; i-- > 0; pos = std::string::npos) {
    const std::string& text = i == history_.size() ? typed_ : history_[i];
    const std::size_t found = text.rfind(query_, pos);
    if (found != std::string::npos) {
      if (i != recalled_) {
        ShowLine(i);
      } else if (line_ != text) {  // the line called back, edited since
        PutLine(text);
      }
      cursor_ = found;
      searchFailed_ = false;
      return;
    }
  }
  searchFailed_ = true;
}

// Ctrl-R during a search: the match before this one.
void EditModel::SearchAgain() {
  if (query_.empty()) query_ = lastQuery_;
  if (query_.empty() || searchFailed_) return;
  if (cursor_ > 0) {
    Search({recalled_, cursor_ - 1});
  } else if (recalled_ > 0) {
    Search({recalled_ - 1, std::string::npos});
  } else {
    searchFailed_ = true;
  }
}

// Backspace during a search: its last character off the query, looked for anew.
void EditModel::SearchShorter() {
  while (!query_.empty() && IsContinuationByte(static_cast<unsigned char>(query_.back()))) {
    query_.pop_back();
  }
  if (!query_.empty()) query_.pop_back();
  Search({savedRecalled_, savedCursor_});
}

// Ctrl-G: the line as it was before the search.
void EditModel::SearchGivenUp() {
  searching_ = false;
  ShowLine(savedRecalled_);
  // The line the search began on, unless it is already back with its changes.
  if (line_ != savedLine_) PutLine(savedLine_);
  cursor_ = savedCursor_;
}

// A key during a search: more of the text looked for, the next match, giving up. `used`
// false for any other key, which ends the search with the line found and then acts.
EditModel::Outcome EditModel::PressSearching(const KeyEvent& event, bool& used) {
  used = true;
  const unsigned char byte =
      event.key == KeyName::kControl ? static_cast<unsigned char>(event.text[0]) : 0;
  if (event.key == KeyName::kText) {
    query_.append(event.text);
    Search({recalled_, cursor_});
  } else if (byte == 0x12) {
    SearchAgain();
  } else if (byte == 0x7f || byte == 0x08) {
    SearchShorter();
  } else if (byte == 0x07) {
    SearchGivenUp();
  } else {
    searching_ = false;
    if (!query_.empty()) lastQuery_ = query_;
    used = event.key == KeyName::kEnter;
    return used ? Outcome::kLine : Outcome::kNone;
  }
  return Outcome::kNone;
}

std::size_t EditModel::NextBoundary(std::size_t pos) const {
  return pos < line_.size() ? pos + GraphemeLength(line_, pos) : pos;
}

// The start of the character before `pos`. Graphemes are found from the front, so the walk
// starts from a place that surely begins one: a byte of ASCII after another, which neither
// extends a character nor is extended by one. A walk back never goes further than a few
// characters, so moving left on a long line costs no more than on a short one.
std::size_t EditModel::PreviousBoundary(std::size_t pos) const {
  if (pos == 0) return 0;
  constexpr std::size_t kLookBack = 1024;
  const std::size_t lowest = pos > kLookBack ? pos - kLookBack : 0;
  std::size_t from = lowest;
  for (std::size_t at = pos - 1; at > lowest; --at) {
    const auto byte = static_cast<unsigned char>(line_[at]);
    const auto before = static_cast<unsigned char>(line_[at - 1]);
    if (byte < 0x80 && before < 0x80) {
      from = at;
      break;
    }
  }
  while (from > 0 && IsContinuationByte(static_cast<unsigned char>(line_[from]))) --from;
  std::size_t start = from;
  for (std::size_t at = from; at < pos; at += GraphemeLength(line_, at)) start = at;
  return start;
}

}  // namespace brassvane
