// The line editor on arbitrary keys: whatever is typed, what it writes is only what the
// screen model can show (its own sequences and valid, printable UTF-8 without the characters
// that turn a row's direction: nothing typed can act on the terminal); each drawing shows the
// prompt and the line as the editor shows it, with the cursor on its character; the cursor
// stays inside the line, and a paste reaches the game byte for byte.
//
// Input: byte 0 is the terminal's width (1 to 128) and, in its top bit, whether the rest is
// pasted rather than typed; byte 1 the sizes of the pieces it comes in (1 to 16 bytes); the
// rest the keys.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/line_editor.hpp"
#include "fuzz_target.hpp"
#include "support/screen_model.hpp"

namespace {

using brassvane::LineEditor;
using brassvane::testing::ScreenModel;

std::string_view g_keys;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz_editor: %s, after the keys:", what.c_str());
  for (char byte : g_keys) std::fprintf(stderr, " %02x", static_cast<unsigned char>(byte));
  std::fprintf(stderr, "\n");
  std::abort();
}

// The longest line whose drawing is checked: the check costs what the line is long at every
// drawing, and a numeric argument makes a line of a megabyte from a few keys.
constexpr std::size_t kCheckedLine = std::size_t{64} << 10;

// What the editor wrote, on the screen, and the drawing it leaves while a line is edited.
void Shown(ScreenModel& screen, const LineEditor& editor, std::string_view out) {
  screen.Write(out);
  if (out.empty() || editor.progress() != LineEditor::Phase::kEditing) return;
  if (editor.line().size() > kCheckedLine) return;
  const std::string differs = brassvane::testing::DrawingDiffers(screen, editor.ShownPrompt(),
                                                                 editor.line(), editor.cursor());
  if (!differs.empty()) Fail("the drawing differs: " + differs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int width = (data[0] & 0x7f) % 128 + 1;
  const bool pasted = (data[0] & 0x80) != 0;
  const unsigned pieces = data[1];
  std::string keys(reinterpret_cast<const char*>(data + 2), size - 2);
  std::string text;
  if (pasted) {
    for (char byte : keys) {
      if (byte != '\r' && byte != '\n' && byte != '\033') text += byte;
    }
    keys = "\033[200~" + text + "\033[201~";
  }
  g_keys = keys;

  LineEditor editor;
  const int height = width % 5 + 1;
  ScreenModel screen(width, height, [](const std::string& what) { Fail(what); });
  Shown(screen, editor, editor.Begin("\033[32mSam\033[0m>", width, height));
  std::size_t pos = 0;
  for (unsigned turn = 0; pos < keys.size(); ++turn) {
    const std::size_t piece = 1 + ((pieces >> (turn % 4 * 2)) & 3) * 5;
    Shown(screen, editor, editor.Feed(std::string_view(keys).substr(pos, piece)));
    pos += piece;
    if (editor.cursor() > editor.line().size()) Fail("the cursor outside the line");
    if (turn % 16 == 0) {
      const int columns = width % 7 + static_cast<int>(turn % 50) + 1;
      screen.SetWidth(columns);
      Shown(screen, editor, editor.Resize(columns, height));
    }
    if (editor.progress() == LineEditor::Phase::kLine) {
      editor.TakeLine();
      if (screen.column() != 0) Fail("the line handed over with the cursor inside a row");
      Shown(screen, editor, editor.Begin("> ", screen.width(), height));
    }
    if (editor.progress() == LineEditor::Phase::kEnded) break;
  }
  if (pasted && editor.line() != text) Fail("a paste that is not the line");
  screen.Write(editor.EndOfInput());
  return 0;
}
