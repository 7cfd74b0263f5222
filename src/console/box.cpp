#include "console/box.hpp"

#include <algorithm>

#include "text/text.hpp"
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
  void AddLine(std::string_view line, std::size_t) override {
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
  explicit BlockLines(Block& rendered) : block_(rendered) {}
  void Begin(std::size_t bytes, std::size_t) override { block_.text.reserve(bytes); }
  void AddLine(std::string_view line, std::size_t width) override {
    block_.lines.push_back({block_.text.size(), line.size(), width});
    block_.text += line;
    block_.width = std::max(block_.width, width);
  }

 private:
  Block& block_;
};

// The lines of a box before they are painted: the rows of the text (wrapped to the style's
// width, if it has one) in the scratch, with their cell widths, and the width they share.
struct BoxLayout {
  std::size_t contentWidth = 0;
  bool pad = false;  // rows narrower than the content are padded to it
};

BoxLayout ArrangeRows(const Style& look, std::string_view normalised, RenderScratch& scratch) {
  std::vector<std::string>& wrapped = scratch.wrapped;
  std::vector<std::string_view>& rows = scratch.rows;
  std::vector<std::size_t>& widths = scratch.widths;
  wrapped.clear();
  rows.clear();
  widths.clear();
  std::string_view rest = normalised;
  while (true) {
    const std::size_t lineEnd = rest.find('\n');
    const std::string_view row = rest.substr(0, lineEnd);
    if (look.width > 0) {
      WrapLine(row, look.width, wrapped, widths);
    } else {
      rows.push_back(row);
      widths.push_back(CellWidth(row));
    }
    if (lineEnd == std::string_view::npos) break;
    rest.remove_prefix(lineEnd + 1);
  }
  // Views are taken once the wrapped lines no longer move.
  if (look.width > 0) rows.assign(wrapped.begin(), wrapped.end());

  BoxLayout layout;
  layout.contentWidth = look.width;
  for (std::size_t w : widths) layout.contentWidth = std::max(layout.contentWidth, w);
  layout.pad = rows.size() > 1 || look.width > 0;
  return layout;
}

// Paints laid-out rows into lines, one at a time in the scratch's line, and hands each on.
// Where the receiver takes pieces, a line that grows long is handed on as it is made.
class BoxPainter {
 public:
  BoxPainter(const Style& look, ColorDepth depth, const BoxLayout& layout, RenderScratch& scratch,
             BoxLines& out)
      : style_(look), layout_(layout), line_(scratch.line), out_(out), pieces_(out.TakesPieces()) {
    line_.clear();
    if (look.framed) {
      AppendSgr(frameOn_, look.frameForeground, look.frameBackground, depth);
      side_ = frameOn_;
      side_ += "│";
      if (!frameOn_.empty()) side_ += kSgrReset;
    }
    // The colour switches of the text and of the padding are the same on every line: written
    // once here, they are then copied, as AppendColoredRun would write them.
    textColoured_ = AppendSgr(textOn_, look.foreground, look.background, depth);
    padColoured_ = AppendSgr(padOn_, Color{}, look.background, depth);
  }

  // A frame edge as one coloured run, on a line of its own.
  void Edge(std::string_view left, std::string_view right) {
    line_.clear();
    line_ += frameOn_;
    line_ += left;
    std::size_t cells = layout_.contentWidth;
    if (pieces_) {
      while (cells > kChunk / 3) {
        AppendRepeated(line_, "─", kChunk / 3);
        cells -= kChunk / 3;
        HandOnIfLong();
      }
    }
    AppendRepeated(line_, "─", cells);
    line_ += right;
    if (!frameOn_.empty()) line_ += kSgrReset;
    out_.AddLine(line_, layout_.contentWidth + 2);
  }

  // One row of the text, coloured, padded when the layout says so, and framed.
  void PaintRow(std::string_view row, std::size_t width) {
    line_.clear();
    if (style_.framed) line_ += side_;
    line_ += textOn_;
    PaintText(row);
    if (textColoured_) line_ += kSgrReset;
    if (layout_.pad && width < layout_.contentWidth) {
      // The padding takes the background colour, never the foreground.
      line_ += padOn_;
      Spaces(layout_.contentWidth - width);
      if (padColoured_) line_ += kSgrReset;
      width = layout_.contentWidth;
    }
    if (style_.framed) {
      line_ += side_;
      width += 2;
    }
    out_.AddLine(line_, width);
  }

 private:
  static constexpr std::size_t kChunk = 1 << 15;

  void HandOnIfLong() {
    if (pieces_ && line_.size() >= kChunk) {
      out_.AddPiece(line_);
      line_.clear();
    }
  }
  void PaintText(std::string_view part) {
    if (pieces_ && part.size() >= kChunk) {
      out_.AddPiece(line_);
      line_.clear();
      out_.AddPiece(part);
      return;
    }
    line_ += part;
    HandOnIfLong();
  }
  void Spaces(std::size_t count) {
    if (pieces_) {
      while (count > kChunk) {
        line_.append(kChunk, ' ');
        count -= kChunk;
        HandOnIfLong();
      }
    }
    line_.append(count, ' ');
    HandOnIfLong();
  }

  const Style& style_;
  const BoxLayout& layout_;
  // Kept in the scratch, so that a long line costs its room once rather than on every
  // drawing.
  std::string& line_;
  BoxLines& out_;
  bool pieces_;
  std::string frameOn_;
  std::string side_;
  std::string textOn_;
  std::string padOn_;
  bool textColoured_ = false;
  bool padColoured_ = false;
};

}  // namespace

void RenderBox(const Style& look, std::string_view text, ColorDepth depth, RenderScratch& scratch,
               BoxLines& out) {
  std::string storage;
  const std::string_view normalised = Normalise(text, storage);
  const BoxLayout layout = ArrangeRows(look, normalised, scratch);
  const std::vector<std::string_view>& rows = scratch.rows;

  // Every line carries at most four colour switches of at most 40 bytes each.
  constexpr std::size_t kLineExtra = 4 * 40 + 2 * 3;
  const std::size_t width = layout.contentWidth;
  out.Begin(normalised.size() + rows.size() * (width + kLineExtra) +
                (look.framed ? 2 * (3 * width + kLineExtra) : 0),
            width + (look.framed ? 2 : 0));

  BoxPainter painter(look, depth, layout, scratch, out);
  if (look.framed) painter.Edge("┌", "┐");
  for (std::size_t i = 0; i < rows.size(); ++i) painter.PaintRow(rows[i], scratch.widths[i]);
  if (look.framed) painter.Edge("└", "┘");

  // A text of thousands of lines does not leave its room behind.
  if (rows.capacity() > kKeptLines) {
    std::vector<std::string>().swap(scratch.wrapped);
    std::vector<std::string_view>().swap(scratch.rows);
    std::vector<std::size_t>().swap(scratch.widths);
  }
}

std::string Render(const Style& look, std::string_view text, ColorDepth depth,
                   RenderScratch& scratch) {
  std::string out;
  TextLines lines(out);
  RenderBox(look, text, depth, scratch, lines);
  return out;
}

void RenderBlock(const Style& look, std::string_view text, ColorDepth depth, RenderScratch& scratch,
                 Block& rendered) {
  rendered.text.clear();
  rendered.lines.clear();
  rendered.width = 0;
  BlockLines lines(rendered);
  RenderBox(look, text, depth, scratch, lines);
}

}  // namespace brassvane
