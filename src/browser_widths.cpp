#include <emscripten.h>

#include <cstdint>

#include "text/text.hpp"

// The page's terminal asks this for the cells of every character it prints, so that it
// places each one exactly where the game's frames and wrapping counted it: a terminal with
// tables of its own would put a box's right edge off by a column for any character the two
// disagree on (newer emoji, conjoining jamo).
extern "C" EMSCRIPTEN_KEEPALIVE int BrassvaneCellWidth(std::int32_t point) {
  return brassvane::CellWidth(brassvane::CodePoint{point, 1, true});
}
