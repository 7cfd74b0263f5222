#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/decimal.hpp"
#include "base/terminal_bytes.hpp"
#include "console/color.hpp"
#include "console/style.hpp"

namespace brassvane {

// Everything the game writes goes through one buffer, handed to the host when a read is about
// to wait, when the buffer grows large, and when the game ends: a screen is written in one
// go, never trickled out piece by piece.
void Write(std::string_view text);
void FlushOutput();

// Tells a host that reads the game out (Host::Narrates) `text`, plain text that goes on screen
// by other means; nothing elsewhere. Write, the styled writes and the plain lines tell their
// own texts: a box its text without the frame, a line as printed, escape sequences left out.
void Narrate(std::string_view text);

// Tells a host that reads the game out that what follows is a block of its own, beside the
// one told before it (boxes side by side).
void NarrateNewBlock();

// A picture drawn in characters, and what it shows in a few plain words. The terminal gets its
// characters as any text; a host that reads the game out is told the words in their place,
// and the rows apart, for a view that shows pictures.
struct Picture {
  std::string_view rows;   // the characters as written, line by line
  std::string_view words;  // what it shows, as a sentence
};

// While one lives, what is written is drawing whose texts were told already (the rows of a
// join, where the reader hears each box whole).
class DrawingOnly {
 public:
  DrawingOnly();
  ~DrawingOnly();
  DrawingOnly(const DrawingOnly&) = delete;
  DrawingOnly& operator=(const DrawingOnly&) = delete;

 private:
  bool was_;
};

// The unfinished last row of output, for a line editor to show as its prompt: `text` from
// the row's start, of which the first `shown` bytes are on screen already.
struct UnfinishedLine {
  std::string text;
  std::size_t shown = 0;
};

// Hands on everything but the part of the unfinished last row not yet handed on, and returns
// that row, for a line editor to draw as its prompt; the editor's drawing owns the row from
// then on. Empty, with a line feed handed on after everything, when the row is too long to
// have been kept (OutputState::kShownRowLimit).
UnfinishedLine TakeUnfinishedLine();

// Hands `bytes` on at once, after what is buffered, for a line editor drawing over the
// game's unfinished line: they are not the game's own text, so that line stays the prompt the
// game wrote. A failed write ends the game as any other does; false from then on.
bool WriteDrawing(std::string_view bytes);

// Why the output could not be written, as an errno value (EPIPE: the reader has gone); 0
// while every write has been taken.
int OutputError();

// The colour depth of this run, decided at the first styled output and kept from then on.
ColorDepth CurrentColorDepth();

// render(style, text) at this run's colour depth.
std::string Styled(const Style& look, std::string_view text);

void ClearScreen();
// render(style, text), with no line feed after it.
void WriteStyled(const Style& look, std::string_view text);
// render(style, text) and a line feed.
void ShowStyled(const Style& look, std::string_view text);
// render(style, text) and a line feed, where `text` opens with the rows of `opening`: a picture
// and what follows it in one box or colour (the picture alone where they are the whole text).
void ShowStyled(const Style& look, std::string_view text, const Picture& opening);

// A value that prints as an integer: its type says how through a function `FormatAs`, found
// beside the type, that returns the integer. This keeps the printing of lines free of the
// types that use it.
template <typename T>
concept FormatsAsInteger = requires(const T& value) {
  { FormatAs(value) } -> std::convertible_to<std::int64_t>;
};

namespace detail {
// The output buffer itself, for the line writers below to assemble a line in place; after
// appending from `start` on, Appended tells that text to a host that reads it out, and hands
// the buffer on once it has grown large.
std::string& PendingOutput();
void Appended(std::size_t start);

inline void AppendPiece(std::string& out, std::string_view text) {
  out += text;
}
inline void AppendPiece(std::string& out, const char* text) {
  out += text;
}
inline void AppendPiece(std::string& out, const std::string& text) {
  out += text;
}
inline void AppendPiece(std::string& out, int number) {
  AppendDecimal(out, number);
}
inline void AppendPiece(std::string& out, std::int64_t number) {
  AppendDecimal(out, number);
}
template <FormatsAsInteger T>
void AppendPiece(std::string& out, const T& value) {
  AppendDecimal(out, FormatAs(value));
}
}  // namespace detail

// A plain line: the pieces with exactly one space between every two, then a line feed.
template <typename... Pieces>
void PrintLine(const Pieces&... pieces) {
  std::string& line = detail::PendingOutput();
  const std::size_t start = line.size();
  bool first = true;
  ((line += first ? "" : " ", first = false, detail::AppendPiece(line, pieces)), ...);
  line += '\n';
  detail::Appended(start);
}

// Plain text: the pieces one after another, with nothing between them and no line feed.
template <typename... Pieces>
void PrintText(const Pieces&... pieces) {
  std::string& text = detail::PendingOutput();
  const std::size_t start = text.size();
  (detail::AppendPiece(text, pieces), ...);
  detail::Appended(start);
}

}  // namespace brassvane
