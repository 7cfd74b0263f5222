#include <csignal>

#include "platform/terminal.hpp"

// The browser build. The page's adapter hands the console an input and an output of its own;
// what stands here beside the C runtime's streams (posix_streams.cpp) has no terminal settings
// to put back and no line editor: the page edits lines itself.
namespace brassvane::platform {

void PrepareStandardStreams() {
  std::signal(SIGPIPE, SIG_IGN);
}

bool SwitchOnConsoleEscapes() {
  return false;
}

LineEditor* StandardLineEditor() {
  return nullptr;
}

}  // namespace brassvane::platform
