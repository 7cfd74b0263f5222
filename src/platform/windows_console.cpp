#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "base/terminal_bytes.hpp"
#include "base/utf8.hpp"
#include "platform/host.hpp"

namespace brassvane::platform {

namespace {

// The console as the game found it, put back on every way out. The control handler runs on
// a thread of its own, so what it reads is set once at start and never changed after.
struct FoundConsole {
  HANDLE input = nullptr;   // standard input, when it is a console
  HANDLE output = nullptr;  // standard output, when it is a console
  DWORD inputMode = 0;
  DWORD outputMode = 0;
  UINT inputCodePage = 0;
  UINT outputCodePage = 0;
};
FoundConsole found;
// Whether standard output was a pipe when the game started.
bool outputIsPipe = false;

volatile LONG putBack = 0;
volatile LONG escapesOn = 0;
// Set, and the event signalled, when a control event has come to end the game: the game
// writes nothing more, since the console it wrote for is being put back.
volatile LONG interrupted = 0;
HANDLE interruption = nullptr;

bool FlagIsUp(volatile LONG& flag) {
  return InterlockedCompareExchange(&flag, 0, 0) != 0;
}

void PutConsoleBack() {
  if (InterlockedExchange(&putBack, 1) != 0) return;
  if (found.output != nullptr) {
    if (FlagIsUp(interrupted) && FlagIsUp(escapesOn)) {
      // An interruption may fall in the middle of a coloured run.
      DWORD written = 0;
      WriteFile(found.output, kSgrReset.data(), static_cast<DWORD>(kSgrReset.size()), &written,
                nullptr);
    }
    SetConsoleMode(found.output, found.outputMode);
  }
  if (found.input != nullptr) SetConsoleMode(found.input, found.inputMode);
  if (found.inputCodePage != 0) SetConsoleCP(found.inputCodePage);
  if (found.outputCodePage != 0) SetConsoleOutputCP(found.outputCodePage);
}

// Ctrl-C, Ctrl-Break and the console's close end the game as they would have without its
// handler, and with the status the system's own handler gives, once the console is put back.
// The process ends here rather than in the next handler, which under some hosts exits with 0
// and so looks like a game that ended well.
BOOL WINAPI EndByControlEvent(DWORD) {
  InterlockedExchange(&interrupted, 1);
  if (interruption != nullptr) SetEvent(interruption);
  PutConsoleBack();
  ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
  return TRUE;
}

HANDLE ConsoleHandle(DWORD which, DWORD& mode) {
  HANDLE stream = GetStdHandle(which);
  if (stream == nullptr || stream == INVALID_HANDLE_VALUE || !GetConsoleMode(stream, &mode)) {
    return nullptr;
  }
  return stream;
}

// The console hands over UTF-16; the game reads UTF-8. A line is converted whole and handed
// out in as many reads as the caller's buffer needs, so memory stays bounded by one read of
// the console.
class ConsoleReader {
 public:
  std::size_t Read(char* buffer, std::size_t size) {
    while (next_ == end_) {
      if (ended_ || !Fill()) {
        ended_ = true;
        return 0;
      }
    }
    const std::size_t n = size < end_ - next_ ? size : end_ - next_;
    CopyMemory(buffer, bytes_ + next_, n);
    next_ += n;
    return n;
  }

 private:
  static constexpr DWORD kUnits = 4096;
  static constexpr wchar_t kEndOfInputKey = 0x1A;  // Ctrl-Z

