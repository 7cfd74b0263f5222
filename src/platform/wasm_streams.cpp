#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/terminal.hpp"

// The browser build. The page's adapter hands the console an input and an output of its own;
// what stands here is what the C runtime offers in WebAssembly, with no terminal settings to
// put back and no line editor: the page edits lines itself.
namespace brassvane::platform {

void PrepareStandardStreams() {
  std::signal(SIGPIPE, SIG_IGN);
}

std::size_t ReadStandardInput(char* buffer, std::size_t size) {
  while (true) {
    const ssize_t n = ::read(0, buffer, size);
    if (n < 0 && errno == EINTR) continue;
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }
}

void WriteStandardOutput(std::string_view text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(1, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

bool StandardOutputIsTerminal() {
  return ::isatty(1) != 0;
}

bool SwitchOnConsoleEscapes() {
  return false;
}

LineEditor* StandardLineEditor() {
  return nullptr;
}

}  // namespace brassvane::platform
