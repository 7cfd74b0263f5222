/*
 * Answers a draw from the current console's script if it has one, otherwise from a shared engine
 * seeded at its first use.
 */
#include "console/random.hpp"

#include <random>

#include "console/console.hpp"

namespace brassvane {

namespace {

std::mt19937_64& SeededEngine() {
  static std::mt19937_64 engine = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  return engine;
}

}  // namespace

std::int64_t Draw(std::int64_t lo, std::int64_t hi) {
  const DrawSource& scripted = Console::Current().draws;
  if (scripted) return scripted(lo, hi);
  // Requires lo <= hi; equal bounds always give that one value.
  return std::uniform_int_distribution<std::int64_t>(lo, hi)(SeededEngine());
}

}  // namespace brassvane
