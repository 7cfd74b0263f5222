#pragma once

#include <memory>
#include <string_view>

#include "console/input.hpp"

namespace brassvane {

// The world outside a console: where its bytes come from and go to, and what it may ask of
// the terminal. The process's standard streams are one host; a browser page can be another.
class Host {
 public:
  virtual ~Host() = default;

  // The input, opened at the first read; its reads may wait until the player has typed.
  virtual std::unique_ptr<ByteSource> OpenInput() = 0;
  // Takes all of `bytes`; false when they could not all be written, and nothing written later
  // can be either (the reader has gone, the disk is full).
  virtual bool Write(std::string_view bytes) = 0;
  // Whether the output is a terminal; asked once, at the first styled output.
  virtual bool OutputIsTerminal() = 0;
  // An environment variable (the colour switches), nullptr when unset.
  virtual const char* Env(const char* name) = 0;
  // Where a console interprets escape sequences only when asked to, asks it, and says whether
  // it agreed: such a console shows true colour.
  virtual bool SwitchOnConsoleEscapes() { return false; }
};

// The process's standard streams: a terminal, with its line editor, or pipes and files.
Host& StandardHost();

}  // namespace brassvane
