#pragma once

#include <functional>
#include <string_view>

#include "console/block.hpp"
#include "console/box.hpp"
#include "console/color.hpp"
#include "console/style.hpp"

namespace brassvane {

using TextWriter = std::function<void(std::string_view)>;

// `left` and the box of `text` in `look` side by side, top-aligned, each line padded with
// plain spaces to its block's width, with no line feed after the last line. The result is
// handed to `deliver` in pieces as the lines of the right box are drawn: a box of many
// megabytes is never held, nor copied, as a whole.
void JoinStreamed(const Block& left, const Style& look, std::string_view text, ColorDepth depth,
                  RenderScratch& scratch, const TextWriter& deliver);

}  // namespace brassvane
