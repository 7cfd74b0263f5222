#include "console/output.hpp"

#include <cstdlib>

#include "console/recent_boxes.hpp"
#include "platform/terminal.hpp"

namespace brassvane {

namespace {

constexpr std::size_t kFlushThreshold = 1 << 16;

struct OutputState {
  // The buffer has its full size from the start: it holds less than the threshold plus one
  // piece below it, so it never grows, however long the game.
  OutputState() { pending.reserve(2 * kFlushThreshold); }

  std::string pending;
  OutputSink sink;
  std::optional<ColorDepth> depth;
  // Whether the last byte handed on was not a line feed: part of the last line is out.
  bool lineStarted = false;
};

OutputState& Out() {
  static OutputState state;
  return state;
}

void Emit(OutputState& out, std::string_view text) {
  if (text.empty()) return;
  out.lineStarted = text.back() != '\n';
  if (out.sink) {
    out.sink(text);
  } else {
    platform::WriteStandardOutput(text);
  }
}

}  // namespace

void Write(std::string_view text) {
  OutputState& out = Out();
  if (text.size() >= kFlushThreshold) {
    // A piece this large goes out as it is, after what came before it, rather than being
    // copied into the buffer first.
    FlushOutput();
    Emit(out, text);
    return;
  }
  out.pending += text;
  if (out.pending.size() >= kFlushThreshold) FlushOutput();
}

std::string TakeUnfinishedLine() {
  OutputState& out = Out();
  const std::size_t feed = out.pending.rfind('\n');
  if (out.lineStarted && feed == std::string::npos) {
    FlushOutput();
    return {};
  }
  const std::size_t start = feed == std::string::npos ? 0 : feed + 1;
  std::string line = out.pending.substr(start);
  out.pending.resize(start);
  FlushOutput();
  return line;
}

std::string& detail::PendingOutput() {
  return Out().pending;
}

void detail::FlushIfFull() {
  if (Out().pending.size() >= kFlushThreshold) FlushOutput();
}

void FlushOutput() {
  OutputState& out = Out();
  if (out.pending.empty()) return;
  Emit(out, out.pending);
  out.pending.clear();
  if (out.pending.capacity() > 4 * kFlushThreshold) out.pending.shrink_to_fit();
}

ColorDepth CurrentColorDepth() {
  OutputState& out = Out();
  if (!out.depth) {
    const bool trueColorConsole = platform::SwitchOnConsoleEscapes();
    out.depth = DetectColorDepth(
        platform::StandardOutputIsTerminal(), [](const char* name) { return std::getenv(name); },
        trueColorConsole);
  }
  return *out.depth;
}

std::string Styled(const Style& style, std::string_view text) {
  return std::string(RenderRecent(style, text, CurrentColorDepth()));
}

void ClearScreen() {
  Write(kClearScreen);
}

void WriteStyled(const Style& style, std::string_view text) {
  Write(RenderRecent(style, text, CurrentColorDepth()));
}

void ShowStyled(const Style& style, std::string_view text) {
  WriteStyled(style, text);
  Write("\n");
}

void PrepareConsole() {
  platform::PrepareStandardStreams();
}

void SetOutputSink(OutputSink sink) {
  FlushOutput();
  Out().sink = std::move(sink);
}

void ForceColorDepth(std::optional<ColorDepth> depth) {
  Out().depth = depth;
}

}  // namespace brassvane
