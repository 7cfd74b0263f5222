#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <string_view>

#include "base/terminal_bytes.hpp"
#include "base/terminal_size.hpp"
#include "platform/host.hpp"
#include "platform/posix_streams.hpp"

namespace brassvane::platform {

namespace {

// The process's standard streams as a POSIX system's file descriptors: a terminal, with its
// keys for the line editor, or pipes and files.
class PosixTerminal final : public Host {
 public:
  void Prepare() override;
  std::size_t ReadInput(char* buffer, std::size_t size) override {
    return detail::ReadFromInput(buffer, size);
  }
  WriteOutcome Write(std::string_view bytes) override { return detail::WriteAllToOutput(bytes); }
  bool OutputIsTerminal() override { return ::isatty(1) != 0; }
  const char* Env(const char* name) override { return std::getenv(name); }
  bool KeysFromTerminal() override;
  bool StartKeyInput() override;
  void StopKeyInput() override;
  KeyRead ReadKeys(char* buffer, std::size_t size) override;
  int TerminalColumns() override;
  int TerminalRows() override;
  void PrepareWayOut(std::string_view bytes) override;

 private:
  // From the first line the editor takes to the game's end, the terminal is in its mode for
  // keys.
  bool keyMode_ = false;
};

// The terminal's settings as the game found them, put back on every way out. Only what a
// signal handler may touch lives here.
termios foundSettings;
volatile std::sig_atomic_t haveFoundSettings = 0;
volatile std::sig_atomic_t outputIsTty = 0;

// The bytes that take the cursor below the line being edited, as the editor prepared them
// after its last drawing: a handler writes them first. A length of 0 while they change, and
// between lines, when no line is edited and bracketed paste is off.
char wayOut[64];
volatile std::sig_atomic_t wayOutSize = 0;

// Set by the handlers, taken by the wait for keys; each also writes a byte into the notice
// pipe, so that a signal that comes just before the wait still ends it.
volatile std::sig_atomic_t windowResized = 0;
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t noticeWriter = -1;
int noticeReader = -1;

void Notify(volatile std::sig_atomic_t& flag) {
  const int saved = errno;
  flag = 1;
  if (noticeWriter >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(noticeWriter, &byte, 1);
  }
  errno = saved;
}

void NoteResize(int) {
  Notify(windowResized);
}

// Takes the notices of a resize or a continue that came since the last look; whether any did.
bool TakeNotices(KeyRead& got) {
  if (windowResized != 0) {
    windowResized = 0;
    got.resized = true;
  }
  if (continued != 0) {
    continued = 0;
    got.continued = true;
  }
  return got.resized || got.continued;
}

// Empties the notice pipe: the flags, not its bytes, say what came.
void DrainNotices() {
  char notices[64];
  while (::read(noticeReader, notices, sizeof notices) > 0) {
  }
}

// How long a handler waits for the output to take its bytes. A terminal whose output is
// stopped (Ctrl-S) would hold a plain write until it is started again, and the signal that
// asks the game to end with it: such a terminal goes without them.
constexpr int kHandlerWaitMs = 100;

// Leaves the line being edited, if any, as the editor leaves a finished one: the cursor
// below the whole line, then bracketed paste off. Between lines there is nothing to leave.
void LeaveEditedLine() {
  const auto size = static_cast<std::size_t>(wayOutSize);
  if (size == 0) return;
  detail::WriteAllToOutput(std::string_view(wayOut, size), kHandlerWaitMs);
  detail::WriteAllToOutput(kPasteModeOff, kHandlerWaitMs);
}

// Async-signal-safe: only poll, write and tcsetattr.
void PutTerminalBack() {
  if (outputIsTty != 0) {
    // An interruption may fall in the middle of a coloured run.
    detail::WriteAllToOutput(kSgrReset, kHandlerWaitMs);
  }
  LeaveEditedLine();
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

// Installs `handler` for `signal` unless the game was started with the signal ignored (as a
// job in the background of a shell without job control is).
void InstallHandler(int signal, void (*handler)(int), int flags) {
  struct sigaction installed {};
  if (::sigaction(signal, nullptr, &installed) != 0 || installed.sa_handler == SIG_IGN) return;
  struct sigaction wanted {};
  wanted.sa_handler = handler;
  wanted.sa_flags = flags;
  sigemptyset(&wanted.sa_mask);
  ::sigaction(signal, &wanted, nullptr);
}

// Stopped (Ctrl-Z) with the settings of the shell, continued with the editor's again.
void StopBySignal(int signal) {
  const int saved = errno;
  termios editing;
  const bool haveEditing = haveFoundSettings != 0 && ::tcgetattr(0, &editing) == 0;
  if (haveFoundSettings != 0) ::tcsetattr(0, TCSANOW, &foundSettings);
  LeaveEditedLine();  // the editor switches paste on again as it redraws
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
  errno = saved;
  Notify(continued);
}

}  // namespace

void PosixTerminal::Prepare() {
  // A reader that goes away must not end the game by a signal: the failed write ends its
  // input instead, and the game with it.
  std::signal(SIGPIPE, SIG_IGN);
  outputIsTty = OutputIsTerminal() ? 1 : 0;
  if (::isatty(0) != 0 && ::tcgetattr(0, &foundSettings) == 0) haveFoundSettings = 1;
  if (haveFoundSettings == 0 && outputIsTty == 0) return;
  // SIGABRT too: whatever aborts the game leaves the terminal as it was found.
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT})
    InstallHandler(signal, EndBySignal, static_cast<int>(SA_RESETHAND));
  InstallHandler(SIGTSTP, StopBySignal, 0);
  // The normal end: the editor has put its settings back by then, this makes sure of it.
  std::atexit([] {
    if (haveFoundSettings != 0) ::tcsetattr(0, TCSADRAIN, &foundSettings);
  });
}

