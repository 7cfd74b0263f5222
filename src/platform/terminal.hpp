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

// All of `text` to standard output; a failed write is dropped, since nobody is left to tell.
void WriteStandardOutput(std::string_view text);

bool StandardOutputIsTerminal();

// Where a console interprets escape sequences only when asked to (Windows), asks it once, and
// says whether it agreed: such a console shows true colour. Elsewhere false.
bool SwitchOnConsoleEscapes();

// Whether the player asks for another game once one has ended, waiting for the answer: a
// page offers one; a terminal's one game is the program's whole run.
bool AnotherGame();

// Keys as the player types them, for the kit's line editor. True where standard input and
// output are both a terminal that gives keys one at a time; elsewhere (pipes, files, a
// console with a line input of its own) false, and the calls below are not made.
bool KeysFromTerminal();

// While a line is edited the terminal hands over each key as it is typed, echoes nothing
// and keeps Ctrl-C, Ctrl-\ and Ctrl-Z as signals; after it, its settings are the game's
// own again.
void StartKeyInput();
void StopKeyInput();

// What one wait for keys brings: some bytes of keys, or notices; nothing at all is the end
// of the input (a read error counts as its end).
struct KeyRead {
  std::size_t size = 0;
  bool resized = false;    // the terminal has a new width
  bool continued = false;  // the game was stopped and goes on: the shell has written over the line
};
KeyRead ReadKeys(char* buffer, std::size_t size);

// The terminal's width in cells; 80 when it cannot tell.
int TerminalColumns();

}  // namespace brassvane::platform
