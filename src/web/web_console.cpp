#include "web/web_console.hpp"

#include <emscripten.h>

#include <cstddef>
#include <memory>
#include <string_view>

#include "console/input.hpp"

// The page supplies Module.brassvaneHost with three members: write(bytes), read(size) that
// resolves to at most `size` bytes (none at the end of input), and ended() that resolves
// when a new game is wanted. The calls that wait are the only ones the wasm stack unwinds
// through, so the game keeps its plain blocking reads.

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

namespace brassvane::web {

namespace {

class PageInput final : public ByteSource {
 public:
  std::size_t Read(char* buffer, std::size_t size) override {
    return size == 0 ? 0 : BrassvaneRead(buffer, size);
  }
};

}  // namespace

std::unique_ptr<ByteSource> PageHost::OpenInput() {
  return std::make_unique<PageInput>();
}

void PageHost::Write(std::string_view bytes) {
  BrassvaneWrite(bytes.data(), bytes.size());
}

void WaitForNewGame() {
  BrassvaneGameEnded();
}

}  // namespace brassvane::web