bool PosixTerminal::KeysFromTerminal() {
  return haveFoundSettings != 0 && outputIsTty != 0;
}

bool PosixTerminal::StartKeyInput() {
  // Once taken, the mode holds to the game's end: keys typed while the game writes wait,
  // unechoed, for the next line.
  if (keyMode_) return true;
  if (noticeReader < 0) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
      noticeReader = ends[0];
      noticeWriter = ends[1];
    }
    InstallHandler(SIGWINCH, NoteResize, 0);
  }
  termios keys = foundSettings;
  // Each key as it comes, unechoed, every byte as typed: CR stays CR, Ctrl-V and Ctrl-O
  // reach the line, and the signal keys stay signals. Ctrl-S and Ctrl-Q go on stopping and
  // starting the output where the terminal did so, as at a shell's prompt. The output's
  // processing (a line feed that returns the carriage too) stays the terminal's own.
  keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL | IEXTEN));
  keys.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR | ISTRIP));
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  keyMode_ = true;
  // tcsetattr succeeds when it has made any one of the changes: only the settings read
  // back tell whether keys now come one at a time, unechoed.
  termios taken;
  if (::tcsetattr(0, TCSANOW, &keys) == 0 && ::tcgetattr(0, &taken) == 0 &&
      (taken.c_lflag & (ICANON | ECHO)) == 0 && (taken.c_iflag & ICRNL) == 0) {
    return true;
  }
  StopKeyInput();
  return false;
}

void PosixTerminal::StopKeyInput() {
  ::tcsetattr(0, TCSANOW, &foundSettings);
  keyMode_ = false;
}

KeyRead PosixTerminal::ReadKeys(char* buffer, std::size_t size) {
  KeyRead got;
  while (true) {
    if (TakeNotices(got)) return got;
    pollfd waits[2] = {{0, POLLIN, 0}, {noticeReader, POLLIN, 0}};
    if (::poll(waits, noticeReader >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      return got;
    }
    if (noticeReader >= 0 && (waits[1].revents & POLLIN) != 0) {
      DrainNotices();
      continue;
    }
    if (waits[0].revents == 0) continue;
    const ssize_t n = ::read(0, buffer, size);
    // A terminal left non-blocking by whoever shares it has nothing yet when another
    // reader took the keys first: the wait goes on.
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n > 0) got.size = static_cast<std::size_t>(n);
    return got;
  }
}

int PosixTerminal::TerminalColumns() {
  winsize size{};
  for (int fd : {1, 0}) {
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  }
  return kDefaultColumns;
}

int PosixTerminal::TerminalRows() {
  winsize size{};
  for (int fd : {1, 0}) {
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) return size.ws_row;
  }
  return kDefaultRows;
}

void PosixTerminal::PrepareWayOut(std::string_view bytes) {
  wayOutSize = 0;
  if (bytes.size() > sizeof wayOut) return;  // never: a few moves of the cursor
  // A handler that comes meanwhile sees no bytes, or all of them.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  bytes.copy(wayOut, bytes.size());
  std::atomic_signal_fence(std::memory_order_seq_cst);
  wayOutSize = static_cast<std::sig_atomic_t>(bytes.size());
}

Host& StandardHost() {
  static PosixTerminal terminal;
  return terminal;
}

}  // namespace brassvane::platform
