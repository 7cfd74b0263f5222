#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/utf8.hpp"

namespace brassvane {

// One decoded character of a UTF-8 text. A byte that does not start a valid sequence is a
// character of its own (`valid` false, `length` 1): it is measured as one cell and written
// through unchanged, so no input can break a frame or crash the reader.
struct CodePoint {
  std::int32_t value = 0;
  std::size_t length = 1;
  bool valid = false;
};

// Decodes the character starting at `pos` (which must be inside `text`).
CodePoint DecodeAt(std::string_view text, std::size_t pos);

// Where the character that ends at `pos` (0 < pos <= size) starts: a byte that ends no valid
// character is one of its own, as DecodeAt reads it.
std::size_t CodePointStartBefore(std::string_view text, std::size_t pos);

// Terminal cells taken by one character: 2 for wide characters, 0 for combining marks and
// control characters, 1 for everything else, invalid bytes included.
int CellWidth(const CodePoint& c);

// The bytes of the character a reader sees at `pos` (inside `text`): a base with the marks and
// joiners that belong to it, as Unicode splits text into graphemes. An invalid byte and a
// control character are characters of their own.
std::size_t GraphemeLength(std::string_view text, std::size_t pos);

// Where the grapheme that ends at `pos` starts, `pos` being where one ends (0 for 0). The walk
// back stops at the first place where a grapheme surely begins, so it costs what the grapheme
// is long, however long the text before it.
std::size_t GraphemeStartBefore(std::string_view text, std::size_t pos);

// The same, looking back over at most kGraphemeLookBack code points: when it finds no start
// sooner, where it stopped, a place inside the grapheme before `pos`.
inline constexpr std::size_t kGraphemeLookBack = 32;
std::size_t GraphemeStartNear(std::string_view text, std::size_t pos);

// Terminal cells taken by a text that holds no escape sequences.
std::size_t CellWidth(std::string_view text);

// Unicode white space (the White_Space property): ASCII tab to carriage return, space,
// next line, and the space, line and paragraph separators.
bool IsWhiteSpace(std::int32_t point);

// The characters that steer a bidi-aware terminal's direction of writing: the embeddings,
// overrides and isolates with their pops, and the left-to-right, right-to-left and Arabic
// letter marks.
bool IsBidiControl(std::int32_t point);

// A letter choice: true when the upper-cased word is exactly the one capital `letter`.
bool IsChoice(std::string_view word, char letter);

}  // namespace brassvane
