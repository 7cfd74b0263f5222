#pragma once

#include <cstdint>
#include <functional>

namespace brassvane {

// A uniform draw from lo to hi, both included, from a source seeded automatically at start.
std::int64_t Draw(std::int64_t lo, std::int64_t hi);

// What answers every draw in place of the real random source: a test's script.
using DrawSource = std::function<std::int64_t(std::int64_t lo, std::int64_t hi)>;

}  // namespace brassvane
