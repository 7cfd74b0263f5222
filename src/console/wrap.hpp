#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brassvane {

// Word-wraps one line of text (no line feeds) to `width` cells, appending the pieces to
// `lines` and their cell widths to `widths`. A line breaks before the word that does not
// fit, dropping the spaces at the break, or right after a hyphen; spaces that open the line
// stay; a word wider than the whole line is cut at the width.
void WrapLine(std::string_view line, std::size_t width, std::vector<std::string>& lines,
              std::vector<std::size_t>& widths);

}  // namespace brassvane
