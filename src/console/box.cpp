#include "console/box.hpp"

#include <algorithm>

#include "console/text.hpp"
#include "console/wrap.hpp"

namespace brassvane {

namespace {

// Tabs become four spaces and CR LF a single line feed, before anything is measured. The
// text is copied only when it holds something to change.
std::string_view Normalise(std::string_view text, std::string& storage) {
  if (text.find('\t') == std::string_view::npos && text.find('\r') == std::string_view::npos) {
    return text;
  }
  storage.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\t') {
      storage += "    ";
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // the line feed follows on the next turn
    } else {
      storage += c;
    }
  }
  return storage;
}

// `count` copies of `piece`, appended by doubling what is already there rather than one
// piece at a time.
void AppendRepeated(std::string& out, std::string_view piece, std::size_t count) {
  if (count == 0) return;
  const std::size_t start = out.size();
  const std::size_t total = piece.size() * count;
  out.reserve(start + total);
  out += piece;
  while (out.size() - start < total) {
    out.append(out, start, std::min(out.size() - start, total - (out.size() - start)));
  }
}

// A text of more lines than this does not leave its room behind in the scratch.
constexpr std::size_t kKeptLines = 1024;

class TextLines final : public BoxLines {
 public:
  explicit TextLines(std::string& out) : out_(out) {}
  void Begin(std::size_t bytes, std::size_t) override { out_.reserve(bytes); }
  void Line(std::string_view line, std::size_t) override {
    if (!first_) out_ += '\n';
    first_ = false;
    out_ += line;
  }

 private:
  std::string& out_;
  bool first_ = true;
};

class BlockLines final : public BoxLines {
 public:
  explicit BlockLines(Block& block) : block_(block) {}
  void Begin(std::size_t bytes, std::size_t) override { block_.text.reserve(bytes); }
  void Line(std::string_view line, std::size_t width) override {
    block_.lines.push_back({block_.text.size(), line.size(), width});
    block_.text += line;
    block_.width = std::max(block_.width, width);
  }

 private:
  Block& block_;
};

}  // namespace

void RenderBox(const Style& style, std::string_view text, ColorDepth depth, RenderScratch& scratch,
               BoxLines& out) {
  const bool pieces = out.TakesPieces();
  constexpr std::size_t kChunk = 1 << 15;
  std::string storage;
  const std::string_view normalised = Normalise(text, storage);

  std::vector<std::string>& wrapped = scratch.wrapped;
  std::vector<std::string_view>& rows = scratch.rows;
  std::vector<std::size_t>& widths = scratch.widths;
  wrapped.clear();
  rows.clear();
  widths.clear();
  std::string_view rest = normalised;
  while (true) {
    const std::size_t feed = rest.find('\n');
    const std::string_view row = rest.substr(0, feed);
    if (style.width > 0) {
      WrapLine(row, style.width, wrapped, widths);
    } else {
      rows.push_back(row);
      widths.push_back(CellWidth(row));
    }
    if (feed == std::string_view::npos) break;
    rest.remove_prefix(feed + 1);
  }
  // Views are taken once the wrapped lines no longer move.
  if (style.width > 0) rows.assign(wrapped.begin(), wrapped.end());

  std::size_t contentWidth = style.width;
  for (std::size_t w : widths) contentWidth = std::max(contentWidth, w);
  const bool pad = rows.size() > 1 || style.width > 0;

  // Every line carries at most four colour switches of at most 40 bytes each.
  constexpr std::size_t kLineExtra = 4 * 40 + 2 * 3;
  out.Begin(normalised.size() + rows.size() * (contentWidth + kLineExtra) +
                (style.framed ? 2 * (3 * contentWidth + kLineExtra) : 0),
            contentWidth + (style.framed ? 2 : 0));

  // Kept in the scratch too, so that a long line costs its room once rather than on every
  // drawing.
  std::string& line = scratch.line;
  line.clear();
  auto handOnIfLong = [&] {
    if (pieces && line.size() >= kChunk) {
      out.Piece(line);
      line.clear();
    }
  };
  auto appendText = [&](std::string_view part) {
    if (pieces && part.size() >= kChunk) {
      out.Piece(line);
      line.clear();
      out.Piece(part);
      return;
    }
    line += part;
    handOnIfLong();
  };
  auto appendSpaces = [&](std::size_t count) {
    if (pieces) {
      while (count > kChunk) {
        line.append(kChunk, ' ');
        count -= kChunk;
        handOnIfLong();
      }
    }
    line.append(count, ' ');
    handOnIfLong();
  };
  // A frame edge as one coloured run.
  auto appendEdge = [&](std::string_view left, std::string_view right, std::string_view on) {
    line += on;
    line += left;
    std::size_t cells = contentWidth;
    if (pieces) {
      while (cells > kChunk / 3) {
        AppendRepeated(line, "─", kChunk / 3);
        cells -= kChunk / 3;
        handOnIfLong();
      }
    }
    AppendRepeated(line, "─", cells);
    line += right;
    if (!on.empty()) line += kSgrReset;
  };
  std::string side;
  std::string frameOn;
  if (style.framed) {
    AppendSgr(frameOn, style.frameForeground, style.frameBackground, depth);
    appendEdge("┌", "┐", frameOn);
    out.Line(line, contentWidth + 2);
    side = frameOn;
    side += "│";
    if (!frameOn.empty()) side += kSgrReset;
  }

  // The colour switches of the text and of the padding are the same on every line: written
  // once here, they are then copied, as AppendColoredRun would write them.
  std::string textOn;
  const bool textColoured = AppendSgr(textOn, style.foreground, style.background, depth);
  std::string padOn;
  const bool padColoured = AppendSgr(padOn, Color{}, style.background, depth);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    line.clear();
    if (style.framed) line += side;
    line += textOn;
    appendText(rows[i]);
    if (textColoured) line += kSgrReset;
    std::size_t width = widths[i];
    if (pad && width < contentWidth) {
      // The padding takes the background colour, never the foreground.
      line += padOn;
      appendSpaces(contentWidth - width);
      if (padColoured) line += kSgrReset;
      width = contentWidth;
    }
    if (style.framed) {
      line += side;
      width += 2;
    }
    out.Line(line, width);
  }

  if (style.framed) {
    line.clear();
    appendEdge("└", "┘", frameOn);
    out.Line(line, contentWidth + 2);
  }

  // A text of thousands of lines does not leave its room behind.
  if (rows.capacity() > kKeptLines) {
    std::vector<std::string>().swap(wrapped);
    std::vector<std::string_view>().swap(rows);
    std::vector<std::size_t>().swap(widths);
  }
}

std::string Render(const Style& style, std::string_view text, ColorDepth depth,
                   RenderScratch& scratch) {
  std::string out;
  TextLines lines(out);
  RenderBox(style, text, depth, scratch, lines);
  return out;
}

void RenderBlock(const Style& style, std::string_view text, ColorDepth depth,
                 RenderScratch& scratch, Block& block) {
  block.text.clear();
  block.lines.clear();
  block.width = 0;
  BlockLines lines(block);
  RenderBox(style, text, depth, scratch, lines);
}

}  // namespace brassvane
