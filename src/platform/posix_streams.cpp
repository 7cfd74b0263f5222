#include "platform/posix_streams.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

// The standard streams as a POSIX system's file descriptors.
namespace brassvane::platform {

namespace {

// Whether standard output can take bytes within `waitMs` (-1: however long it takes).
bool OutputWritable(int waitMs) {
  while (true) {
    pollfd output{1, POLLOUT, 0};
    const int ready = ::poll(&output, 1, waitMs);
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0 && (output.revents & POLLOUT) != 0;
  }
}

}  // namespace

bool detail::WriteAllToOutput(std::string_view text, int waitMs) {
  const char* data = text.data();
  std::size_t size = text.size();
  while (size > 0) {
    if (waitMs >= 0 && !OutputWritable(waitMs)) return false;
    const ssize_t n = ::write(1, data, size);
    if (n < 0 && errno == EINTR) continue;
    // An output left non-blocking by whoever shares it is waited on, not taken as gone.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && OutputWritable(waitMs)) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::size_t detail::ReadFromInput(char* buffer, std::size_t size) {
  while (true) {
    const ssize_t n = ::read(0, buffer, size);
    if (n < 0 && errno == EINTR) continue;
    // A read error is treated as the end of the input.
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }
}

}  // namespace brassvane::platform