  static bool IsHigh(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
  static bool IsLow(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

  // False when the input has ended (a read error).
  bool Fill() {
    // One unit more than a read brings: a high surrogate held over from the last read.
    wchar_t units[kUnits + 1];
    DWORD count = held_ != 0 ? 1 : 0;
    if (held_ != 0) units[0] = held_;
    DWORD unitsRead = 0;
    SetLastError(ERROR_SUCCESS);
    if (!ReadConsoleW(found.input, units + count, kUnits, &unitsRead, nullptr) || unitsRead == 0) {
      // Ctrl-C and Ctrl-Break cut the read short; the control handler ends the game then.
      if (AwaitInterruption()) return true;
      // A high surrogate that the input ended after stands alone.
      if (held_ == 0) return false;
      held_ = 0;
      CopyMemory(bytes_, kReplacementCharacter.data(), kReplacementCharacter.size());
      next_ = 0;
      end_ = kReplacementCharacter.size();
      return true;
    }
    // Ctrl-Z at the start of a line, then Enter, is the console's end of input, as its own
    // byte reads have it.
    if (lineStart_ && units[count] == kEndOfInputKey) return false;
    count += unitsRead;
    lineStart_ = units[count - 1] == L'\n';
    held_ = 0;
    if (IsHigh(units[count - 1])) {
      // Its low half comes with the next read.
      held_ = units[--count];
    }
    for (DWORD i = 0; i < count; ++i) {
      if (IsHigh(units[i]) && i + 1 < count && IsLow(units[i + 1])) {
        ++i;
      } else if (IsHigh(units[i]) || IsLow(units[i])) {
        units[i] = 0xFFFD;
      }
    }
    next_ = 0;
    end_ = count == 0 ? 0
                      : static_cast<std::size_t>(
                            WideCharToMultiByte(CP_UTF8, 0, units, static_cast<int>(count), bytes_,
                                                sizeof bytes_, nullptr, nullptr));
    return true;
  }

  // A read cut short with no key behind it comes from a control event, whose handler runs
  // on a thread of its own and ends the process. The wait keeps the game from taking the
  // short read for the end of input meanwhile; should no handler end it (the event ignored),
  // the read is made again.
  static bool AwaitInterruption() {
    if (GetLastError() != ERROR_OPERATION_ABORTED && GetLastError() != ERROR_SUCCESS) {
      return false;
    }
    if (interruption != nullptr && WaitForSingleObject(interruption, 10000) == WAIT_OBJECT_0) {
      Sleep(INFINITE);
    }
    return !FlagIsUp(interrupted);
  }

  wchar_t held_ = 0;
  bool lineStart_ = true;
  bool ended_ = false;
  // Each unit of UTF-16 takes at most three bytes of UTF-8.
  char bytes_[3 * (kUnits + 1)];
  std::size_t next_ = 0;
  std::size_t end_ = 0;
};

// The process's standard streams on Windows: a console, with its own line input, or pipes
// and files.
class WindowsConsole final : public Host {
 public:
  void Prepare() override;
  std::size_t ReadInput(char* buffer, std::size_t size) override;
  WriteOutcome Write(std::string_view text) override;
  bool OutputIsTerminal() override { return _isatty(1) != 0; }
  const char* Env(const char* name) override { return std::getenv(name); }
  ConsoleEscapes SwitchOnConsoleEscapes() override;
  // The console's own line input already edits and calls back lines: the kit's line editor
  // is not asked for (KeysFromTerminal stays false).
};

}  // namespace

void WindowsConsole::Prepare() {
  // The streams carry the game's UTF-8 bytes unchanged.
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  outputIsPipe = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_PIPE;
  found.input = ConsoleHandle(STD_INPUT_HANDLE, found.inputMode);
  found.output = ConsoleHandle(STD_OUTPUT_HANDLE, found.outputMode);
  if (found.input == nullptr && found.output == nullptr) return;
  found.inputCodePage = GetConsoleCP();
  found.outputCodePage = GetConsoleOutputCP();
  interruption = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(EndByControlEvent, TRUE);
  std::atexit(PutConsoleBack);
  // The game's bytes are UTF-8; the input comes as UTF-16 and needs no code page.
  SetConsoleOutputCP(CP_UTF8);
  if (found.input != nullptr) {
    // The console's own line editing, with Ctrl-C as a control event rather than a key.
    SetConsoleMode(found.input, (found.inputMode & ~ENABLE_VIRTUAL_TERMINAL_INPUT) |
                                    ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
  }
}

// A console understands escape sequences once asked from Windows 10 1703 on; an older one
// refuses. Output that is no console (a pipe, a file) is asked nothing.
ConsoleEscapes WindowsConsole::SwitchOnConsoleEscapes() {
  HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
    return ConsoleEscapes::NoSwitch;
  }
  if (!SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    return ConsoleEscapes::Refused;
  }
  InterlockedExchange(&escapesOn, 1);
  return ConsoleEscapes::SwitchedOn;
}

std::size_t WindowsConsole::ReadInput(char* buffer, std::size_t size) {
  if (found.input != nullptr) {
    static ConsoleReader reader;
    return reader.Read(buffer, size);
  }
  const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
  const int n = _read(0, buffer, chunk);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

namespace {

// A console shows a character whose bytes are split between two writes as broken ones, and
// a full output buffer may be flushed at any byte: the incomplete end of a write to the
// console waits for the rest of its character.
class SplitCharacterHold {
 public:
  // `text` with what was held before it and without the start of a character at its end,
  // which is held in its turn; `joined` keeps the bytes when they had to be copied.
  std::string_view Complete(std::string_view text, std::string& joined) {
    if (size_ != 0) {
      joined.assign(held_, size_);
      joined.append(text);
      text = joined;
      size_ = 0;
    }
    size_ = CutCharacterTail(text);
    text.copy(held_, size_, text.size() - size_);
    text.remove_suffix(size_);
    return text;
  }

 private:
  char held_[3] = {};
  std::size_t size_ = 0;
};

// Why a write failed, from the system's error where it gave one. A pipe whose reader has
// closed it is "being closed", broken or not connected, as Windows and wine variously say:
// each is the reader gone, as EPIPE is elsewhere. Wine at times calls such a pipe's handle
// invalid instead; the game never closes its output, so a pipe it started with can only
// have become so by losing its reader.
int WriteFailure() {
  const unsigned long system = _doserrno;
  if (system == ERROR_NO_DATA || system == ERROR_BROKEN_PIPE ||
      system == ERROR_PIPE_NOT_CONNECTED || (system == ERROR_INVALID_HANDLE && outputIsPipe)) {
    return EPIPE;
  }
  return errno != 0 ? errno : EIO;
}

}  // namespace

WriteOutcome WindowsConsole::Write(std::string_view text) {
  std::string joined;
  if (found.output != nullptr) {
    static SplitCharacterHold hold;
    text = hold.Complete(text, joined);
  }
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0 && !FlagIsUp(interrupted)) {
    const unsigned chunk = left > (1u << 30) ? (1u << 30) : static_cast<unsigned>(left);
    errno = 0;
    _doserrno = 0;
    const int n = _write(1, data, chunk);
    if (n <= 0) return {WriteFailure()};
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  // An interruption leaves the rest unwritten on purpose, not because the output is gone: the
  // control handler ends the process with its own status, which the game must not race to an
  // ordinary end.
  return {};
}

Host& StandardHost() {
  static WindowsConsole standard;
  return standard;
}

}  // namespace brassvane::platform
