#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The one place that knows where the game's bytes come from and go to. The console kit reads
// and writes through these; each system has a file of its own behind them.
namespace brassvane::platform {

// Readies the standard streams once at start: a reader that goes away never kills the game,
// and the terminal is left as it was found however the game ends.
void PrepareStandardStreams();

// Up to `size` bytes of standard input, as many as have come; 0 at its end (a read error
// counts as its end).
std::size_t ReadStandardInput(char* buffer, std::size_t size);

// All of `text` to standard output; false when a write failed (the reader has gone, the disk
// is full, the stream is closed), and the rest was dropped.
bool WriteStandardOutput(std::string_view text);

bool StandardOutputIsTerminal();

// Where a console interprets escape sequences only when asked to (Windows), asks it once, and
// says whether it agreed: such a console shows true colour. Elsewhere false.
bool SwitchOnConsoleEscapes();

// A line editor of the kind a shell's prompt has: moving and erasing within the line, and the
// lines entered earlier in the run called back.
class LineEditor {
 public:
  // The bytes of a prompt between two of these take no cells on screen (colour sequences).
  static constexpr char kInvisible = '\1';

  virtual ~LineEditor() = default;

  // Shows `prompt` from the start of the cursor's line and lets the player edit one line;
  // false when the input has ended, or else the line typed, its line feed included.
  virtual bool ReadLine(const std::string& prompt, std::string& line) = 0;
};

// Whether the player asks for another game once one has ended, waiting for the answer: a
// page offers one; a terminal's one game is the program's whole run.
bool AnotherGame();

// The editor for standard input when the player types at a terminal (standard input and
// standard output both terminals) and the system has one; nullptr otherwise.
LineEditor* StandardLineEditor();

}  // namespace brassvane::platform
