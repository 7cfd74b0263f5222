#pragma once

#include "console/input_stream.hpp"
#include "console/output_state.hpp"
#include "console/random.hpp"
#include "console/recent_boxes.hpp"
#include "platform/host.hpp"

namespace brassvane {

// Everything the game's input and output hold, in one object: the input stream, the output
// buffer, the colour depth, the random draws and the store of recent boxes, over one host.
// The kit's free functions (the reads, Write, Draw, the styled boxes) work on the current
// console, so the screens never name it; the program makes its console current before any
// of them is called, and so does every test.
class Console {
 public:
  explicit Console(Host& from) : outside(from), input(from) { output.readAloud = from.Narrates(); }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // The console installed last (see UseConsole).
  static Console& Current() { return *current_; }

  Host& outside;
  InputStream input;
  OutputState output;
  DrawSource draws;  // empty: the real random source
  RecentBoxes boxes;

 private:
  friend class UseConsole;
  static Console* current_;
};

// Makes `made` the current one for the scope, and the one before it current again when the
// scope ends.
class UseConsole {
 public:
  explicit UseConsole(Console& made) : previous_(Console::current_) { Console::current_ = &made; }
  ~UseConsole() { Console::current_ = previous_; }
  UseConsole(const UseConsole&) = delete;
  UseConsole& operator=(const UseConsole&) = delete;

 private:
  Console* previous_;
};

}  // namespace brassvane
