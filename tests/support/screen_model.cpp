#include "support/screen_model.hpp"

#include <algorithm>
#include <utility>

#include "editor/line_view.hpp"
#include "text/text.hpp"

namespace brassvane::testing {

namespace {

// The second cell of a wide character.
constexpr char kWideRest[] = "\x01";

bool IsControlPoint(std::int32_t value) {
  return value < 0x20 || (value >= 0x7f && value < 0xa0);
}

}  // namespace

ScreenModel::ScreenModel(int width, int height, Faults faults)
    : width_(std::max(width, 1)), height_(height), faults_(std::move(faults)), rows_(1) {}

void ScreenModel::Fault(const std::string& what) {
  faulted_ = true;
  if (faults_) faults_(what);
}

void ScreenModel::Write(std::string_view bytes) {
  faulted_ = false;
  for (std::size_t pos = 0; pos < bytes.size() && !faulted_;) {
    const char byte = bytes[pos];
    if (byte == '\r') {
      column_ = 0;
      ++pos;
    } else if (byte == '\n') {
      Down();
      ++pos;
    } else if (byte == '\033') {
      pos = Sequence(bytes, pos);
    } else {
      const CodePoint c = DecodeAt(bytes, pos);
      if (!c.valid) {
        Fault("an invalid byte written at " + std::to_string(pos));
      } else if (IsControlPoint(c.value)) {
        Fault("control " + std::to_string(c.value) + " written");
      } else if (IsBidiControl(c.value)) {
        Fault("bidi control " + std::to_string(c.value) + " written");
      } else {
        Put(bytes.substr(pos, c.length), CellWidth(c));
      }
      pos += c.length;
    }
  }
}

std::string ScreenModel::Row(std::size_t row) const {
  std::string text;
  if (row < rows_.size()) {
    for (const std::string& cell : rows_[row]) {
      if (cell != kWideRest) text += cell.empty() ? " " : cell;
    }
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

ScreenModel::Cell ScreenModel::Next(int cells) const {
  if (column_ > 0 && column_ + cells > width_) return {row_ + 1, 0};
  return {row_, column_};
}

void ScreenModel::Down() {
  if (height_ > 0 && row_ == height_ - 1) {
    rows_.erase(rows_.begin());
    rows_.emplace_back();
    ++scrolled_;
    return;
  }
  ++row_;
  if (static_cast<std::size_t>(row_) >= rows_.size())
    rows_.resize(static_cast<std::size_t>(row_) + 1);
}

std::vector<std::string>& ScreenModel::Cells() {
  std::vector<std::string>& cells = rows_[static_cast<std::size_t>(row_)];
  cells.resize(static_cast<std::size_t>(width_));
  return cells;
}

// A character goes on at the cursor, on the next row when it does not fit in this one; one
// wider than a whole row takes what there is of it.
void ScreenModel::Put(std::string_view character, int cells) {
  if (cells == 0) {
    // A mark joins the character before it.
    if (column_ > 0) Cells()[static_cast<std::size_t>(std::min(column_, width_) - 1)] += character;
    return;
  }
  if (column_ > 0 && column_ + cells > width_) {
    Down();
    column_ = 0;
  }
  std::vector<std::string>& row = Cells();
  row[static_cast<std::size_t>(column_)] = std::string(character);
  for (int rest = 1; rest < cells && column_ + rest < width_; ++rest) {
    row[static_cast<std::size_t>(column_) + static_cast<std::size_t>(rest)] = kWideRest;
  }
  column_ += cells;
}

std::size_t ScreenModel::Sequence(std::string_view bytes, std::size_t pos) {
  std::size_t end = pos + 1;
  if (end >= bytes.size() || bytes[end] != '[') {
    Fault("escape sequence other than CSI written");
    return bytes.size();
  }
  ++end;
  while (end < bytes.size() && bytes[end] >= 0x30 && bytes[end] <= 0x3f) ++end;
  if (end == bytes.size()) {
    Fault("unfinished sequence written");
    return end;
  }
  const std::string params(bytes.substr(pos + 2, end - pos - 2));
  if (!Csi(bytes[end], params)) Fault("sequence " + params + bytes[end] + " written");
  return end + 1;
}

// One of the editor's sequences; false for any other.
bool ScreenModel::Csi(char final, const std::string& params) {
  const bool number =
      !params.empty() && params.find_first_not_of("0123456789") == std::string::npos;
  if (!params.empty() && !number && final != 'm' && final != 'h' && final != 'l') return false;
  const int count = number ? std::stoi(params) : 1;
  switch (final) {
    case 'A':
      row_ = std::max(0, row_ - count);
      column_ = std::min(column_, width_ - 1);
      return true;
    case 'B':
      row_ += count;
      if (height_ > 0) row_ = std::min(row_, height_ - 1);
      if (static_cast<std::size_t>(row_) >= rows_.size())
        rows_.resize(static_cast<std::size_t>(row_) + 1);
      column_ = std::min(column_, width_ - 1);
      return true;
    case 'C':
      column_ = std::min(std::min(column_, width_ - 1) + count, width_ - 1);
      return true;
    case 'J':
      if (!params.empty()) return false;
      Cells().resize(static_cast<std::size_t>(std::min(column_, width_)));
      rows_.resize(static_cast<std::size_t>(row_) + 1);
      return true;
    case 'K':
      if (!params.empty()) return false;
      Cells().resize(static_cast<std::size_t>(std::min(column_, width_)));
      return true;
    case 'm':  // the prompt's colours
      return params.find_first_not_of("0123456789;") == std::string::npos;
    case 'h':
    case 'l':
      if (params != "?2004") return false;
      pasteMode_ = final == 'h';
      return true;
    default:
      return false;
  }
}

namespace {

// One character of the line as the editor shows it: its form, the form of a control or a
// direction mark cut to a row where it is wider than one, and its first byte.
struct Form {
  std::string shown;
  int cells = 0;
  std::size_t start = 0;
};

std::vector<Form> ShownLine(std::string_view line, int width) {
  std::vector<Form> forms;
  for (std::size_t pos = 0; pos < line.size();) {
    const std::size_t length = GraphemeLength(line, pos);
    Form form;
    form.start = pos;
    form.cells = AppendShown(line.substr(pos, length), form.shown);
    if (form.cells > width && form.shown.size() == static_cast<std::size_t>(form.cells)) {
      form.shown.resize(static_cast<std::size_t>(width));
      form.cells = width;
    }
    pos += length;
    forms.push_back(std::move(form));
  }
  return forms;
}

// Writes the forms of the characters that start before byte `end` of the line, each on the
// next row where it does not fit in this one: the editor never splits one between two rows.
void WriteForms(ScreenModel& screen, const std::vector<Form>& forms, std::size_t end) {
  for (const Form& form : forms) {
    if (form.start >= end) return;
    if (form.cells > 0 && screen.Next(form.cells).row > screen.row()) screen.Write("\r\n");
    screen.Write(form.shown);
  }
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// The rows a drawing shows, on a screen without end, and the cursor's place among them.
struct Drawing {
  std::vector<std::string> rows;
  ScreenModel::Cell cursor;
  std::string faults;
};

Drawing Drawn(int width, std::string_view prompt, std::string_view line, std::size_t cursor) {
  Drawing drawing;
  const auto note = [&drawing](const std::string& what) { drawing.faults += what; };
  const std::vector<Form> forms = ShownLine(line, width);
  ScreenModel whole(width, 0, note);
  whole.Write(prompt);
  WriteForms(whole, forms, line.size());
  ScreenModel upToCursor(width, 0, note);
  upToCursor.Write(prompt);
  WriteForms(upToCursor, forms, cursor);

  for (std::size_t row = 0; row < whole.Rows(); ++row) drawing.rows.push_back(whole.Row(row));
  // A full last row leaves the terminal's cursor waiting at its end: the line's end is on
  // the row below.
  if (whole.Next(1).row > whole.row()) drawing.rows.emplace_back();
  // The cursor is where its character goes, or at the line's end where one would go next. A
  // cursor inside a character's bytes is right after the character, on its row.
  bool inside = cursor < line.size();
  int next = 1;
  for (const Form& form : forms) {
    if (form.start >= cursor) {
      inside = form.start > cursor;
      next = form.cells;
      break;
    }
  }
  drawing.cursor = inside ? upToCursor.At() : upToCursor.Next(next);
  drawing.cursor.column = std::min(drawing.cursor.column, width - 1);
  return drawing;
}

}  // namespace

std::string DrawingDiffers(const ScreenModel& screen, std::string_view prompt,
                           std::string_view line, std::size_t cursor) {
  const Drawing drawing = Drawn(screen.width(), prompt, line, cursor);
  if (!drawing.faults.empty()) return "the prompt cannot be shown: " + drawing.faults;
  const auto count = static_cast<int>(drawing.rows.size());
  const int height = screen.height() > 0 ? screen.height() : count;
  const ScreenModel::Cell at = drawing.cursor;

  // The first of the line's rows on the screen, and the first of them the screen shows.
  int top = screen.row() - at.row;
  int first = 0;
  if (count > height) {
    first = at.row - screen.row();
    top = 0;
    if (first < 0 || first > count - height) {
      return "the cursor's row " + std::to_string(screen.row()) +
             " leaves the window outside the line";
    }
  } else if (top < 0) {
    return "the cursor on row " + std::to_string(screen.row()) + ", above the line's row " +
           std::to_string(at.row);
  }
  const int shown = std::min(count, height);
  for (int i = 0; i < shown; ++i) {
    const std::string got = screen.Row(static_cast<std::size_t>(top) + static_cast<std::size_t>(i));
    const std::string& want =
        drawing.rows[static_cast<std::size_t>(first) + static_cast<std::size_t>(i)];
    if (got != want) {
      return "row " + std::to_string(top + i) + " shows " + Quoted(got) + ", not " + Quoted(want);
    }
  }
  for (std::size_t row = static_cast<std::size_t>(top) + static_cast<std::size_t>(shown);
       row < screen.Rows(); ++row) {
    if (!screen.Row(row).empty()) {
      return "row " + std::to_string(row) + " below the line shows " + Quoted(screen.Row(row));
    }
  }
  if (screen.column() != at.column) {
    return "the cursor in cell " + std::to_string(screen.column()) + ", not " +
           std::to_string(at.column);
  }
  return {};
}

}  // namespace brassvane::testing
