#include "editor/line_view.hpp"

#include <algorithm>
#include <cstdio>

#include "base/terminal_bytes.hpp"
#include "base/utf8.hpp"
#include "text/printable.hpp"
#include "text/text.hpp"

namespace brassvane {

namespace {

// The cursor moves the view makes, by the final byte of their sequence: a type of their own
// so that a count can never be passed where the direction goes.
enum class Towards : char { kUp = 'A', kDown = 'B', kRight = 'C' };

// Where in a row a character goes: the row's cell and its width.
struct RowPlace {
  int column = 0;
  int columns = 0;
};

void Move(std::string& out, Towards direction, int cells) {
  if (cells <= 0) return;
  out += kSequenceIntroducer;
  if (cells > 1) out += std::to_string(cells);
  out += static_cast<char>(direction);
}

// One character of the prompt, at `column` of a row `columns` wide: its escape sequences
// take no cells, a tab kept in the player's name the cells it moves over (as spaces), a byte
// that is not UTF-8 what terminals show for it, in the one cell the frames count for it.
struct PromptItem {
  std::size_t length = 0;
  int cells = 0;
};
PromptItem ShowPromptItem(std::string_view prompt, std::size_t pos, std::string& shown,
                          RowPlace where) {
  if (prompt[pos] == kEscape) {
    const std::size_t length = EscapeSequenceLength(prompt, pos);
    shown.append(prompt.substr(pos, length));
    return {length, 0};
  }
  const CodePoint c = DecodeAt(prompt, pos);
  int cells = 1;
  if (c.valid && c.value == '\t') {
    cells = std::min(8 - where.column % 8, std::max(where.columns - where.column, 1));
    shown.append(static_cast<std::size_t>(cells), ' ');
  } else if (!c.valid) {
    shown.append(kReplacementCharacter);
  } else {
    shown.append(prompt.substr(pos, c.length));
    cells = CellWidth(c);
  }
  return {c.length, cells};
}

}  // namespace

int AppendShown(std::string_view grapheme, std::string& out) {
  const CodePoint c = DecodeAt(grapheme, 0);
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
  if (IsBidiControl(c.value)) {
    char mark[16];
    const int n = std::snprintf(mark, sizeof mark, "<U+%04X>", static_cast<unsigned>(c.value));
    out.append(mark, static_cast<std::size_t>(n));
    return n;
  }
  // Marks stacked past the first few hundred bytes add nothing a terminal can show, and a
  // long grapheme would be written again at every key: it is shown by its start, cut where a
  // code point begins.
  constexpr std::size_t kShownGraphemeBytes = 256;
  std::string_view shown = grapheme;
  if (shown.size() > kShownGraphemeBytes) {
    std::size_t end = kShownGraphemeBytes;
    while (end > 0 && IsContinuationByte(static_cast<unsigned char>(shown[end]))) --end;
    shown = shown.substr(0, end);
  }
  out += shown;
  return static_cast<int>(CellWidth(shown));
}

std::string ShownText(std::string_view text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = GraphemeLength(text, pos);
    AppendShown(text.substr(pos, length), out);
    pos += length;
  }
  return out;
}

void LineView::NewDrawing(int columns, int rows) {
  columns_ = std::max(columns, 1);
  rows_ = std::max(rows, 1);
  layoutValid_ = false;
  drawn_ = false;
  top_ = 0;
  shown_.clear();
  cursorRow_ = 0;
  cursorColumn_ = 0;
  wayOut_.clear();
}

void LineView::Resize(std::string& out, int columns, int rows) {
  columns = std::max(columns, 1);
  if (drawn_) {
    // A terminal that narrows wraps each row longer than its new width, and moves the cursor
    // with its cell; rows that end in a line feed are never joined when it widens.
    int row = cursorRow_;
    if (columns < columns_) {
      row = 0;
      for (int i = 0; i < cursorRow_ && i < static_cast<int>(shown_.size()); ++i) {
        row += std::max(1, (shown_[static_cast<std::size_t>(i)].cells + columns - 1) / columns);
      }
      row += cursorColumn_ / columns;
    }
    out += '\r';
    Move(out, Towards::kUp, row);
    out += kEraseBelow;
  }
  columns_ = columns;
  rows_ = std::max(rows, 1);
  layoutValid_ = false;
  drawn_ = false;
}

