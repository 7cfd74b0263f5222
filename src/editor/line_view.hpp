#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/terminal_size.hpp"

namespace brassvane {

// How one character of the line is shown, appended to `out`; returns the cells it takes. A
// grapheme of marks stacked past a few hundred bytes is shown by its start.
// Nothing typed may act on the terminal: controls show in caret notation (C1 ones as the ESC
// form they stand for), invalid bytes as the replacement character a terminal would show for
// them, and the characters that turn a row's direction around as a mark of their code point.
int AppendShown(std::string_view grapheme, std::string& out);

// Text of the line as AppendShown shows it, for a prompt of the editor's own.
std::string ShownText(std::string_view text);

// The prompt and the line drawn on a terminal of a given width and height. Each row is ended
// by the view itself, so that the terminal never wraps (and so never reflows) a row of its own
// accord. A drawing writes from the first row that changed, never the rows above it; a line
// taller than the terminal is shown as a window of its rows that holds the cursor, so nothing
// of it is pushed into the scrollback.
class LineView {
 public:
  // A new drawing, from the start of the cursor's row.
  void NewDrawing(int columns, int rows);
  // The terminal has a new size: the next drawing starts again from the prompt's row, where
  // the terminal's own reflow of the rows has put it.
  void Resize(std::string& out, int columns, int rows);
  // The next drawing writes every row again, from the start of the cursor's row, erased
  // first (after a stop and continue, when the shell has written over the line).
  void Forget(std::string& out);
  // The next drawing writes every row again where they are (Ctrl-L).
  void Invalidate() { invalid_ = true; }
  // Where the last row of `prompt` starts, its rows broken as a drawing breaks them: the row a
  // terminal that has shown `prompt` has its cursor on.
  std::size_t LastRowStart(std::string_view prompt);

  struct Content {
    std::string_view prompt;  // escape sequences take no cells
    std::string_view line;
    std::size_t cursor = 0;       // a byte of the line
    std::size_t changedFrom = 0;  // the line's first byte changed since the last drawing, or npos
  };
  // Draws the prompt and the line with the cursor on its byte.
  void Draw(std::string& out, const Content& what);

  // The bytes that take the cursor from where the last drawing left it to the start of the row
  // below the whole drawing.
  const std::string& wayOut() const { return wayOut_; }

 private:
  struct DrawnRow {
    std::string bytes;
    int cells = 0;
  };

  struct RowPlace {
    std::size_t row = 0;
    std::size_t start = 0;
  };
  std::size_t Walk(std::size_t from, std::string* bytes, int* cells, std::size_t stop) const;
  struct RunLimits {
    std::size_t at = 0;
    std::size_t most = 0;
  };
  std::size_t PlainRun(RunLimits run) const;
  std::size_t GraphemeAt(std::size_t at) const;
  void Relayout(std::size_t changedFrom);
  void AddRow(std::size_t start);
  std::size_t RowStart(std::size_t row) const;
  RowPlace RowOf(std::size_t pos) const;
  void PlaceWindow(std::size_t cursorRow);
  struct Cell {
    int row = 0;
    int column = 0;
  };
  int FirstChanged(const std::vector<DrawnRow>& rows) const;
  void Write(std::string& out, const std::vector<DrawnRow>& rows, Cell cursor);

  int columns_ = kDefaultColumns;
  int rows_ = kDefaultRows;
  std::string prompt_;
  std::string_view line_;
  bool layoutValid_ = false;
  // The rows, by where every kRowsPerCheckpoint-th of them starts (in the prompt's bytes and
  // then the line's): a row between two is walked to, so that a line of a million rows in a
  // window one cell wide keeps a few hundred kilobytes of layout. The last row is an empty
  // one after a full row where the line fills its last row exactly.
  static constexpr std::size_t kRowsPerCheckpoint = 16;
  // A grapheme longer than this is remembered where it was measured (see GraphemeAt).
  static constexpr std::size_t kLongGrapheme = 256;
  struct Extent {
    std::size_t start = 0;
    std::size_t length = 0;
  };
  mutable Extent longGrapheme_;
  std::vector<std::uint32_t> checkpoints_;
  std::size_t rowCount_ = 0;
  bool endFresh_ = false;
  // The rows the last layout found as they were before it.
  std::size_t unchangedRows_ = 0;
  std::size_t top_ = 0;  // the first row in the window

  // What is on the screen: the window's rows as drawn, and the cursor's row and cell there.
  bool drawn_ = false;
  bool invalid_ = false;
  std::vector<DrawnRow> shown_;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  std::string wayOut_;
};

}  // namespace brassvane
