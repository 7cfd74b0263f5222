#include "console/line_editor.hpp"

#include <algorithm>

#include "base/terminal_bytes.hpp"
#include "base/utf8.hpp"
#include "console/printable.hpp"
#include "console/text.hpp"

namespace brassvane {

namespace {

// A byte that is a control by itself: C0 and DEL. A byte from 0x80 on belongs to a character
// of UTF-8, whose C1 controls are decoded whole.
bool IsControlByte(unsigned char byte) {
  return byte < 0x80 && IsControlCharacter(byte);
}

bool IsBlank(char byte) {
  return byte == ' ' || byte == '\t';
}

// The cursor moves the editor makes, by the final byte of their sequence: a type of their own
// so that a count can never be passed where the direction goes.
enum class Towards : char { kUp = 'A', kDown = 'B', kRight = 'C' };

void Move(std::string& out, Towards direction, int cells) {
  if (cells <= 0) return;
  out += kEscape;
  out += '[';
  if (cells > 1) out += std::to_string(cells);
  out += static_cast<char>(direction);
}

// How one character of the line is shown, and the cells that takes: nothing typed may act
// on the terminal, so controls show in caret notation (C1 ones as the ESC form they stand
// for) and invalid bytes as the replacement character a terminal would show for them.
int ShowCharacter(std::string_view character, std::string& out) {
  const CodePoint c = DecodeAt(character, 0);
  if (!c.valid) {
    out += kReplacementCharacter;
    return 1;
  }
  if (c.value < 0x20 || c.value == 0x7f) {
    out += '^';
    out += static_cast<char>(c.value ^ 0x40);
    return 2;
  }
  if (c.value >= 0x80 && c.value < 0xa0) {
    out += "^[";
    out += static_cast<char>(c.value - 0x40);
    return 3;
  }
  out += character;
  return static_cast<int>(CellWidth(character));
}

// Writes cells row by row on a terminal `width` wide, ending a row itself before a character
// would overflow it, and keeps the cells each row holds.
class RowWriter {
 public:
  RowWriter(std::string& out, int width, std::vector<int>& rowCells)
      : out_(out), width_(width), rowCells_(rowCells) {}

  int width() const { return width_; }
  int row() const { return row_; }
  int column() const { return column_; }

  // Starts a new row when `cells` more would overflow this one; a character is never split.
  void MakeRoom(int cells) {
    if (cells > 0 && column_ > 0 && column_ + cells > width_) Break();
  }
  void Put(std::string_view text, int cells) {
    MakeRoom(cells);
    out_ += text;
    column_ += cells;
    rowCells_.back() = column_;
  }
  // Bytes that take no cells, such as the prompt's colour sequences.
  void PutUncounted(std::string_view text) { out_ += text; }
  void Break() {
    out_ += "\r\n";
    ++row_;
    column_ = 0;
    rowCells_.push_back(0);
  }

