// The line editor on arbitrary keys: whatever is typed, what it writes holds only its own
// sequences and valid, printable UTF-8 without the characters that turn a row's direction
// (nothing typed can act on the terminal), the cursor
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
#include "text/text.hpp"
#include "fuzz_target.hpp"

namespace {

using brassvane::LineEditor;

[[noreturn]] void Fail(const char* what, std::string_view out) {
  std::fprintf(stderr, "fuzz_editor: %s in:", what);
  for (char byte : out) std::fprintf(stderr, " %02x", static_cast<unsigned char>(byte));
  std::fprintf(stderr, "\n");
  std::abort();
}

// The editor's own sequences: cursor up, down and forward, erase below and to the row's end,
// the prompt's colours and the paste mode.
void CheckWritten(std::string_view out) {
  for (std::size_t pos = 0; pos < out.size();) {
    const auto byte = static_cast<unsigned char>(out[pos]);
    if (byte == '\r' || byte == '\n') {
      ++pos;
      continue;
    }
    if (byte == 0x1b) {
      if (out.substr(pos, 8) == "\033[?2004h" || out.substr(pos, 8) == "\033[?2004l") {
        pos += 8;
        continue;
      }
      std::size_t end = pos + 1;
      if (end >= out.size() || out[end] != '[') Fail("an escape that is not the editor's", out);
      ++end;
      while (end < out.size() && ((out[end] >= '0' && out[end] <= '9') || out[end] == ';')) {
        ++end;
      }
      if (end >= out.size() ||
          std::string_view("ABCJKm").find(out[end]) == std::string_view::npos) {
        Fail("a sequence that is not the editor's", out);
      }
      pos = end + 1;
      continue;
    }
    const brassvane::CodePoint c = brassvane::DecodeAt(out, pos);
    if (!c.valid) Fail("an invalid byte", out);
    if (c.value < 0x20 || (c.value >= 0x7f && c.value < 0xa0)) Fail("a control", out);
    if (brassvane::IsBidiControl(c.value)) Fail("a bidi control", out);
    pos += c.length;
  }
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

  LineEditor editor;
  const int height = width % 5 + 1;
  CheckWritten(editor.Begin("\033[32mSam\033[0m>", width, height));
  std::size_t pos = 0;
  for (unsigned turn = 0; pos < keys.size(); ++turn) {
    const std::size_t piece = 1 + ((pieces >> (turn % 4 * 2)) & 3) * 5;
    CheckWritten(editor.Feed(std::string_view(keys).substr(pos, piece)));
    pos += piece;
    if (editor.cursor() > editor.line().size()) Fail("the cursor outside the line", {});
    if (turn % 16 == 0)
      CheckWritten(editor.Resize(width % 7 + static_cast<int>(turn % 50) + 1, height));
    if (editor.progress() == LineEditor::Phase::kLine) {
      editor.TakeLine();
      CheckWritten(editor.Begin("> ", width, height));
    }
    if (editor.progress() == LineEditor::Phase::kEnded) break;
  }
  if (pasted && editor.line() != text) Fail("a paste that is not the line", text);
  CheckWritten(editor.EndOfInput());
  return 0;
}
