#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/color.hpp"
#include "console/style.hpp"

namespace brassvane {

// A rendered block: its lines, ready to write, and the cell width of each.
struct Block {
  std::vector<std::string> lines;
  std::vector<std::size_t> widths;
  std::size_t width = 0;  // the widest line
};

// Word-wraps one line of text (no line feeds) to `width` cells, appending the pieces to
// `lines` and their widths to `widths`.
void WrapLine(std::string_view line, std::size_t width, std::vector<std::string>& lines,
              std::vector<std::size_t>& widths);

// The text drawn in the style at the given colour depth.
Block RenderBlock(const Style& style, std::string_view text, ColorDepth depth);

// The block's lines joined by line feeds, with no line feed after the last.
std::string BlockText(const Block& block);

// render(style, text) at the given depth.
std::string Render(const Style& style, std::string_view text, ColorDepth depth);

// Two blocks side by side, top-aligned, each line padded with plain spaces to its block's
// width; no line feed after the last line.
std::string JoinSideBySide(const Block& left, const Block& right);

// The same result as Render, taken from a small store of recent results when the same box
// was drawn lately: a game draws the same few boxes again and again. The store holds a
// bounded number of small results, so it never grows with the length of the game. The view
// is valid until the next call of this or JoinRecent.
std::string_view RenderRecent(const Style& style, std::string_view text, ColorDepth depth);

// JoinSideBySide of the two texts rendered in their styles, handed to `write` from the same
// store; a join too large to keep is handed on in pieces as it is drawn.
void JoinRecent(const Style& leftStyle, std::string_view leftText, const Style& rightStyle,
                std::string_view rightText, ColorDepth depth,
                const std::function<void(std::string_view)>& write);

}  // namespace brassvane
