/*
 * Gives tests simple versions of rendering that return whole values. The two render functions
 * create fresh scratch space for each call, so nothing carries over between calls, and the other
 * two flatten finished blocks into text.
 */
#include "support/reference_render.hpp"

#include <algorithm>

#include "console/box.hpp"

namespace brassvane {

std::string Render(const Style& style, std::string_view text, ColorDepth depth) {
  RenderScratch scratch;
  return Render(style, text, depth, scratch);
}

Block RenderBlock(const Style& style, std::string_view text, ColorDepth depth) {
  RenderScratch scratch;
  Block block;
  RenderBlock(style, text, depth, scratch, block);
  return block;
}

std::string BlockText(const Block& block) {
  std::string out;
  for (std::size_t i = 0; i < block.lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += block.LineAt(i);
  }
  return out;
}

std::string JoinSideBySide(const Block& left, const Block& right) {
  const std::size_t height = std::max(left.lines.size(), right.lines.size());
  std::string out;
  auto append = [&](const Block& block, std::size_t i) {
    std::size_t width = 0;
    if (i < block.lines.size()) {
      out += block.LineAt(i);
      // The stored width is used because the byte count would include any colour escapes.
      width = block.lines[i].width;
    }
    // A 5-wide line in an 8-wide block gets 3 spaces, and a row below the block's end gets all 8.
    // No line may be wider than its block.
    out.append(block.width - width, ' ');
  };
  for (std::size_t i = 0; i < height; ++i) {
    if (i > 0) out += '\n';
    append(left, i);
    append(right, i);
  }
  return out;
}

}  // namespace brassvane
