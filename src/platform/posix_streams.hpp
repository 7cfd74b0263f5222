#pragma once

#include <cstddef>

namespace brassvane::platform::detail {

// All of `size` bytes to standard output, retried after an interruption; a failed write
// drops the rest. Async-signal-safe: only write(2).
void WriteAllToOutput(const char* data, std::size_t size);

}  // namespace brassvane::platform::detail
