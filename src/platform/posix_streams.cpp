#include "platform/posix_streams.hpp"

#include <unistd.h>

#include <cerrno>

#include "platform/terminal.hpp"

// The standard streams as a POSIX system's file descriptors.
namespace brassvane::platform {

void detail::WriteAllToOutput(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(1, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

std::size_t ReadStandardInput(char* buffer, std::size_t size) {
  while (true) {
    const ssize_t n = ::read(0, buffer, size);
    if (n < 0 && errno == EINTR) continue;
    // A read error is treated as the end of the input.
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }
}

void WriteStandardOutput(std::string_view text) {
  detail::WriteAllToOutput(text.data(), text.size());
}

bool StandardOutputIsTerminal() {
  return ::isatty(1) != 0;
}

}  // namespace brassvane::platform
