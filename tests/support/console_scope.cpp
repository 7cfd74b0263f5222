/*
 * Puts a test on its own console, with a host that collects written bytes in captured_ or passes
 * them to a sink. Input arrives through a byte source, either the caller's or a string handed out
 * in pieces. Buffered output is flushed before the sink changes or the captured text is taken.
 */
#include "support/console_scope.hpp"

#include <algorithm>
#include <utility>

namespace brassvane::testing {

namespace {

class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    // Once all bytes are read this is 0, and the returned 0 marks the end of input.
    const std::size_t n = std::min(size, bytes_.size() - offset_);
    bytes_.copy(buffer, n, offset_);
    offset_ += n;
    return n;
  }

 private:
  std::string bytes_;
  std::size_t offset_ = 0;
};

}  // namespace

// Members are built in declaration order: host_ keeps a reference to captured_, and console_ must
// exist before use_ takes it.
ConsoleScope::ConsoleScope(ColorDepth depth) : host_(captured_), console_(host_), use_(console_) {
  console_.output.depth = depth;
}

void ConsoleScope::Input(std::string bytes) {
  console_.input.SetSource(std::make_unique<StringSource>(std::move(bytes)));
}

void ConsoleScope::Input(std::unique_ptr<ByteSource> source) {
  console_.input.SetSource(std::move(source));
}

void ConsoleScope::Draws(DrawSource draws) {
  console_.draws = std::move(draws);
}

void ConsoleScope::Depth(ColorDepth depth) {
  console_.output.depth = depth;
}

void ConsoleScope::Output(OutputSink sink) {
  FlushOutput();
  host_.sink = std::move(sink);
}

std::string ConsoleScope::TakeOutput() {
  FlushOutput();
  return std::exchange(captured_, {});
}

}  // namespace brassvane::testing