void LineView::Forget(std::string& out) {
  out += '\r';
  out += kEraseBelow;
  drawn_ = false;
}

// Walks one row from `from`, at most to `stop`: the characters that fit in a row, a character
// never split. Returns where the walk ended; `cells` gets the cells walked over, and `bytes`
// (when given) what shows them.
std::size_t LineView::Walk(std::size_t from, std::string* bytes, int* cells,
                           std::size_t stop) const {
  const std::size_t promptSize = prompt_.size();
  const std::size_t end = std::min(stop, promptSize + line_.size());
  int column = 0;
  std::string shown;
  std::size_t pos = from;
  while (pos < end) {
    if (pos >= promptSize) {
      // Printable ASCII that no mark follows is a cell a byte: a run of it at once.
      // A wide character may have filled a row of one cell past its end: no room then.
      const std::size_t room = column < columns_ ? static_cast<std::size_t>(columns_ - column) : 0;
      const std::size_t run = PlainRun({pos - promptSize, std::min(end - pos, room)});
      if (run > 0) {
        if (bytes != nullptr) bytes->append(line_.substr(pos - promptSize, run));
        column += static_cast<int>(run);
        pos += run;
        continue;
      }
    }
    shown.clear();
    int width = 0;
    std::size_t length = 0;
    if (pos < promptSize) {
      const PromptItem item = ShowPromptItem(prompt_, pos, shown, {column, columns_});
      length = item.length;
      width = item.cells;
    } else {
      length = GraphemeAt(pos - promptSize);
      width = AppendShown(line_.substr(pos - promptSize, length), shown);
      // A control's or a direction mark's form, wider than a whole row, would be wrapped by
      // the terminal itself and leave the rows apart from where the view has them: it is cut
      // to a row. Those forms are ASCII, a cell a byte.
      if (width > columns_ && shown.size() == static_cast<std::size_t>(width)) {
        shown.resize(static_cast<std::size_t>(columns_));
        width = columns_;
      }
    }
    if (width > 0 && column > 0 && column + width > columns_) break;
    if (bytes != nullptr) *bytes += shown;
    column += width;
    pos += length;
  }
  *cells = column;
  return pos;
}

std::size_t LineView::LastRowStart(std::string_view prompt) {
  prompt_.assign(prompt);
  line_ = {};
  layoutValid_ = false;
  for (std::size_t start = 0;;) {
    int cells = 0;
    const std::size_t next = Walk(start, nullptr, &cells, prompt.size());
    // A full last row leaves the cursor waiting on its last cell, still on that row.
    if (next >= prompt.size()) return start;
    start = next;
  }
}

// How many bytes from `run.at` in the line are printable ASCII that no mark or joiner follows
// (each a grapheme of one cell), at most `run.most`.
std::size_t LineView::PlainRun(RunLimits run) const {
  const auto plain = [this](std::size_t i) {
    const auto byte = static_cast<unsigned char>(line_[i]);
    return byte >= 0x20 && byte < 0x7f &&
           (i + 1 >= line_.size() || static_cast<unsigned char>(line_[i + 1]) < 0x80);
  };
  std::size_t length = 0;
  while (length < run.most && plain(run.at + length)) ++length;
  return length;
}

void LineView::AddRow(std::size_t start) {
  if (rowCount_ % kRowsPerCheckpoint == 0) {
    checkpoints_.push_back(static_cast<std::uint32_t>(start));
  }
  ++rowCount_;
}

// Where row `row` starts: walked to from the checkpoint before it.
std::size_t LineView::RowStart(std::size_t row) const {
  const std::size_t index = row / kRowsPerCheckpoint;
  std::size_t pos = checkpoints_[index];
  const std::size_t end = prompt_.size() + line_.size();
  for (std::size_t r = index * kRowsPerCheckpoint; r < row; ++r) {
    int cells = 0;
    pos = Walk(pos, nullptr, &cells, end);
  }
  return pos;
}

