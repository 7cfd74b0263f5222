#include <gtest/gtest.h>

#include <cstdint>

#include "state/counter.hpp"

namespace brassvane {
namespace {

constexpr std::int64_t kMax = Counter::kMax;
constexpr std::int64_t kMin = Counter::kMin;

__extension__ typedef __int128 Wide;  // exact for any sum, difference or product of two int64

// The exact result computed in 128 bits, then held to the int64 range: what every counter
// operation must give, on the limits and next to them.
std::int64_t Clamped(Wide exact) {
  if (exact > kMax) return kMax;
  if (exact < kMin) return kMin;
  return static_cast<std::int64_t>(exact);
}

struct Operands {
  std::int64_t a;
  std::int64_t b;
};

// Every pair from these values: the limits, their neighbours, the values whose products
// just fit or just overflow, and small numbers of both signs.
constexpr std::int64_t kValues[] = {kMin,       kMin + 1,   kMin / 2, -3037000500, -3037000499,
                                    -2,         -1,         0,        1,           2,
                                    3037000499, 3037000500, kMax / 2, kMax - 1,    kMax};

TEST(Counter, SaturatingArithmeticMatchesTheClampedExactResult) {
  for (std::int64_t a : kValues) {
    for (std::int64_t b : kValues) {
      const Wide wideA = a;
      const Wide wideB = b;
      EXPECT_EQ((Counter(a) + Counter(b)).value(), Clamped(wideA + wideB)) << a << " + " << b;
      EXPECT_EQ((Counter(a) - Counter(b)).value(), Clamped(wideA - wideB)) << a << " - " << b;
      EXPECT_EQ((Counter(a) * Counter(b)).value(), Clamped(wideA * wideB)) << a << " * " << b;

      Counter sum = a;
      sum += b;
      EXPECT_EQ(sum.value(), Clamped(wideA + wideB)) << a << " += " << b;
      Counter difference = a;
      difference -= b;
      EXPECT_EQ(difference.value(), Clamped(wideA - wideB)) << a << " -= " << b;
    }
  }
}

// The cases a player can actually reach, spelled out: a fortune doubled, debt deepened,
// a stack of drugs multiplied by a price.
TEST(Counter, NamedLimitCases) {
  struct Case {
    const char* name;
    Counter result;
    std::int64_t expected;
  } cases[] = {
      {"max plus one stays max", Counter(kMax) + 1, kMax},
      {"min minus one stays min", Counter(kMin) - 1, kMin},
      {"max minus min is max", Counter(kMax) - Counter(kMin), kMax},
      {"min minus max is min", Counter(kMin) - Counter(kMax), kMin},
      {"min plus max is minus one", Counter(kMin) + Counter(kMax), -1},
      {"zero minus min is max", Counter(0) - Counter(kMin), kMax},
      {"min times minus one is max", Counter(kMin) * -1, kMax},
      {"max times minus one is minus max", Counter(kMax) * -1, -kMax},
      {"max doubled plus 300 is max", Counter(kMax) * 2 + 300, kMax},
      {"min doubled is min", Counter(kMin) * 2, kMin},
      {"min times zero is zero", Counter(kMin) * 0, 0},
      {"max times min is min", Counter(kMax) * Counter(kMin), kMin},
      {"min times min is max", Counter(kMin) * Counter(kMin), kMax},
      // A booking of several terms saturates once, on its exact result.
      {"min minus 100 plus 500 is min plus 400", Saturated(WideCount{kMin} - 100 + 500),
       kMin + 400},
      {"max plus 500 minus 600 is max minus 100", Saturated(WideCount{kMax} + 500 - 600),
       kMax - 100},
      {"one past max is max", Saturated(WideCount{kMax} + 1), kMax},
      {"one below min is min", Saturated(WideCount{kMin} - 1), kMin},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result.value(), c.expected) << c.name;
}

// A failed comparison of counters reports their numbers.
TEST(Counter, PrintsAsItsIntegerInTestReports) {
  EXPECT_EQ(::testing::PrintToString(Counter(kMin)), "-9223372036854775808");
  EXPECT_EQ(::testing::PrintToString(Counter(300)), "300");
}

TEST(Counter, UsableInConstantExpressions) {
  static_assert((Counter(kMax) + 1).value() == kMax);
  static_assert((Counter(kMin) * -1).value() == kMax);
  static_assert(Counter(3) < Counter(4));
}

}  // namespace
}  // namespace brassvane
