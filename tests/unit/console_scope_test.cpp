#include "support/console_scope.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "console/output.hpp"
#include "console/random.hpp"
#include "console/recent_boxes.hpp"
#include "console/style.hpp"

namespace brassvane::testing {
namespace {

// A test that installs a console of its own, gives it a depth, draws and output and a box in
// its store, and then fails half way.
void FailsInsideItsOwnConsole() {
  ConsoleScope inner(ColorDepth::TrueColor);
  inner.Draws([](std::int64_t lo, std::int64_t) { return lo; });
  ShowStyled(storyStyle, "inner");
  ASSERT_EQ(Draw(7, 9), 8) << "fails on purpose";
  Write("never reached");
}

TEST(ConsoleScopeTest, TheConsoleBeforeComesBackWhenAFailedAssertionEndsTheScope) {
  ConsoleScope outer;
  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    FailsInsideItsOwnConsole();
  }
  ASSERT_EQ(failures.size(), 1);

  // Nothing of the inner console is left: its output, depth, draws and store went with it.
  EXPECT_EQ(CurrentColorDepth(), ColorDepth::None);
  EXPECT_EQ(TheRecentBoxes().StoredResults(), 0u);
  Write("outer");
  EXPECT_EQ(outer.TakeOutput(), "outer");
  outer.Draws([](std::int64_t, std::int64_t hi) { return hi; });
  EXPECT_EQ(Draw(7, 9), 9);
}

}  // namespace
}  // namespace brassvane::testing
