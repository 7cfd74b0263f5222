#include <emscripten.h>

#include <cstddef>
#include <cstdlib>
#include <string>

#include "base/terminal_size.hpp"
#include "base/utf8.hpp"
#include "platform/host.hpp"
#include "text/printable.hpp"

// The browser build: the standard streams are the page's terminal. The page supplies
// Module.brassvaneHost with write(bytes); read(size, lineStarts), which resolves to at most
// `size` bytes of keys as the terminal sent them, or to null when the terminal has been
// resized meanwhile; columns() and rows(), the terminal's width and height (the default
// height where rows() is missing); ended(), which resolves when a new game is wanted; and
// narrate(kind, bytes), the game's plain texts for the page's screen-reader mode and text
// view, to be read during the call (kind: a Narration, by the number the page learns from
// the facts the build writes, src/page_facts.cpp). The calls that wait are the only ones the
// wasm stack unwinds through (ASYNCIFY), so the game keeps its plain blocking reads.

// clang-format off
EM_JS(void, BrassvaneWrite, (const char* data, std::size_t size), {
  Module.brassvaneHost.write(HEAPU8.slice(data, data + size));
});

// Key bytes, at most `size`; -1 when the terminal was resized while the editor waited.
EM_ASYNC_JS(int, BrassvaneReadKeys, (char* buffer, int size, bool lineStarts), {
  const bytes = await Module.brassvaneHost.read(size, lineStarts);
  if (bytes === null) return -1;
  // Fetched only now: the heap may have grown, and its old view gone, while the game waited.
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});

// A view of the heap, not a copy: the page reads it before the call returns, and only when
// it wants it (the line being typed, after every key, only for the text view).
EM_JS(void, BrassvaneNarrate, (int kind, const char* data, std::size_t size), {
  Module.brassvaneHost.narrate(kind, HEAPU8.subarray(data, data + size));
});

EM_JS(int, BrassvaneColumns, (), {
  return Module.brassvaneHost.columns();
});

// The terminal's height, where the page tells it; 0 where it does not.
EM_JS(int, BrassvaneRows, (), {
  const page = Module.brassvaneHost;
  return typeof page.rows === "function" ? page.rows() : 0;
});

EM_ASYNC_JS(void, BrassvaneGameEnded, (), {
  await Module.brassvaneHost.ended();
});
// clang-format on

namespace brassvane::platform {

namespace {

// The page's terminal as the standard streams.
class BrowserPage final : public Host {
 public:
  // Nothing to ready: no signals reach a page, and it has no terminal settings to put back.
  void Prepare() override {}

  // Every read goes through the line editor (KeysFromTerminal), so the plain one is never made.
  std::size_t ReadInput(char*, std::size_t) override { return 0; }

  // The page takes every write. Its terminal would drop a byte that is not UTF-8 and put
  // everything after it a cell out of place, so it gets each such byte as U+FFFD, as terminals
  // show it and as the game counts it; a character that a write cuts off waits for the rest.
  WriteOutcome Write(std::string_view bytes) override {
    std::string joined;
    if (!cut_.empty()) {
      joined = cut_;
      joined += bytes;
      bytes = joined;
    }
    const std::size_t whole = bytes.size() - CutCharacterTail(bytes);
    const std::string shown = ValidUtf8(bytes.substr(0, whole));
    cut_.assign(bytes.substr(whole));
    BrassvaneWrite(shown.data(), shown.size());
    return {};
  }

  bool OutputIsTerminal() override { return true; }
  const char* Env(const char* name) override { return std::getenv(name); }

  bool AnotherGame() override {
    WriteCutCharacter();
    BrassvaneGameEnded();
    return true;
  }

  // The page's terminal is the player's keyboard: the kit's line editor takes its keys,
  // echoes them and draws the line, the same editor as at a terminal.
  bool KeysFromTerminal() override { return true; }

  // The page's terminal has no modes to switch: its keys come unechoed, one report at a
  // time. A line that starts is noted, so that the page can tell a wait for a new answer
  // from a wait for the next key of one.
  bool StartKeyInput() override {
    lineStarts_ = true;
    return true;
  }
  void StopKeyInput() override {}

  KeyRead ReadKeys(char* buffer, std::size_t size) override {
    WriteCutCharacter();
    KeyRead got;
    const int n = BrassvaneReadKeys(buffer, static_cast<int>(size), lineStarts_);
    if (n < 0) {
      got.resized = true;
    } else {
      got.size = static_cast<std::size_t>(n);
      lineStarts_ = false;
    }
    return got;
  }

  // The page reads the screens out and shows them as text when the player asks for it; it is
  // told them always, so that a mode switched on mid-game starts from the screen shown.
  bool Narrates() override { return true; }
  void Narrate(Narration what, std::string_view text) override {
    BrassvaneNarrate(static_cast<int>(what), text.data(), text.size());
  }

  int TerminalColumns() override {
    const int columns = BrassvaneColumns();
    return columns > 0 ? columns : kDefaultColumns;
  }

  int TerminalRows() override {
    const int rows = BrassvaneRows();
    return rows > 0 ? rows : kDefaultRows;
  }

 private:
  // The game waits: a character still cut off is not going to be finished.
  void WriteCutCharacter() {
    if (cut_.empty()) return;
    const std::string shown = ValidUtf8(cut_);
    cut_.clear();
    BrassvaneWrite(shown.data(), shown.size());
  }

  // Set when the editor starts a line, cleared by the first keys it reads for it.
  bool lineStarts_ = false;
  // The start of a character the last write ended inside.
  std::string cut_;
};

}  // namespace

Host& StandardHost() {
  static BrowserPage page;
  return page;
}

}  // namespace brassvane::platform
