#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brassvane {

// The line editor of every prompt typed at a terminal, knowing no system: key bytes and the
// terminal's width go in; the line, its cursor and the lines entered before are held here;
// the bytes that show them and the finished lines come out. A driver feeds it what the
// terminal sends and writes what it returns.
//
// What the line holds is exactly what was typed or pasted, every byte, as a pipe would carry
// it; what it shows never holds a control character, an escape sequence or an invalid byte
// of the line (controls in caret notation, Tab as ^I, invalid bytes as U+FFFD), so nothing
// typed can act on the terminal.
class LineEditor {
 public:
  // The lines called back with Up and Down, the oldest dropped first.
  static constexpr std::size_t kHistoryLimit = 500;
  // Longer lines are not kept for calling back, so that the history's memory is bounded.
  static constexpr std::size_t kHistoryLineLimit = 4096;
  // A line that reaches this length is handed over as it is, without its line feed, and
  // what follows starts the next line: the editor's memory is bounded whatever is pasted.
  static constexpr std::size_t kLineLimit = std::size_t{1} << 20;

  enum class Phase {
    kIdle,     // no line asked for: keys fed are kept for the next Begin
    kEditing,  // a line is being edited
    kLine,     // Enter finished it: TakeLine hands it over
    kEnded,    // the input has ended (Ctrl-D on an empty line, or the terminal's end)
  };

  // Starts a line after `prompt`, the unfinished last line of output as the game wrote it
  // (escape sequences take no cells), on a terminal `columns` wide, with the cursor at the
  // start of a row. Keys fed before and not yet used (typed ahead) are used first, and may
  // finish the line at once. Returns the bytes to write.
  std::string Begin(std::string_view prompt, int columns);

  // Takes key bytes as the terminal sends them; returns the bytes to write. Once a line is
  // finished the rest waits for the next Begin. A sequence split between two calls is
  // joined again.
  std::string Feed(std::string_view keys);

  // The terminal's input has ended: as Ctrl-D on an empty line. Returns the bytes to write.
  std::string EndOfInput();

  // The terminal is now `columns` wide: the line is drawn again for it.
  std::string Resize(int columns);

  // The prompt and line drawn again, from the start of the cursor's row (after a stop and
  // continue, when the shell has written over them).
  std::string Redraw();

  Phase progress() const { return phase_; }

  // The finished line and its line feed; the editor is idle after it.
  std::string TakeLine();

  // The line so far and the cursor's byte offset in it.
  const std::string& line() const { return line_; }
  std::size_t cursor() const { return cursor_; }

 private:
  void UseKeys();
  bool Pasted();
  bool Escape();
  void PressKey(char key);
  void PressControl(unsigned char byte);
  void Insert(std::string_view text);
  void Erase(std::size_t from, std::size_t to);
  void MoveTo(std::size_t pos);
  void Finish();
  void Recall(int stride);
  std::size_t PreviousBoundary(std::size_t pos) const;
  std::size_t NextBoundary(std::size_t pos) const;
  void Drawn(std::string& out);
  void DrawTo(std::string& out, bool toEnd);

  Phase phase_ = Phase::kIdle;
  std::string prompt_;
  int columns_ = 80;
  std::string line_;
  std::size_t cursor_ = 0;
  std::string finished_;

  // Keys not yet used, from `head_` on.
  std::string keys_;
  std::size_t head_ = 0;
  bool pasting_ = false;
  bool afterCarriageReturn_ = false;
  bool changed_ = false;
  bool inputEnded_ = false;

  std::vector<std::string> history_;
  std::size_t recalled_ = 0;  // history_.size() for the line being typed
  std::string typed_;         // that line, kept while older ones are shown

  // Where the last drawing left the cursor, and how each of its rows was filled, counted
  // from the prompt's row: what a resize needs to find the prompt again.
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  int endRow_ = 0;
  bool endFresh_ = false;  // the line's end is at the start of the row after its last cells
  bool drawn_ = false;
  std::vector<int> rowCells_;
};

}  // namespace brassvane
