#pragma once

#include <cstddef>
#include <string_view>

#include "base/terminal_size.hpp"

namespace brassvane {

// Where the reads get their bytes: the host's input in the game, a string in tests.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `size` bytes into `buffer`; 0 means the input has ended (errors included).
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  // True for a line editor, which shows the unfinished last line of output itself, as its
  // prompt: the reads then leave that line to it instead of flushing it first.
  virtual bool ShowsPrompt() const { return false; }
};

// What one wait for keys brings: some bytes of keys, or notices; nothing at all is the end
// of the input (a read error counts as its end).
struct KeyRead {
  std::size_t size = 0;
  bool resized = false;    // the terminal has a new width
  bool continued = false;  // the game was stopped and goes on: the shell has written over the line
};

// What became of a write: every byte taken, or the reason why not as an errno value, never 0
// for a failure. EPIPE says that the reader has gone, as any filter's reader may; any other
// reason (a full disk, a closed descriptor) is a failure the player must be told of.
struct WriteOutcome {
  int error = 0;
  explicit operator bool() const { return error == 0; }
};

// What the kit tells a host that reads the game out (Host::Narrate), beside the bytes; the
// page knows them by number, from the facts the build writes for it (src/page_facts.cpp).
enum class Narration {
  kText = 0,  // plain text as it goes on screen: a box's text without its frame, a line as
              // printed, a prompt; no escape sequence, and boxes side by side one after the other
  kCleared = 1,  // the screen has been cleared: what was told before it is gone
  kWaiting = 2,  // the game waits for the player's answer to what stands on the screen
  kTyping = 3,   // the line the player is typing, as it stands after a key, in the form the
                 // line editor shows it (controls in caret notation, direction marks as <U+...>)
  kPicture = 4,  // a picture drawn in characters, in words: what it shows, told in its place
  kPictureRows = 5,  // that picture's characters, right after its words, for a view that shows
                     // pictures; a reader hears the words alone
  kNewBlock = 6,     // what follows is a block of its own: a box beside the one before it
};

// What a console that interprets escape sequences only when asked says when it is asked.
enum class ConsoleEscapes {
  NoSwitch,    // no such console: a terminal, a pipe or a file takes the bytes as they are
  SwitchedOn,  // it agreed, and draws 24-bit colour
  Refused,     // it cannot (an older console): it would show them as text
};

// The world outside a console: where its bytes come from and go to, and what it may ask of
// the terminal. Each system's standard streams are one host (a terminal, a Windows console,
// a browser page), and a test can bring its own.
class Host {
 public:
  virtual ~Host() = default;

  // Readies the streams once at start: a reader that goes away never kills the game, and the
  // terminal is left as it was found however the game ends.
  virtual void Prepare() {}

  // Up to `size` bytes of input, as many as have come, waiting for some; 0 at its end (a read
  // error counts as its end, an input that would block does not). Where the keys come one
  // at a time (KeysFromTerminal), asked only for a line the terminal would not hand over so
  // (StartKeyInput).
  virtual std::size_t ReadInput(char* buffer, std::size_t size) = 0;
  // Takes all of `bytes`, or says why it could not; once a write has failed, nothing written
  // later can be taken either (the reader has gone, the disk is full).
  virtual WriteOutcome Write(std::string_view bytes) = 0;
  // Whether the output is a terminal; asked once, at the first styled output.
  virtual bool OutputIsTerminal() = 0;
  // An environment variable (the colour switches), nullptr when unset.
  virtual const char* Env(const char* name) = 0;
  // Where a console interprets escape sequences only when asked to, asks it, and says what it
  // answered.
  virtual ConsoleEscapes SwitchOnConsoleEscapes() { return ConsoleEscapes::NoSwitch; }

  // Whether the player asks for another game once one has ended, waiting for the answer: a
  // page offers one; a terminal's one game is the program's whole run.
  virtual bool AnotherGame() { return false; }

  // Keys as the player types them, for the kit's line editor. True where input and output
  // are both a terminal that gives keys one at a time; elsewhere (pipes, files, a console
  // with a line input of its own) false, and the calls below are not made.
  virtual bool KeysFromTerminal() { return false; }
  // Asked as each line starts. From the first line on the terminal hands over each key as it
  // is typed, echoes nothing and keeps Ctrl-C, Ctrl-\ and Ctrl-Z as signals, and stays so
  // between lines, so that keys typed while the game writes wait unechoed for the next line;
  // it gets its own settings back when the game ends (StopKeyInput), however it ends, and
  // for the shell while the game is stopped. Its output is written as before. False when the
  // terminal refuses that mode: it is left as it was, and that line is read plainly, with the
  // terminal's own editing.
  virtual bool StartKeyInput() { return true; }
  // The terminal as it was found: the game has ended.
  virtual void StopKeyInput() {}
  virtual KeyRead ReadKeys(char* /*buffer*/, std::size_t /*size*/) { return {}; }
  // The terminal's width and height in cells, the default size where it cannot tell.
  virtual int TerminalColumns() { return kDefaultColumns; }
  virtual int TerminalRows() { return kDefaultRows; }
  // The bytes that take the cursor below the line being edited, prepared before the line's
  // first drawing and after each one, and empty between lines: a way out of the game that
  // does not pass the editor (a signal) writes them first, and switches bracketed paste off
  // after them, so that what follows starts on a row of its own as after a finished line.
  virtual void PrepareWayOut(std::string_view /*bytes*/) {}

  // Whether the host reads the game's texts out, as a page does for a screen reader: asked
  // once, when the console is made. Where it is false the kit makes no narration at all, and
  // the bytes are the same either way.
  virtual bool Narrates() { return false; }
  virtual void Narrate(Narration /*what*/, std::string_view /*text*/) {}
};

namespace platform {

// This system's standard streams: the one host the program runs over.
Host& StandardHost();

}  // namespace platform

}  // namespace brassvane
