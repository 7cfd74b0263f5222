#include "support/console_scope.hpp"

#include <utility>

namespace brassvane::testing {

namespace {

class NoInput final : public ByteSource {
 public:
  std::size_t Read(char*, std::size_t) override { return 0; }
};

}  // namespace

std::unique_ptr<ByteSource> ConsoleScope::TestHost::OpenInput() {
  return std::make_unique<NoInput>();
}

ConsoleScope::ConsoleScope(ColorDepth depth) : host_(captured_), console_(host_), use_(console_) {
  console_.output.depth = depth;
}

void ConsoleScope::Input(std::string bytes) {
  ScriptInput(std::move(bytes));
}

void ConsoleScope::Input(std::unique_ptr<ByteSource> source) {
  SetInputSource(std::move(source));
}

void ConsoleScope::Draws(DrawSource draws) {
  console_.draws = std::move(draws);
}

void ConsoleScope::Depth(ColorDepth depth) {
  console_.output.depth = depth;
}

void ConsoleScope::Output(OutputSink sink) {
  SetOutputSink(std::move(sink));
}

std::string ConsoleScope::TakeOutput() {
  FlushOutput();
  return std::exchange(captured_, {});
}

}  // namespace brassvane::testing
