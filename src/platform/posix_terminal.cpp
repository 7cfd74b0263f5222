#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/posix_line_editor.hpp"
#include "platform/posix_streams.hpp"
#include "platform/terminal.hpp"

namespace brassvane::platform {

namespace {

// The terminal's settings as the game found them, put back on every way out. Only what a
// signal handler may touch lives here.
termios foundSettings;
volatile std::sig_atomic_t haveFoundSettings = 0;
volatile std::sig_atomic_t outputIsTerminal = 0;

// Async-signal-safe: only poll, write and tcsetattr.
void PutTerminalBack() {
  if (outputIsTerminal != 0) {
    // An interruption may fall in the middle of a coloured run. A terminal whose output is
    // stopped (Ctrl-S) would hold a plain write until it is started again, and the signal
    // that asks the game to end with it: such a terminal goes without the reset.
    static constexpr std::string_view kReset = "\033[0m";
    static constexpr int kResetWaitMs = 100;
    detail::WriteAllToOutput(kReset, kResetWaitMs);
  }
  if (haveFoundSettings != 0) ::tcsetattr(0, TCSANOW, &foundSettings);
}

void EndBySignal(int signal) {
  const int saved = errno;
  PutTerminalBack();
  // The handler was installed to run once: the signal raised again, on its return, ends the
  // process as it would have without the game's handler, with the same status.
  std::raise(signal);
  errno = saved;
}

// Stopped (Ctrl-Z) with the settings of the shell, continued with the editor's again.
void StopBySignal(int signal) {
  const int saved = errno;
  termios editing;
  const bool haveEditing = haveFoundSettings != 0 && ::tcgetattr(0, &editing) == 0;
  if (haveFoundSettings != 0) ::tcsetattr(0, TCSANOW, &foundSettings);
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  ::sigaction(signal, &stop, &ours);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  std::raise(signal);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);  // the stop happens here...
  ::sigprocmask(SIG_BLOCK, &unblock, nullptr);    // ...and the game goes on from here
  ::sigaction(signal, &ours, nullptr);
  if (haveEditing) ::tcsetattr(0, TCSANOW, &editing);
  detail::continued = 1;
  errno = saved;
}

}  // namespace

namespace detail {

volatile std::sig_atomic_t windowResized = 0;
volatile std::sig_atomic_t continued = 0;

void Handle(int signal, void (*handler)(int), int flags) {
  struct sigaction current {};
  if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction wanted {};
  wanted.sa_handler = handler;
  wanted.sa_flags = flags;
  sigemptyset(&wanted.sa_mask);
  ::sigaction(signal, &wanted, nullptr);
}

}  // namespace detail

void PrepareStandardStreams() {
  // A reader that goes away must not end the game by a signal: the failed write ends its
  // input instead, and the game with it.
  std::signal(SIGPIPE, SIG_IGN);
  outputIsTerminal = StandardOutputIsTerminal() ? 1 : 0;
  if (::isatty(0) != 0 && ::tcgetattr(0, &foundSettings) == 0) haveFoundSettings = 1;
  if (haveFoundSettings == 0 && outputIsTerminal == 0) return;
  // SIGABRT too: whatever aborts the game leaves the terminal as it was found.
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT})
    detail::Handle(signal, EndBySignal, static_cast<int>(SA_RESETHAND));
  // Without SA_RESTART: the editor's wait for a key ends, and it draws its line again.
  detail::Handle(SIGTSTP, StopBySignal, 0);
  // The normal end: the editor has put its settings back by then, this makes sure of it.
  std::atexit([] {
    if (haveFoundSettings != 0) ::tcsetattr(0, TCSADRAIN, &foundSettings);
  });
}

// A terminal interprets escape sequences as it is.
bool SwitchOnConsoleEscapes() {
  return false;
}

bool AnotherGame() {
  return false;
}

LineEditor* StandardLineEditor() {
  static const std::unique_ptr<LineEditor> editor = detail::OpenLineEditor();
  return editor.get();
}

}  // namespace brassvane::platform
