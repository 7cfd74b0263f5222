#include "platform/posix_streams.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

// The standard streams as a POSIX system's file descriptors.
namespace brassvane::platform {

namespace {

// 0 once standard output is ready within `waitMs` (-1: however long it takes): it can take
// bytes, or the next write will say why not. Else why the wait failed (ETIMEDOUT when its
// time ran out).
int AwaitOutput(int waitMs) {
  while (true) {
    pollfd output{1, POLLOUT, 0};
    const int ready = ::poll(&output, 1, waitMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return errno;
    return ready == 0 ? ETIMEDOUT : 0;
  }
}

}  // namespace

WriteOutcome detail::WriteAllToOutput(std::string_view text, int waitMs) {
  const char* data = text.data();
  std::size_t size = text.size();
  while (size > 0) {
    if (waitMs >= 0) {
      if (const int error = AwaitOutput(waitMs); error != 0) return {error};
    }
    const ssize_t n = ::write(1, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // An output left non-blocking by whoever shares it is waited on, not taken as gone.
      if (const int error = AwaitOutput(waitMs); error != 0) return {error};
      continue;
    }
    // The reason is taken here, before any other call can change errno.
    if (n < 0) return {errno};
    if (n == 0) return {EIO};
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return {};
}

std::size_t detail::ReadFromInput(char* buffer, std::size_t size) {
  while (true) {
    const ssize_t n = ::read(0, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno == EINTR) continue;
    // An input left non-blocking by whoever shares it has nothing yet, which is no end: the
    // read waits for what comes, as on a blocking one. Any other error counts as the end.
    if (errno != EAGAIN && errno != EWOULDBLOCK) return 0;
    pollfd input{0, POLLIN, 0};
    while (::poll(&input, 1, -1) < 0) {
      if (errno != EINTR) return 0;
    }
  }
}

}  // namespace brassvane::platform
