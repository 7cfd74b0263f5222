#pragma once

#include <cstddef>
#include <string_view>

#include "platform/host.hpp"

namespace brassvane::platform::detail {

// All of `text` to standard output, retried after an interruption; a failed write drops the
// rest and returns its reason, taken from errno as the write failed. With `waitMs` of 0 or
// more, waits at most that long for the output to take each piece, so that a stopped
// terminal (Ctrl-S) cannot hold the caller; with -1, as long as it takes.
// Async-signal-safe: only poll(2) and write(2).
WriteOutcome WriteAllToOutput(std::string_view text, int waitMs = -1);

// Up to `size` bytes of standard input, retried after an interruption, and waited for where
// the input is non-blocking and has none yet; 0 at its end or on a read error.
std::size_t ReadFromInput(char* buffer, std::size_t size);

}  // namespace brassvane::platform::detail
