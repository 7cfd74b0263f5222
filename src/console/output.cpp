#include "console/output.hpp"

#include <cstdlib>

#include "console/recent_boxes.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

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
};

OutputState& Out() {
  static OutputState state;
  return state;
}

// Writes to standard output; a failed write (a closed pipe, a full device) is dropped,
// since there is nobody left to tell.
void WriteStandardOutput(std::string_view text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
#ifdef _WIN32
    const int chunk = left > (1u << 30) ? (1 << 30) : static_cast<int>(left);
    const int n = _write(1, data, static_cast<unsigned>(chunk));
    if (n <= 0) return;
#else
    const ssize_t n = ::write(1, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
#endif
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

bool StandardOutputIsTerminal() {
#ifdef _WIN32
  return _isatty(1) != 0;
#else
  return ::isatty(1) != 0;
#endif
}

#ifdef _WIN32
// The Windows console interprets escape sequences only when asked to. True when it agreed:
// standard output is a console that understands them (Windows 10 1703 and later).
bool EnableVirtualTerminal() {
  HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) &&
         SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}
#endif

}  // namespace

void Write(std::string_view text) {
  OutputState& out = Out();
  if (text.size() >= kFlushThreshold) {
    // A piece this large goes out as it is, after what came before it, rather than being
    // copied into the buffer first.
    FlushOutput();
    if (out.sink) {
      out.sink(text);
    } else {
      WriteStandardOutput(text);
    }
    return;
  }
  out.pending += text;
  if (out.pending.size() >= kFlushThreshold) FlushOutput();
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
  if (out.sink) {
    out.sink(out.pending);
  } else {
    WriteStandardOutput(out.pending);
  }
  out.pending.clear();
  if (out.pending.capacity() > 4 * kFlushThreshold) out.pending.shrink_to_fit();
}

ColorDepth CurrentColorDepth() {
  OutputState& out = Out();
  if (!out.depth) {
#ifdef _WIN32
    const bool trueColorConsole = EnableVirtualTerminal();
#else
    const bool trueColorConsole = false;
#endif
    out.depth = DetectColorDepth(
        StandardOutputIsTerminal(), [](const char* name) { return std::getenv(name); },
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
#ifdef _WIN32
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);
#else
  // A reader that goes away must not end the game by a signal; failed writes are ignored.
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

void SetOutputSink(OutputSink sink) {
  FlushOutput();
  Out().sink = std::move(sink);
}

void ForceColorDepth(std::optional<ColorDepth> depth) {
  Out().depth = depth;
}

}  // namespace brassvane
