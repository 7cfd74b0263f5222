#pragma once

#include <compare>
#include <cstdint>
#include <limits>
#include <ostream>

namespace brassvane {

// A game counter: a signed 64-bit integer whose arithmetic saturates at the type's limits.
// A determined player can push money or experience arbitrarily far; a fortune that wrapped
// round to a debt would be corrupted data, and signed overflow is undefined besides.
// Within range the arithmetic is exactly that of int64_t.
class Counter {
 public:
  static constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  static constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

  constexpr Counter() = default;
  constexpr Counter(std::int64_t value) : value_(value) {}  // NOLINT: counters mix with literals

  constexpr std::int64_t value() const { return value_; }

  friend constexpr Counter operator+(Counter a, Counter b) {
    std::int64_t r = 0;
    if (__builtin_add_overflow(a.value_, b.value_, &r)) return b.value_ > 0 ? kMax : kMin;
    return r;
  }
  friend constexpr Counter operator-(Counter a, Counter b) {
    std::int64_t r = 0;
    if (__builtin_sub_overflow(a.value_, b.value_, &r)) return b.value_ < 0 ? kMax : kMin;
    return r;
  }
  friend constexpr Counter operator*(Counter a, Counter b) {
    std::int64_t r = 0;
    if (__builtin_mul_overflow(a.value_, b.value_, &r)) {
      return (a.value_ < 0) == (b.value_ < 0) ? kMax : kMin;
    }
    return r;
  }
  constexpr Counter& operator+=(Counter b) { return *this = *this + b; }
  constexpr Counter& operator-=(Counter b) { return *this = *this - b; }

  friend constexpr bool operator==(Counter a, Counter b) = default;
  friend constexpr auto operator<=>(Counter a, Counter b) = default;

  // How a counter prints in a line: as its integer.
  friend constexpr std::int64_t FormatAs(Counter c) { return c.value_; }
  // How a counter shows in a failed test's report: as its integer, not its bytes.
  friend void PrintTo(Counter c, std::ostream* os) { *os << c.value_; }

 private:
  std::int64_t value_ = 0;
};

// A booking of several terms is worked out exactly in a wider count and saturated once, on
// the result: its partial sums may leave the counters' range when the result does not, and
// saturating each step would then book a wrong amount.
__extension__ using WideCount = __int128;

constexpr WideCount Wide(Counter c) {
  return c.value();
}

constexpr Counter Saturated(WideCount exact) {
  if (exact > Counter::kMax) return Counter::kMax;
  if (exact < Counter::kMin) return Counter::kMin;
  return static_cast<std::int64_t>(exact);
}

}  // namespace brassvane
