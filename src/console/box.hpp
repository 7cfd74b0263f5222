#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/block.hpp"
#include "console/color.hpp"
#include "console/style.hpp"

namespace brassvane {

// The room rendering works in, kept by its owner from one rendering to the next so that it
// is allocated once rather than on every box.
struct RenderScratch {
  std::vector<std::string> wrapped;
  std::vector<std::string_view> rows;
  std::vector<std::size_t> widths;
  std::string line;
};

// Receives a box as it is rendered, line by line.
class BoxLines {
 public:
  virtual ~BoxLines() = default;
  // Before the first line: an upper estimate of the bytes to come, and the cell width of
  // every line of the box (its content, plus the frame).
  virtual void Begin(std::size_t bytes, std::size_t width) = 0;
  // One finished line and its cell width.
  virtual void AddLine(std::string_view line, std::size_t width) = 0;
  // True when a line longer than a few tens of kilobytes may come in pieces as it is made,
  // through AddPiece, its last piece through AddLine: then a huge line is never held whole.
  virtual bool TakesPieces() const { return false; }
  virtual void AddPiece(std::string_view /*piece*/) {}
};

// Renders `text` in `look` at `depth`: tabs become four spaces and CR LF a line feed; the
// text is wrapped to the style's width, if it has one; every line is coloured on its own,
// padded to the block width when there are several lines or a width, and framed when the
// style has a frame.
void RenderBox(const Style& look, std::string_view text, ColorDepth depth, RenderScratch& scratch,
               BoxLines& out);

// render(style, text): the box's lines joined by line feeds, with none after the last.
std::string Render(const Style& look, std::string_view text, ColorDepth depth,
                   RenderScratch& scratch);

// The box as a block, in place of what `rendered` held.
void RenderBlock(const Style& look, std::string_view text, ColorDepth depth, RenderScratch& scratch,
                 Block& rendered);

}  // namespace brassvane
