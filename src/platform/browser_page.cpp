#include <emscripten.h>

#include <cstddef>

#include "platform/terminal.hpp"

// The browser build: the standard streams are the page's terminal. The page supplies
// Module.brassvaneHost with write(bytes), read(size), which resolves to at most `size` bytes
// (none at the end of input), and ended(), which resolves when a new game is wanted. The
// calls that wait are the only ones the wasm stack unwinds through (ASYNCIFY), so the game
// keeps its plain blocking reads.

// clang-format off
EM_JS(void, BrassvaneWrite, (const char* data, std::size_t size), {
  Module.brassvaneHost.write(HEAPU8.slice(data, data + size));
});

EM_ASYNC_JS(std::size_t, BrassvaneRead, (char* buffer, std::size_t size), {
  const bytes = await Module.brassvaneHost.read(size);
  // Fetched only now: the heap may have grown, and its old view gone, while the game waited.
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});

EM_ASYNC_JS(void, BrassvaneGameEnded, (), {
  await Module.brassvaneHost.ended();
});
// clang-format on

namespace brassvane::platform {

// Nothing to ready: no signals reach a page, and it has no terminal settings to put back.
void PrepareStandardStreams() {}

std::size_t ReadStandardInput(char* buffer, std::size_t size) {
  return size == 0 ? 0 : BrassvaneRead(buffer, size);
}

void WriteStandardOutput(std::string_view text) {
  BrassvaneWrite(text.data(), text.size());
}

bool StandardOutputIsTerminal() {
  return true;
}

bool SwitchOnConsoleEscapes() {
  return false;
}

// The page edits the line itself and hands over only what Enter finishes.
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

bool AnotherGame() {
  BrassvaneGameEnded();
  return true;
}

}  // namespace brassvane::platform
