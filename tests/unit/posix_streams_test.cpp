#include "platform/posix_streams.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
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

namespace {

using brassvane::platform::detail::ReadFromInput;

// Descriptor `target` turned to `fd` (closed where it is -1), for the scope of a test.
class Redirected {
 public:
  Redirected(int target, int fd) : target_(target), saved_(::dup(target)) {
    std::fflush(stdout);
    if (fd >= 0) {
      ::dup2(fd, target);
      ::close(fd);
    } else {
      ::close(target);
    }
  }
  ~Redirected() {
    ::dup2(saved_, target_);
    ::close(saved_);
  }
  Redirected(const Redirected&) = delete;
  Redirected& operator=(const Redirected&) = delete;

 private:
  int target_;
  int saved_;
};

// One end of a pipe whose other end is closed: to read, a pipe that has ended; to write, one
// whose reader has gone.
int LoneEnd(bool toRead) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
  ::close(ends[toRead ? 1 : 0]);
  return ends[toRead ? 0 : 1];
}

}  // namespace

// The reason the output could not be written comes from the failed write itself: the game's
// end tells a reader that went away from a failure the player must hear of.
TEST(WriteAllToOutput, SaysWhyTheOutputCouldNotBeWritten) {
  // As the game does: a reader that goes away must not end the process by a signal.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  struct Case {
    const char* what;
    int (*open)();
    int error;
  };
  const Case cases[] = {
      {"a pipe whose reader has gone", [] { return LoneEnd(false); }, EPIPE},
      {"a full disk", [] { return ::open("/dev/full", O_WRONLY | O_CLOEXEC); }, ENOSPC},
      {"a closed descriptor", [] { return -1; }, EBADF},
  };
  for (const Case& c : cases) {
    for (const int waitMs : {-1, 0}) {
      int error = 0;
      {
        const Redirected out(1, c.open());
        errno = 0;
        error = WriteAllToOutput("abc", waitMs).error;
      }
      EXPECT_EQ(error, c.error) << c.what << ", waiting " << waitMs << " ms";
    }
  }
  std::signal(SIGPIPE, previous);
}

// A read that meets the end of the input, or an error, with errno left at EINTR by an
// earlier interrupted call: the loop must end there rather than read again for ever. Each
// row runs in a child of its own, whose alarm only bounds the hang this guards against.
TEST(ReadFromInput, AStaleInterruptionAtTheEndOfInputEndsIt) {
  struct Case {
    const char* what;
    int (*open)();
  };
  const Case cases[] = {
      {"an ended pipe", [] { return LoneEnd(true); }},
      {"a closed descriptor", [] { return -1; }},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          const Redirected in(0, c.open());
          ::alarm(10);
          char buffer[16];
          errno = EINTR;
          std::_Exit(ReadFromInput(buffer, sizeof buffer) == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << c.what << ": the read looped (ended by the alarm) or read something";
  }
}
