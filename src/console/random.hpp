#pragma once

#include <cstdint>
#include <functional>

namespace brassvane {

// A uniform draw from lo to hi, both included, from a source seeded automatically at start.
std::int64_t Draw(std::int64_t lo, std::int64_t hi);

// Test seam: every draw is answered by `source` (nullptr: the real random source).
using DrawSource = std::function<std::int64_t(std::int64_t lo, std::int64_t hi)>;
void SetDrawSource(DrawSource source);

}  // namespace brassvane
