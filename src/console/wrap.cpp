#include "console/wrap.hpp"

#include "text/text.hpp"

namespace brassvane {

namespace {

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

}  // namespace

void WrapLine(std::string_view line, std::size_t width, std::vector<std::string>& lines,
              std::vector<std::size_t>& widths) {
  LineWrapper(width, lines, widths).Wrap(line);
}

}  // namespace brassvane
