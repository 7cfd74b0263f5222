#include "console/render.hpp"

#include "console/text.hpp"

namespace brassvane {

namespace {

// Tabs become four spaces and CR LF a single line feed, before anything is measured.
std::string Normalise(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\t') {
      out += "    ";
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // the line feed follows on the next turn
    } else {
      out += c;
    }
  }
  return out;
}

// Greedy filling of one line: words are separated by runs of spaces and may also break
// right after a hyphen; the spaces at a break are dropped.
class LineWrapper {
 public:
  LineWrapper(std::size_t width, std::vector<std::string>& lines, std::vector<std::size_t>& widths)
      : width_(width), lines_(lines), widths_(widths) {}

  void Wrap(std::string_view line) {
    std::size_t pos = 0;
    // Spaces that open the line stay, as long as they fit.
    while (pos < line.size() && line[pos] == ' ') ++pos;
    if (pos > 0) PlaceSegment(line.substr(0, pos), pos, /*afterSpaces=*/false);

    while (pos < line.size()) {
      if (line[pos] == ' ') {
        const std::size_t start = pos;
        while (pos < line.size() && line[pos] == ' ') ++pos;
        pendingSpaces_ = pos - start;
        continue;
      }
      // A segment runs to the next space, or up to and including a hyphen.
      const std::size_t start = pos;
      while (pos < line.size() && line[pos] != ' ') {
        if (line[pos++] == '-') break;
      }
      const std::string_view segment = line.substr(start, pos - start);
      PlaceSegment(segment, CellWidth(segment), pendingSpaces_ > 0);
      pendingSpaces_ = 0;
    }
    if (pendingSpaces_ > 0 && currentWidth_ + pendingSpaces_ <= width_) {
      current_.append(pendingSpaces_, ' ');
      currentWidth_ += pendingSpaces_;
    }
    pendingSpaces_ = 0;
    EmitCurrent();
  }

 private:
  void PlaceSegment(std::string_view segment, std::size_t segmentWidth, bool afterSpaces) {
    const std::size_t gap = (afterSpaces && currentWidth_ > 0) ? pendingSpaces_ : 0;
    if (currentWidth_ + gap + segmentWidth <= width_) {
      current_.append(gap, ' ');
      current_ += segment;
      currentWidth_ += gap + segmentWidth;
      return;
    }
    if (currentWidth_ > 0 || !current_.empty()) EmitCurrent();
    // A segment wider than the whole line is cut at the width, its rest continuing below.
    while (segmentWidth > width_) {
      std::size_t cut = 0, cells = 0;
      while (cut < segment.size()) {
        const CodePoint c = DecodeAt(segment, cut);
        const auto w = static_cast<std::size_t>(CellWidth(c));
        if (cells + w > width_) break;
        cells += w;
        cut += c.length;
      }
      if (cut == 0) {  // a width too small for even one character: take it anyway
        cut = DecodeAt(segment, 0).length;
        cells = CellWidth(segment.substr(0, cut));
      }
      current_.assign(segment.substr(0, cut));
      currentWidth_ = cells;
      EmitCurrent();
      segment.remove_prefix(cut);
      segmentWidth -= cells;
    }
    current_.assign(segment);
    currentWidth_ = segmentWidth;
  }

  void EmitCurrent() {
    lines_.push_back(std::move(current_));
    widths_.push_back(currentWidth_);
    current_.clear();
    currentWidth_ = 0;
  }

  std::size_t width_;
  std::vector<std::string>& lines_;
  std::vector<std::size_t>& widths_;
  std::string current_;
  std::size_t currentWidth_ = 0;
  std::size_t pendingSpaces_ = 0;
};

void AppendRepeated(std::string& out, std::string_view piece, std::size_t count) {
  out.reserve(out.size() + piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) out += piece;
}

}  // namespace

void WrapLine(std::string_view line, std::size_t width, std::vector<std::string>& lines,
              std::vector<std::size_t>& widths) {
  LineWrapper(width, lines, widths).Wrap(line);
}

Block RenderBlock(const Style& style, std::string_view text, ColorDepth depth) {
  const std::string normalised = Normalise(text);
  std::vector<std::string> plain;
  std::vector<std::size_t> plainWidths;
  std::string_view rest = normalised;
  while (true) {
    const std::size_t feed = rest.find('\n');
    const std::string_view line = rest.substr(0, feed);
    if (style.width > 0) {
      WrapLine(line, style.width, plain, plainWidths);
    } else {
      plain.emplace_back(line);
      plainWidths.push_back(CellWidth(line));
    }
    if (feed == std::string_view::npos) break;
    rest.remove_prefix(feed + 1);
  }

  std::size_t contentWidth = style.width;
  for (std::size_t w : plainWidths) contentWidth = std::max(contentWidth, w);
  const bool pad = plain.size() > 1 || style.width > 0;

  const Color fg = ParseColor(style.foreground);
  const Color bg = ParseColor(style.background);
  const Color none;

  Block block;
  block.lines.reserve(plain.size() + 2);
  block.widths.reserve(plain.size() + 2);
  std::string edge;
  std::string side;
  if (style.framed) {
    const Color frameFg = ParseColor(style.frameForeground);
    const Color frameBg = ParseColor(style.frameBackground);
    std::string top = "┌";
    AppendRepeated(top, "─", contentWidth);
    top += "┐";
    AppendColoredRun(edge, top, frameFg, frameBg, depth);
    AppendColoredRun(side, "│", frameFg, frameBg, depth);
    block.lines.push_back(std::move(edge));
    block.widths.push_back(contentWidth + 2);
  }

  for (std::size_t i = 0; i < plain.size(); ++i) {
    std::string line;
    if (style.framed) line += side;
    AppendColoredRun(line, plain[i], fg, bg, depth);
    std::size_t width = plainWidths[i];
    if (pad && width < contentWidth) {
      // The padding takes the background colour, never the foreground.
      AppendColoredRun(line, std::string(contentWidth - width, ' '), none, bg, depth);
      width = contentWidth;
    }
    if (style.framed) {
      line += side;
      width += 2;
    }
    block.lines.push_back(std::move(line));
    block.widths.push_back(width);
  }

  if (style.framed) {
    const Color frameFg = ParseColor(style.frameForeground);
    const Color frameBg = ParseColor(style.frameBackground);
    std::string bottom = "└";
    AppendRepeated(bottom, "─", contentWidth);
    bottom += "┘";
    std::string run;
    AppendColoredRun(run, bottom, frameFg, frameBg, depth);
    block.lines.push_back(std::move(run));
    block.widths.push_back(contentWidth + 2);
  }
  for (std::size_t w : block.widths) block.width = std::max(block.width, w);
  return block;
}

std::string BlockText(const Block& block) {
  std::size_t size = block.lines.size();
  for (const std::string& line : block.lines) size += line.size();
  std::string out;
  out.reserve(size);
  for (std::size_t i = 0; i < block.lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += block.lines[i];
  }
  return out;
}

std::string Render(const Style& style, std::string_view text, ColorDepth depth) {
  return BlockText(RenderBlock(style, text, depth));
}

std::string JoinSideBySide(const Block& left, const Block& right) {
  const std::size_t height = std::max(left.lines.size(), right.lines.size());
  std::string out;
  for (std::size_t i = 0; i < height; ++i) {
    if (i > 0) out += '\n';
    for (const Block* block : {&left, &right}) {
      std::size_t width = 0;
      if (i < block->lines.size()) {
        out += block->lines[i];
        width = block->widths[i];
      }
      out.append(block->width - width, ' ');
    }
  }
  return out;
}

}  // namespace brassvane