// Finds the rows again from the row before the one that holds the first change: the rows
// above it cannot have changed, and a character added may join the last one of that row.
void LineView::Relayout(std::size_t changedFrom) {
  std::size_t first = 0;
  std::size_t pos = 0;
  if (!layoutValid_) {
    checkpoints_.clear();
    rowCount_ = 0;
    AddRow(0);
  } else if (changedFrom == std::string::npos) {
    unchangedRows_ = rowCount_;
    return;
  } else {
    const std::size_t row = RowOf(prompt_.size() + changedFrom).row;
    first = row > 0 ? row - 1 : 0;
    pos = RowStart(first);
    checkpoints_.resize(first / kRowsPerCheckpoint + 1);
    rowCount_ = first + 1;
  }
  unchangedRows_ = first;
  layoutValid_ = true;
  const std::size_t end = prompt_.size() + line_.size();
  const auto columns = static_cast<std::size_t>(columns_);
  while (true) {
    // Rows of plain ASCII are a row's width each: laid out without a walk, so a long line in
    // a narrow window costs what reading it does. The last row is left to the walk below.
    if (pos >= prompt_.size()) {
      const std::size_t run = PlainRun({pos - prompt_.size(), end - pos});
      for (std::size_t rows = run / columns; rows > 0 && pos + columns < end; --rows) {
        pos += columns;
        AddRow(pos);
      }
    }
    int cells = 0;
    const std::size_t next = Walk(pos, nullptr, &cells, end);
    if (next >= end) {
      // A full row leaves the terminal's cursor waiting at its last cell: the next row is
      // where it stands.
      endFresh_ = cells >= columns_;
      if (endFresh_) AddRow(end);
      return;
    }
    AddRow(next);
    pos = next;
  }
}

// The row that holds `pos`, and where it starts.
LineView::RowPlace LineView::RowOf(std::size_t pos) const {
  const auto after = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), pos);
  const auto index = static_cast<std::size_t>(after - checkpoints_.begin()) - 1;
  RowPlace place{index * kRowsPerCheckpoint, checkpoints_[index]};
  const std::size_t end = prompt_.size() + line_.size();
  while (place.row + 1 < rowCount_) {
    int cells = 0;
    const std::size_t next = Walk(place.start, nullptr, &cells, end);
    // The rows laid out before a change may go on past the line's new end.
    if (next > pos || next == place.start) break;
    ++place.row;
    place.start = next;
  }
  return place;
}

// The window holds the cursor's row, and moves no more than it must.
void LineView::PlaceWindow(std::size_t cursorRow) {
  const std::size_t total = rowCount_;
  const auto height = static_cast<std::size_t>(rows_);
  if (total <= height) {
    top_ = 0;
    return;
  }
  if (cursorRow < top_) top_ = cursorRow;
  if (cursorRow >= top_ + height) top_ = cursorRow - height + 1;
  top_ = std::min(top_, total - height);
}

// The length of the grapheme at `at` in the line. The last long one is kept, so that the keys
// typed after a grapheme of thousands of marks do not measure it again at each drawing.
std::size_t LineView::GraphemeAt(std::size_t at) const {
  if (longGrapheme_.length > 0 && longGrapheme_.start == at) return longGrapheme_.length;
  const std::size_t length = GraphemeLength(line_, at);
  if (length > kLongGrapheme) longGrapheme_ = {at, length};
  return length;
}

