#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/terminal_size.hpp"
#include "editor/edit_model.hpp"
#include "editor/key_decoder.hpp"
#include "editor/line_view.hpp"

namespace brassvane {

// How much of a prompt the terminal shows already: its first `bytes`.
struct PromptShown {
  std::size_t bytes = 0;
};

// The line editor of every prompt typed at a terminal, knowing no system: key bytes and the
// terminal's size go in; the bytes that show the line and the finished lines come out. A
// driver feeds it what the terminal sends and writes what it returns. Three parts do the
// work: the key decoder (bytes to keys), the edit model (keys to the line) and the view (the
// line to the bytes that draw it).
//
// What the line holds is exactly what was typed or pasted, every byte, as a pipe would carry
// it; what it shows never holds a control character, an escape sequence or an invalid byte
// of the line, so nothing typed can act on the terminal.
class LineEditor {
 public:
  static constexpr std::size_t kHistoryLimit = History::kLineLimit;
  static constexpr std::size_t kHistoryLineLimit = History::kLineBytesLimit;
  // A line that reaches this length is handed over as it is, without its line feed, and
  // what follows starts the next line: the editor's memory is bounded whatever is pasted.
  static constexpr std::size_t kLineLimit = EditModel::kLineLimit;
  // The search's text shown in its prompt: its last this many characters, so that a key
  // costs the same however long the text is.
  static constexpr std::size_t kShownQueryLimit = 64;

  enum class Phase {
    kIdle,     // no line asked for: keys fed are kept for the next Begin
    kEditing,  // a line is being edited
    kLine,     // Enter finished it: TakeLine hands it over
    kEnded,    // the input has ended (Ctrl-D on an empty line, or the terminal's end)
  };

  // Starts a line after `prompt`, the unfinished last row of output as the game wrote it
  // (escape sequences take no cells), on a terminal `columns` wide and `rows` high. The part
  // of it `shown` is on screen already, the cursor right after it; with none, the cursor is
  // at the start of a row. Keys fed before and not yet used (typed ahead) are used first, and
  // may finish the line at once. Returns the bytes to write.
  std::string Begin(std::string_view prompt, int columns, int rows = kDefaultRows,
                    PromptShown shown = {});

  // Takes key bytes as the terminal sends them; returns the bytes to write. Once a line is
  // finished the rest waits for the next Begin. A sequence split between two calls is
  // joined again.
  std::string Feed(std::string_view keys);

  // The terminal's input has ended: as Ctrl-D on an empty line. Returns the bytes to write.
  std::string EndOfInput();

  // The terminal is now `columns` wide and `rows` high: the line is drawn again for it.
  std::string Resize(int columns, int rows = kDefaultRows);

  // The prompt and line drawn again, from the start of the cursor's row (after a stop and
  // continue, when the shell has written over them).
  std::string Redraw();

  Phase progress() const { return phase_; }

  // The finished line and its line feed; the editor is idle after it.
  std::string TakeLine();

  // The line so far and the cursor's byte offset in it.
  const std::string& line() const { return model_.line(); }
  std::size_t cursor() const { return model_.cursor(); }

  // The prompt as it is drawn now: during a search, the search's own.
  std::string ShownPrompt() const;

  // While a line is edited, the bytes that take the cursor from where the last drawing left
  // it to the start of a row below the whole line: what a way out of the game writes first.
  // Empty otherwise.
  std::string_view wayOut() const {
    return phase_ == Phase::kEditing ? std::string_view(view_.wayOut()) : std::string_view();
  }

 private:
  // Presses the keys fed, as far as the line goes; whether any was pressed.
  bool UseKeys();
  bool NextKey(KeyEvent& key);
  void Pressed(EditModel::Outcome result);
  void Finish();
  void Drawn(std::string& out);

  Phase phase_ = Phase::kIdle;
  std::string prompt_;
  std::string finished_;
  bool inputEnded_ = false;

  KeyDecoder decoder_;
  // A keyboard macro's keys as they play, and how many times more it plays.
  KeyDecoder player_;
  std::size_t plays_ = 0;
  EditModel model_;
  LineView view_;
};

}  // namespace brassvane