 private:
  std::string& out_;
  int width_;
  std::vector<int>& rowCells_;
  int row_ = 0;
  int column_ = 0;
};

struct Cell {
  int row = -1;  // none yet
  int column = 0;
};

void DrawPrompt(std::string_view prompt, RowWriter& rows) {
  for (std::size_t pos = 0; pos < prompt.size();) {
    if (prompt[pos] == kEscape) {
      const std::size_t length = EscapeSequenceLength(prompt, pos);
      rows.PutUncounted(prompt.substr(pos, length));
      pos += length;
      continue;
    }
    const CodePoint c = DecodeAt(prompt, pos);
    if (c.valid && c.value == '\t') {
      // A tab kept in the player's name: the cells it moves over, as spaces.
      const int column = rows.column();
      const int cells = std::min(8 - column % 8, std::max(rows.width() - column, 1));
      rows.Put(std::string_view("        ").substr(0, static_cast<std::size_t>(cells)), cells);
    } else if (!c.valid) {
      // A byte of the name that is not UTF-8: what terminals show for it, in the one cell
      // the frames count for it.
      rows.Put(kReplacementCharacter, 1);
    } else {
      rows.Put(prompt.substr(pos, c.length), CellWidth(c));
    }
    pos += c.length;
  }
}

// Draws the line and returns the cell the cursor stands on, at byte `cursor` (none when the
// cursor is not in the line).
Cell DrawLine(std::string_view line, std::size_t cursor, RowWriter& rows) {
  Cell at;
  std::string shown;
  for (std::size_t pos = 0; pos < line.size();) {
    const std::size_t length = GraphemeLength(line, pos);
    shown.clear();
    const int cells = ShowCharacter(line.substr(pos, length), shown);
    rows.MakeRoom(cells);
    if (at.row < 0 && pos >= cursor) at = {rows.row(), rows.column()};
    rows.Put(shown, cells);
    pos += length;
  }
  return at;
}

}  // namespace

std::string LineEditor::Begin(std::string_view prompt, int columns) {
  prompt_.assign(prompt);
  columns_ = std::max(columns, 1);
  line_.clear();
  cursor_ = 0;
  typed_.clear();
  recalled_ = history_.size();
  cursorRow_ = 0;
  rowCells_.clear();
  drawn_ = false;
  phase_ = inputEnded_ ? Phase::kEnded : Phase::kEditing;
  std::string out(kPasteModeOn);
  UseKeys();
  changed_ = true;
  Drawn(out);
  return out;
}

std::string LineEditor::Feed(std::string_view keys) {
  keys_.append(keys);
  if (phase_ != Phase::kEditing) return {};
  UseKeys();
  std::string out;
  // A paste is drawn once, as it ends, however many reads bring it: a drawing per read
  // would cost time that grows with the square of its length.
  if (phase_ == Phase::kEditing && pasting_) return out;
  if (changed_ || phase_ != Phase::kEditing) Drawn(out);
  return out;
}

std::string LineEditor::EndOfInput() {
  inputEnded_ = true;
  std::string out;
  if (phase_ != Phase::kEditing) return out;
  // What was typed before the end still reaches the game, as a pipe's last line does.
  if (line_.empty()) {
    phase_ = Phase::kEnded;
  } else {
    finished_ = line_;
    phase_ = Phase::kLine;
  }
  Drawn(out);
  return out;
}

std::string LineEditor::Resize(int columns) {
  columns = std::max(columns, 1);
  if (phase_ != Phase::kEditing) {
    columns_ = columns;
    return {};
  }
  // A terminal that narrows wraps each row longer than its new width, and moves the cursor
  // with its cell; rows that end in a line feed are never joined when it widens.
  if (columns < columns_) {
    int row = 0;
    for (int i = 0; i < cursorRow_ && i < static_cast<int>(rowCells_.size()); ++i) {
      row += std::max(1, (rowCells_[static_cast<std::size_t>(i)] + columns - 1) / columns);
    }
    cursorRow_ = row + cursorColumn_ / columns;
  }
  columns_ = columns;
  std::string out;
  DrawTo(out, false);
  return out;
}

std::string LineEditor::Redraw() {
  if (phase_ != Phase::kEditing) return {};
  cursorRow_ = 0;
  std::string out(kPasteModeOn);
  DrawTo(out, false);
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

void LineEditor::UseKeys() {
  while (phase_ == Phase::kEditing && head_ < keys_.size()) {
    if (line_.size() >= kLineLimit) {
      // Memory must not grow with the input: the game gets what the line holds so far, and
      // the rest of it comes as the next line, from a row of its own.
      finished_ = line_;
      phase_ = Phase::kLine;
      break;
    }
    const auto byte = static_cast<unsigned char>(keys_[head_]);
    if (byte == '\n' && afterCarriageReturn_) {
      // The second half of CR LF: one line end, not two.
      afterCarriageReturn_ = false;
      ++head_;
      continue;
    }
    afterCarriageReturn_ = false;
    if (byte == '\r' || byte == '\n') {
      afterCarriageReturn_ = byte == '\r';
      ++head_;
      Finish();
      break;
    }
    if (pasting_) {
      if (!Pasted()) break;
      continue;
    }
    if (byte == kEscape) {
      if (!Escape()) break;
      continue;
    }
    if (IsControlByte(byte)) {
      ++head_;
      PressControl(byte);
      continue;
    }
    std::size_t end = head_ + 1;
    while (end < keys_.size() && !IsControlByte(static_cast<unsigned char>(keys_[end]))) ++end;
    Insert(std::string_view(keys_).substr(head_, end - head_));
    head_ = end;
  }
  // The keys used go, in one move for many lines' worth, so a long paste costs linear time.
  if (head_ == keys_.size()) {
    keys_.clear();
    head_ = 0;
  } else if (head_ >= 4096 && head_ * 2 >= keys_.size()) {
    keys_.erase(0, head_);
    head_ = 0;
  }
}

// Inside a paste every byte is text up to its end marker; only its line breaks act as keys.
bool LineEditor::Pasted() {
  const std::size_t stop = keys_.find_first_of("\r\n\033", head_);
  const std::size_t end = stop == std::string::npos ? keys_.size() : stop;
  if (end > head_) Insert(std::string_view(keys_).substr(head_, end - head_));
  head_ = end;
  if (end == keys_.size() || keys_[end] != kEscape) return true;
  const std::size_t have = std::min(keys_.size() - end, kPasteEnd.size());
  if (std::string_view(keys_).substr(end, have) == kPasteEnd.substr(0, have)) {
    if (have < kPasteEnd.size()) return false;  // the marker's rest is still to come
    head_ = end + kPasteEnd.size();
    pasting_ = false;
    return true;
  }
  Insert(std::string_view(keys_).substr(end, 1));
  head_ = end + 1;
  return true;
}

// A key's escape sequence. An Escape that starts none (Escape pressed alone, or before a key
// that starts no sequence) is dropped and the key after it is used as typed. False when the
// sequence is not complete yet.
bool LineEditor::Escape() {
  const std::size_t size = keys_.size();
  if (size - head_ < 2) return false;
  const char introducer = keys_[head_ + 1];
  if (introducer == '[') {
    std::size_t i = head_ + 2;
    while (i < size && keys_[i] >= 0x30 && keys_[i] <= 0x3f) ++i;
    const std::size_t paramsEnd = i;
    while (i < size && keys_[i] >= 0x20 && keys_[i] <= 0x2f) ++i;
    if (i == size) return false;
    const char final = keys_[i];
    if (final < 0x40 || final > 0x7e) {
      ++head_;
      return true;
    }
    const std::string params = keys_.substr(head_ + 2, paramsEnd - head_ - 2);
    head_ = i + 1;
    if (final == '~') {
      if (params == "1" || params == "7") {
        PressKey('H');
      } else if (params == "4" || params == "8") {
        PressKey('F');
      } else if (params == "3") {
        PressKey('~');
      } else if (params == "200") {
        pasting_ = true;
      }
    } else if (params.empty() || params.rfind("1;", 0) == 0) {
      PressKey(final);
    }
    return true;
  }
  if (introducer == 'O') {
    if (size - head_ < 3) return false;
    const char final = keys_[head_ + 2];
    if (std::string_view("ABCDHF").find(final) == std::string_view::npos) {
      ++head_;
      return true;
    }
    head_ += 3;
    PressKey(final);
    return true;
  }
  ++head_;
  return true;
}

// The keys sent as sequences, by their final byte: the arrows, Home (H), End (F) and
// Delete (~).
void LineEditor::PressKey(char key) {
  switch (key) {
    case 'A':
      Recall(-1);
      break;
    case 'B':
      Recall(1);
      break;
    case 'C':
      MoveTo(NextBoundary(cursor_));
      break;
    case 'D':
      MoveTo(PreviousBoundary(cursor_));
      break;
    case 'H':
      MoveTo(0);
      break;
    case 'F':
      MoveTo(line_.size());
      break;
    case '~':
      Erase(cursor_, NextBoundary(cursor_));
      break;
    default:
      break;
  }
}

namespace {

// The controls that do what a key of the cursor block does (the final byte of its sequence),
// as a shell's prompt has them.
struct ControlAsKey {
  unsigned char control;
  char key;
};
constexpr ControlAsKey kControlsAsKeys[] = {
    {0x01, 'H'},  // Ctrl-A: Home
    {0x02, 'D'},  // Ctrl-B: Left
    {0x05, 'F'},  // Ctrl-E: End
    {0x06, 'C'},  // Ctrl-F: Right
    {0x0e, 'B'},  // Ctrl-N: Down
    {0x10, 'A'},  // Ctrl-P: Up
};

}  // namespace

void LineEditor::PressControl(unsigned char byte) {
  for (const ControlAsKey& alias : kControlsAsKeys) {
    if (alias.control == byte) {
      PressKey(alias.key);
      return;
    }
  }
  switch (byte) {
    case 0x04:  // Ctrl-D: the end of input on an empty line, as at a shell's prompt
      if (line_.empty()) {
        phase_ = Phase::kEnded;
      } else {
        PressKey('~');
      }
      break;
    case 0x08:  // Ctrl-H
    case 0x7f:  // Backspace
      Erase(PreviousBoundary(cursor_), cursor_);
      break;
    case 0x0b:  // Ctrl-K
      Erase(cursor_, line_.size());
      break;
    case 0x0c:  // Ctrl-L: the game's screen stays as it is; the line is drawn again
      changed_ = true;
      break;
    case 0x15:  // Ctrl-U
      Erase(0, cursor_);
      break;
    case 0x17: {  // Ctrl-W: back over blanks, then over the word before them
      std::size_t start = cursor_;
      while (start > 0 && IsBlank(line_[start - 1])) --start;
      while (start > 0 && !IsBlank(line_[start - 1])) --start;
      Erase(start, cursor_);
      break;
    }
    default:  // Tab and every other control: part of the line, as on a pipe
      Insert(std::string_view(reinterpret_cast<const char*>(&byte), 1));
      break;
  }
}

void LineEditor::Insert(std::string_view text) {
  if (cursor_ == line_.size()) {
    line_.append(text);
  } else {
    // Built anew rather than by insert, which g++ 12 at -O3 wrongly warns may overlap.
    std::string joined;
    joined.reserve(line_.size() + text.size());
    joined.append(line_, 0, cursor_).append(text).append(line_, cursor_);
    line_.swap(joined);
  }
  cursor_ += text.size();
  changed_ = true;
}

void LineEditor::Erase(std::size_t from, std::size_t to) {
  if (to <= from) return;
  line_.erase(from, to - from);
  cursor_ = from;
  changed_ = true;
}

void LineEditor::MoveTo(std::size_t pos) {
  if (pos == cursor_) return;
  cursor_ = pos;
  changed_ = true;
}

void LineEditor::Finish() {
  if (line_.size() <= kHistoryLineLimit && line_.find_first_not_of(" \t") != std::string::npos &&
      (history_.empty() || history_.back() != line_)) {
    if (history_.size() == kHistoryLimit) history_.erase(history_.begin());
    history_.push_back(line_);
  }
  finished_ = line_;
  finished_ += '\n';
  phase_ = Phase::kLine;
}

// Up (-1) and Down (+1) through the lines entered before; the line being typed waits below
// the newest.
void LineEditor::Recall(int stride) {
  if (stride < 0) {
    if (recalled_ == 0) return;
    if (recalled_ == history_.size()) typed_ = line_;
    line_ = history_[--recalled_];
  } else {
    if (recalled_ == history_.size()) return;
    ++recalled_;
    line_ = recalled_ == history_.size() ? typed_ : history_[recalled_];
  }
  cursor_ = line_.size();
  changed_ = true;
}

std::size_t LineEditor::PreviousBoundary(std::size_t pos) const {
  std::size_t start = 0;
  for (std::size_t at = 0; at < pos; at += GraphemeLength(line_, at)) start = at;
  return start;
}

std::size_t LineEditor::NextBoundary(std::size_t pos) const {
  return pos < line_.size() ? pos + GraphemeLength(line_, pos) : pos;
}

// The drawing for the state the keys have left: the line being edited, or the finished one
// with the cursor moved past it onto a row of its own, as a shell leaves it.
void LineEditor::Drawn(std::string& out) {
  const bool changed = changed_;
  changed_ = false;
  if (phase_ == Phase::kEditing) {
    DrawTo(out, false);
    return;
  }
  if (phase_ == Phase::kIdle) return;
  if (changed || !drawn_) {
    DrawTo(out, true);
  } else {
    // Nothing to draw again: the cursor only goes past the line's end.
    Move(out, Towards::kDown, endRow_ - cursorRow_);
    if (endFresh_) out += '\r';
  }
  if (!endFresh_) out += "\r\n";
  out += kPasteModeOff;
}

// Draws the prompt and the line from the prompt's row, each row ended by the editor itself
// so that the terminal never wraps (and so never reflows) a row of its own accord.
void LineEditor::DrawTo(std::string& out, bool toEnd) {
  if (drawn_) {
    out += '\r';
    Move(out, Towards::kUp, cursorRow_);
    out += kEraseBelow;
  }
  // The first drawing writes the prompt just as the game wrote it, from where the cursor is.
  drawn_ = true;
  rowCells_.assign(1, 0);
  RowWriter rows(out, columns_, rowCells_);
  DrawPrompt(prompt_, rows);
  Cell cursor = DrawLine(line_, toEnd ? std::string::npos : cursor_, rows);
  endFresh_ = false;
  if (rows.column() >= columns_) {
    // A full row leaves the terminal's cursor waiting at its last cell: the next row is where
    // it stands.
    rows.Break();
    endFresh_ = true;
  }
  endRow_ = rows.row();
  if (cursor.row < 0) cursor = {rows.row(), rows.column()};
  Move(out, Towards::kUp, rows.row() - cursor.row);
  if (rows.column() != cursor.column) {
    out += '\r';
    Move(out, Towards::kRight, cursor.column);
  }
  cursorRow_ = cursor.row;
  cursorColumn_ = cursor.column;
}

}  // namespace brassvane