void LineView::Draw(std::string& out, const Content& what) {
  if (what.prompt != prompt_) {
    prompt_.assign(what.prompt);
    layoutValid_ = false;
  }
  // A change that reaches the long grapheme kept, or a line laid out anew, measures it again.
  if (!layoutValid_ || what.changedFrom <= longGrapheme_.start + longGrapheme_.length) {
    longGrapheme_ = {};
  }
  line_ = what.line;
  Relayout(what.changedFrom);
  const std::size_t at = prompt_.size() + std::min(what.cursor, line_.size());
  const RowPlace cursor = RowOf(at);
  const std::size_t shownTop = top_;
  PlaceWindow(cursor.row);
  const std::size_t count = std::min(rowCount_ - top_, static_cast<std::size_t>(rows_));
  // The rows above the first one laid out again are as they were drawn, where the window
  // has not moved: only the rest is rendered, each from where the one before it ends.
  const std::size_t kept = drawn_ && top_ == shownTop ? unchangedRows_ : 0;
  std::vector<DrawnRow> rows;
  rows.reserve(count);
  while (rows.size() < count && top_ + rows.size() < kept && rows.size() < shown_.size()) {
    rows.push_back(shown_[rows.size()]);
  }
  const std::size_t end = prompt_.size() + line_.size();
  for (std::size_t start = rows.size() < count ? RowStart(top_ + rows.size()) : end;
       rows.size() < count;) {
    DrawnRow rendered;
    start = Walk(start, &rendered.bytes, &rendered.cells, end);
    rows.push_back(std::move(rendered));
  }
  int cursorColumn = 0;
  Walk(cursor.start, nullptr, &cursorColumn, at);
  Write(out, rows, {static_cast<int>(cursor.row - top_), cursorColumn});
  line_ = {};
}

// The first of `rows` that differs from what is on the screen; their count for none. Where
// the count of rows changes, the last row they share is written again, for the erasing.
int LineView::FirstChanged(const std::vector<DrawnRow>& rows) const {
  const int count = static_cast<int>(rows.size());
  if (!drawn_ || invalid_) return 0;
  const int shown = static_cast<int>(shown_.size());
  const int common = std::min(shown, count);
  int first = 0;
  while (first < common && shown_[static_cast<std::size_t>(first)].bytes ==
                               rows[static_cast<std::size_t>(first)].bytes) {
    ++first;
  }
  return shown != count ? std::min(first, common - 1) : first;
}

// Writes the rows from the first one that differs from what is on the screen, then puts the
// cursor on its cell, and prepares the way out below them.
void LineView::Write(std::string& out, const std::vector<DrawnRow>& rows, Cell cursor) {
  const int count = static_cast<int>(rows.size());
  const int first = FirstChanged(rows);
  Cell at = drawn_ ? Cell{cursorRow_, cursorColumn_} : Cell{};
  if (first < count) {
    Move(out, Towards::kUp, at.row - first);
    Move(out, Towards::kDown, first - at.row);
    if (drawn_) out += '\r';
    // Each row written over what was there, and its rest erased; the screen below the last
    // erased only from there. (Erasing the screen below from its top left corner would make
    // some terminals keep the whole screen in their scrollback.) A full row is not erased:
    // the terminal's cursor waits on its last cell. The first drawing finds nothing to erase.
    for (int i = first; i < count; ++i) {
      if (i > first) out += "\r\n";
      const DrawnRow& rendered = rows[static_cast<std::size_t>(i)];
      out += rendered.bytes;
      if (drawn_ && rendered.cells < columns_) out += i + 1 < count ? kEraseRowRest : kEraseBelow;
    }
    at = {count - 1, rows.back().cells};
  }
  Move(out, Towards::kUp, at.row - cursor.row);
  Move(out, Towards::kDown, cursor.row - at.row);
  if (at.column != cursor.column) {
    out += '\r';
    Move(out, Towards::kRight, cursor.column);
  }
  shown_ = rows;
  drawn_ = true;
  invalid_ = false;
  cursorRow_ = cursor.row;
  cursorColumn_ = cursor.column;

  wayOut_.clear();
  Move(wayOut_, Towards::kDown, count - 1 - cursor.row);
  // Where the window's last row is the empty one after a full row, that row is already below
  // the line, in a window of one row as in a taller one.
  const bool endsFresh = endFresh_ && top_ + rows.size() == rowCount_;
  wayOut_ += endsFresh ? "\r" : "\r\n";
}

}  // namespace brassvane
