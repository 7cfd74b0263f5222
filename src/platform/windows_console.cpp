#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/terminal.hpp"

namespace brassvane::platform {

void PrepareStandardStreams() {
  // The streams carry the game's UTF-8 bytes unchanged.
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);
}

// True when the console agreed: standard output is a console that understands escape
// sequences (Windows 10 1703 and later).
bool SwitchOnConsoleEscapes() {
  HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) &&
         SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

std::size_t ReadStandardInput(char* buffer, std::size_t size) {
  const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
  const int n = _read(0, buffer, chunk);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

void WriteStandardOutput(std::string_view text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const unsigned chunk = left > (1u << 30) ? (1u << 30) : static_cast<unsigned>(left);
    const int n = _write(1, data, chunk);
    if (n <= 0) return;
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

bool StandardOutputIsTerminal() {
  return _isatty(1) != 0;
}

bool AnotherGame() {
  return false;
}

// The console's own line input already edits and calls back lines.
bool KeysFromTerminal() {
  return false;
}

void StartKeyInput() {}

void StopKeyInput() {}

KeyRead ReadKeys(char*, std::size_t) {
  return {};
}

int TerminalColumns() {
  return 80;
}

}  // namespace brassvane::platform
