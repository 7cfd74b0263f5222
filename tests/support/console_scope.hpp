#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "console/color.hpp"
#include "console/console.hpp"
#include "console/input.hpp"
#include "console/output.hpp"
#include "console/random.hpp"
#include "platform/host.hpp"

namespace brassvane::testing {

// Receives every piece of output a console hands on.
using OutputSink = std::function<void(std::string_view)>;

// A console of the test's own for as long as this lives: the input it is given (none unless
// a test gives some), the output captured, the draws a test scripts, a fixed colour depth
// and an empty store of recent boxes. The console before it is current again when it ends,
// however the test ends, failed assertions included. Benchmarks and fuzzers drive the game
// through it too.
class ConsoleScope {
 public:
  explicit ConsoleScope(ColorDepth depth = ColorDepth::None);

  // What the next reads consume; the input ends after it.
  void Input(std::string bytes);
  void Input(std::unique_ptr<ByteSource> source);
  // Every draw is answered by `draws` (empty: the real random source).
  void Draws(DrawSource draws);
  void Depth(ColorDepth depth);
  // Hands the output to `sink` instead of capturing it (empty: capture it again).
  void Output(OutputSink sink);

  // Everything written since the last call (the buffer is flushed first).
  std::string TakeOutput();

 private:
  // A host with no input, no terminal and no environment, whose output is captured.
  class TestHost final : public Host {
   public:
    explicit TestHost(std::string& captured) : captured_(captured) {}
    std::size_t ReadInput(char*, std::size_t) override { return 0; }
    WriteOutcome Write(std::string_view bytes) override {
      if (sink) {
        sink(bytes);
      } else {
        captured_ += bytes;
      }
      return {};
    }
    bool OutputIsTerminal() override { return false; }
    const char* Env(const char*) override { return nullptr; }

    OutputSink sink;

   private:
    std::string& captured_;
  };

  std::string captured_;
  TestHost host_;
  Console console_;
  UseConsole use_;
};

}  // namespace brassvane::testing
