#include "platform/posix_streams.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

using brassvane::platform::detail::WriteAllToOutput;

// Standard output turned to a pipe that never blocks, for the scope of a test.
class OutputToPipe {
 public:
  OutputToPipe() {
    std::fflush(stdout);
    EXPECT_EQ(::pipe2(ends_, O_NONBLOCK | O_CLOEXEC), 0);
    saved_ = ::dup(1);
    ::dup2(ends_[1], 1);
  }
  ~OutputToPipe() {
    ::dup2(saved_, 1);
    ::close(saved_);
    ::close(ends_[0]);
    ::close(ends_[1]);
  }
  OutputToPipe(const OutputToPipe&) = delete;
  OutputToPipe& operator=(const OutputToPipe&) = delete;

  std::string Taken() const {
    std::string taken;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(ends_[0], buffer, sizeof buffer)) > 0) {
      taken.append(buffer, static_cast<std::size_t>(n));
    }
    return taken;
  }

  void Fill() const {
    const std::string block(4096, 'x');
    while (::write(ends_[1], block.data(), block.size()) > 0) {
    }
  }

 private:
  int ends_[2] = {-1, -1};
  int saved_ = -1;
};

}  // namespace

// A write that succeeds leaves errno as an earlier interrupted call set it: the loop must
// not take the bytes it wrote for bytes still to write.
TEST(WriteAllToOutput, AStaleInterruptionRepeatsNothing) {
  const OutputToPipe out;
  errno = EINTR;
  EXPECT_TRUE(WriteAllToOutput("abc", 0));
  EXPECT_EQ(out.Taken(), "abc");
}

// The handlers' bounded wait: an output that takes nothing within it counts as gone.
TEST(WriteAllToOutput, AnOutputThatTakesNothingWithinTheWaitIsGone) {
  const OutputToPipe out;
  out.Fill();
  EXPECT_FALSE(WriteAllToOutput("abc", 0));
}
