#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brassvane::testing {

// A terminal just able to show what the line editor writes: characters by the kit's widths,
// with the wrap a terminal does, CR, LF, cursor up, down and forward, erase below and to the
// end of the row, colours and the paste mode; with a height, rows that scroll off its top are
// counted. Anything else written is a fault, reported to the handler and ending that write:
// nothing typed may reach the terminal as a control, a bidi control or a sequence.
class ScreenModel {
 public:
  using Faults = std::function<void(const std::string&)>;

  // A height of 0 is a screen without end below.
  ScreenModel(int width, int height, Faults faults);

  void Write(std::string_view bytes);

  // Row `row` as text, its trailing blanks left out.
  std::string Row(std::size_t row) const;
  std::size_t Rows() const { return rows_.size(); }
  int row() const { return row_; }
  // The cell the cursor is shown on: after a full row, still its last.
  int column() const { return std::min(column_, width_ - 1); }
  int width() const { return width_; }
  int height() const { return height_; }
  bool pasteMode() const { return pasteMode_; }
  int scrolled() const { return scrolled_; }

  // The terminal is now `width` wide. Rows stay as they are: the editor ends each one itself,
  // so there is nothing to join, and it draws the line again after a resize.
  void SetWidth(int width) { width_ = std::max(width, 1); }

  // Where a character `cells` wide would be put next: the cursor's cell, or the start of the
  // next row when it does not fit in this one.
  struct Cell {
    int row = 0;
    int column = 0;
  };
  Cell Next(int cells) const;
  // The cursor's row and its column counted past a full row's end.
  Cell At() const { return {row_, column_}; }

 private:
  void Fault(const std::string& what);
  void Down();
  std::vector<std::string>& Cells();
  void Put(std::string_view character, int cells);
  std::size_t Sequence(std::string_view bytes, std::size_t pos);
  bool Csi(char final, const std::string& params);

  int width_;
  int height_;
  Faults faults_;
  bool faulted_ = false;
  std::vector<std::vector<std::string>> rows_;
  int scrolled_ = 0;
  int row_ = 0;
  int column_ = 0;
  bool pasteMode_ = false;
};

// What differs between `screen` and the line editor's drawing of `prompt` then `line` (as the
// editor shows it: controls in caret notation and so on), wrapped as the terminal wraps it,
// with the cursor before the line's byte `cursor`; a line taller than the screen seen
// through a window of its rows that holds the cursor. Empty when nothing differs.
std::string DrawingDiffers(const ScreenModel& screen, std::string_view prompt,
                           std::string_view line, std::size_t cursor);

}  // namespace brassvane::testing
