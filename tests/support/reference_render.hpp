#pragma once

// Plain ways to render, for checking the game's own: each makes its result whole, in one
// obvious pass, where the game streams, stores and reuses.

#include <string>
#include <string_view>

#include "console/block.hpp"
#include "console/color.hpp"
#include "console/style.hpp"

namespace brassvane {

// render(style, text) at `depth`, with room of its own.
std::string Render(const Style& style, std::string_view text, ColorDepth depth);

// The same box as a block.
Block RenderBlock(const Style& style, std::string_view text, ColorDepth depth);

// The block's lines joined by line feeds, with no line feed after the last.
std::string BlockText(const Block& block);

// Two blocks side by side, top-aligned: each made as tall as the taller with empty lines, and
// each line padded with plain spaces to its block's width; no line feed after the last line.
std::string JoinSideBySide(const Block& left, const Block& right);

}  // namespace brassvane
