#include "console/console.hpp"

#include <cstdlib>

#include "console/standard_input.hpp"
#include "platform/terminal.hpp"

namespace brassvane {

namespace {

class StandardStreams final : public Host {
 public:
  std::unique_ptr<ByteSource> OpenInput() override { return MakeStandardInput(); }
  bool Write(std::string_view bytes) override { return platform::WriteStandardOutput(bytes); }
  bool OutputIsTerminal() override { return platform::StandardOutputIsTerminal(); }
  const char* Env(const char* name) override { return std::getenv(name); }
  bool SwitchOnConsoleEscapes() override { return platform::SwitchOnConsoleEscapes(); }
};

}  // namespace

Console* Console::current_ = nullptr;

Host& StandardHost() {
  static StandardStreams host;
  return host;
}

Console& Console::Standard() {
  static Console console(StandardHost());
  return console;
}

}  // namespace brassvane
