#include "console/render.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>

#include "console/text.hpp"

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

constexpr std::size_t kKeptLines = 1024;

// Stands for "no piece callback": every line is handed on whole.
struct WholeLines {
  void operator()(std::string_view) const {}
};

// Renders the text line by line, handing each finished line (its bytes and its cell width) to
// `emit`. Before the first line, `begin` receives an upper estimate of the bytes to come and
// the width of the block: every line of a block is as wide as its content, plus the frame.
// With a `piece` callback, a line longer than a few tens of kilobytes goes out in pieces as
// it is made, the last of them through `emit`, so that a huge line is never held whole.
template <typename Emit, typename Begin, typename Piece = WholeLines>
void RenderLines(const Style& style, std::string_view text, ColorDepth depth, Emit emit,
                 Begin begin, Piece piece = {}) {
  constexpr bool kPieces = !std::is_same_v<Piece, WholeLines>;
  constexpr std::size_t kChunk = 1 << 15;
  std::string storage;
  const std::string_view normalised = Normalise(text, storage);

  // Kept from one rendering to the next, so that their room is allocated once; nothing calls
  // back into rendering while they are in use.
  static std::vector<std::string> wrapped;
  static std::vector<std::string_view> plain;
  static std::vector<std::size_t> plainWidths;
  wrapped.clear();
  plain.clear();
  plainWidths.clear();
  std::string_view rest = normalised;
  while (true) {
    const std::size_t feed = rest.find('\n');
    const std::string_view line = rest.substr(0, feed);
    if (style.width > 0) {
      WrapLine(line, style.width, wrapped, plainWidths);
    } else {
      plain.push_back(line);
      plainWidths.push_back(CellWidth(line));
    }
    if (feed == std::string_view::npos) break;
    rest.remove_prefix(feed + 1);
  }
  // Views are taken once the wrapped lines no longer move.
  if (style.width > 0) plain.assign(wrapped.begin(), wrapped.end());

  std::size_t contentWidth = style.width;
  for (std::size_t w : plainWidths) contentWidth = std::max(contentWidth, w);
  const bool pad = plain.size() > 1 || style.width > 0;

  const Color fg = ParseColor(style.foreground);
  const Color bg = ParseColor(style.background);
  const Color frameFg = ParseColor(style.frameForeground);
  const Color frameBg = ParseColor(style.frameBackground);

  // Every line carries at most four colour switches of at most 40 bytes each.
  constexpr std::size_t kLineExtra = 4 * 40 + 2 * 3;
  begin(normalised.size() + plain.size() * (contentWidth + kLineExtra) +
            (style.framed ? 2 * (3 * contentWidth + kLineExtra) : 0),
        contentWidth + (style.framed ? 2 : 0));

  // Kept too, so that a long line costs its room once rather than on every drawing.
  static std::string line;
  line.clear();
  auto handOnIfLong = [&] {
    if constexpr (kPieces) {
      if (line.size() >= kChunk) {
        piece(std::string_view(line));
        line.clear();
      }
    }
  };
  auto appendText = [&](std::string_view part) {
    if constexpr (kPieces) {
      if (part.size() >= kChunk) {
        piece(std::string_view(line));
        line.clear();
        piece(part);
        return;
      }
    }
    line += part;
    handOnIfLong();
  };
  auto appendSpaces = [&](std::size_t count) {
    if constexpr (kPieces) {
      while (count > kChunk) {
        line.append(kChunk, ' ');
        count -= kChunk;
        handOnIfLong();
      }
    }
    line.append(count, ' ');
    handOnIfLong();
  };
  // A frame edge as one coloured run, as AppendEdge writes it.
  auto appendEdge = [&](std::string_view left, std::string_view right, std::string_view on) {
    line += on;
    line += left;
    std::size_t cells = contentWidth;
    if constexpr (kPieces) {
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
    AppendSgr(frameOn, frameFg, frameBg, depth);
    appendEdge("┌", "┐", frameOn);
    emit(line, contentWidth + 2);
    side = frameOn;
    side += "│";
    if (!frameOn.empty()) side += kSgrReset;
  }

  // The colour switches of the text and of the padding are the same on every line: written
  // once here, they are then copied, as AppendColoredRun would write them.
  std::string textOn;
  const bool textColoured = AppendSgr(textOn, fg, bg, depth);
  std::string padOn;
  const bool padColoured = AppendSgr(padOn, Color{}, bg, depth);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    line.clear();
    if (style.framed) line += side;
    line += textOn;
    appendText(plain[i]);
    if (textColoured) line += kSgrReset;
    std::size_t width = plainWidths[i];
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
    emit(line, width);
  }

  if (style.framed) {
    line.clear();
    appendEdge("└", "┘", frameOn);
    emit(line, contentWidth + 2);
  }

  // A text of thousands of lines does not leave its room behind.
  if (plain.capacity() > kKeptLines) {
    std::vector<std::string>().swap(wrapped);
    std::vector<std::string_view>().swap(plain);
    std::vector<std::size_t>().swap(plainWidths);
  }
}

// A rendered block held as one text, each line a stretch of it: what a join needs, with no
// allocation per line.
struct FlatBlock {
  struct Line {
    std::size_t offset = 0, size = 0, width = 0;
  };
  std::string text;
  std::vector<Line> lines;
  std::size_t width = 0;
};

void RenderFlat(const Style& style, std::string_view text, ColorDepth depth, FlatBlock& block) {
  block.text.clear();
  block.lines.clear();
  block.width = 0;
  RenderLines(
      style, text, depth,
      [&](std::string_view line, std::size_t width) {
        block.lines.push_back({block.text.size(), line.size(), width});
        block.text += line;
        block.width = std::max(block.width, width);
      },
      [&](std::size_t bytes, std::size_t) { block.text.reserve(bytes); });
}

std::size_t Height(const Block& block) {
  return block.lines.size();
}
std::string_view LineAt(const Block& block, std::size_t i) {
  return block.lines[i];
}
std::size_t WidthAt(const Block& block, std::size_t i) {
  return block.widths[i];
}
std::size_t Height(const FlatBlock& block) {
  return block.lines.size();
}
std::string_view LineAt(const FlatBlock& block, std::size_t i) {
  return std::string_view(block.text).substr(block.lines[i].offset, block.lines[i].size);
}
std::size_t WidthAt(const FlatBlock& block, std::size_t i) {
  return block.lines[i].width;
}

template <typename Left, typename Right>
std::string JoinBlocks(const Left& left, const Right& right) {
  const std::size_t height = std::max(Height(left), Height(right));
  std::size_t size = height;
  auto measure = [&](const auto& block) {
    for (std::size_t i = 0; i < height; ++i) {
      const std::size_t width = i < Height(block) ? WidthAt(block, i) : 0;
      size += (i < Height(block) ? LineAt(block, i).size() : 0) +
              (block.width > width ? block.width - width : 0);
    }
  };
  measure(left);
  measure(right);
  std::string out;
  out.reserve(size);
  auto append = [&](const auto& block, std::size_t i) {
    std::size_t width = 0;
    if (i < Height(block)) {
      out += LineAt(block, i);
      width = WidthAt(block, i);
    }
    out.append(block.width - width, ' ');
  };
  for (std::size_t i = 0; i < height; ++i) {
    if (i > 0) out += '\n';
    append(left, i);
    append(right, i);
  }
  return out;
}

// JoinBlocks(left, RenderBlock(style, text, depth)), handed to `write` in pieces as the lines
// of the right block are drawn, rather than the whole block drawn first: a block of many
// megabytes never has to be held, nor copied, as a whole.
template <typename Write>
void JoinRenderedTo(const FlatBlock& left, const Style& style, std::string_view text,
                    ColorDepth depth, Write write) {
  constexpr std::size_t kPiece = 1 << 15;
  std::string out;
  out.reserve(2 * kPiece);
  std::size_t row = 0;
  std::size_t rightWidth = 0;
  auto appendLeft = [&](std::size_t i) {
    std::size_t width = 0;
    if (i < Height(left)) {
      out += LineAt(left, i);
      width = WidthAt(left, i);
    }
    out.append(left.width - width, ' ');
  };
  auto handOn = [&] {
    if (out.size() >= kPiece) {
      write(std::string_view(out));
      out.clear();
    }
  };
  // A line of the right block arrives in pieces when it is long; the left block's line goes
  // before its first piece.
  bool started = false;
  auto start = [&] {
    if (started) return;
    started = true;
    if (row > 0) out += '\n';
    appendLeft(row);
  };
  RenderLines(
      style, text, depth,
      [&](std::string_view line, std::size_t width) {
        start();
        out += line;
        out.append(rightWidth - width, ' ');
        ++row;
        started = false;
        handOn();
      },
      [&](std::size_t, std::size_t blockWidth) { rightWidth = blockWidth; },
      [&](std::string_view part) {
        start();
        if (part.size() >= kPiece) {
          // A long piece is handed on as it is, not copied first.
          write(std::string_view(out));
          out.clear();
          write(part);
        } else {
          out += part;
          handOn();
        }
      });
  for (; row < Height(left); ++row) {
    if (row > 0) out += '\n';
    appendLeft(row);
    out.append(rightWidth, ' ');
    handOn();
  }
  if (!out.empty()) write(std::string_view(out));
}

}  // namespace

void WrapLine(std::string_view line, std::size_t width, std::vector<std::string>& lines,
              std::vector<std::size_t>& widths) {
  LineWrapper(width, lines, widths).Wrap(line);
}

Block RenderBlock(const Style& style, std::string_view text, ColorDepth depth) {
  Block block;
  RenderLines(
      style, text, depth,
      [&](std::string_view line, std::size_t width) {
        block.lines.emplace_back(line);
        block.widths.push_back(width);
        block.width = std::max(block.width, width);
      },
      [](std::size_t, std::size_t) {});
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
  // The same bytes as BlockText(RenderBlock(...)), written straight into one text.
  std::string out;
  bool first = true;
  RenderLines(
      style, text, depth,
      [&](std::string_view line, std::size_t) {
        if (!first) out += '\n';
        first = false;
        out += line;
      },
      [&](std::size_t bytes, std::size_t) { out.reserve(bytes); });
  return out;
}

std::string JoinSideBySide(const Block& left, const Block& right) {
  return JoinBlocks(left, right);
}

namespace {

// Byte-wise equality, written out so that the common case, texts of different lengths or
// short ones, costs no call.
bool Same(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

// A style held by value, so that a stored result never depends on storage it does not own.
struct StyleKey {
  bool framed = false;
  std::size_t width = 0;
  std::string foreground, background, frameForeground, frameBackground;

  void Assign(const Style& style) {
    framed = style.framed;
    width = style.width;
    foreground.assign(style.foreground);
    background.assign(style.background);
    frameForeground.assign(style.frameForeground);
    frameBackground.assign(style.frameBackground);
  }
  bool Matches(const Style& style) const {
    return framed == style.framed && width == style.width && Same(foreground, style.foreground) &&
           Same(background, style.background) && Same(frameForeground, style.frameForeground) &&
           Same(frameBackground, style.frameBackground);
  }
};

// The 64 results drawn most recently, any of which a new one may replace, found by a cheap
// hash: the boxes a game
// draws again and again, and few enough that a game fills the store in its first few
// thousand answers and its memory stays the same from then on. Only small texts are kept,
// within a fixed budget of bytes: a long text is rendered anew each time, at a cost that
// grows with its length.
class RecentResults {
 public:
  std::string_view Get(const Style& leftStyle, std::string_view leftText, const Style* rightStyle,
                       std::string_view rightText, ColorDepth depth) {
    const bool joined = rightStyle != nullptr;
    const bool keep = leftText.size() + rightText.size() <= kLargestText;
    ++clock_;
    // The last uncached result is no longer needed once another call comes; a large one is
    // not kept beyond that.
    if (scratch_.capacity() > kLargestResult) std::string().swap(scratch_);
    auto matches = [&](const Entry& entry) {
      return entry.depth == depth && entry.joined == joined && Same(entry.leftText, leftText) &&
             Same(entry.rightText, rightText) && entry.leftStyle.Matches(leftStyle) &&
             (!joined || entry.rightStyle.Matches(*rightStyle));
    };
    std::size_t hash = 0;
    std::size_t& recalled = Recall(leftText.data(), leftText.size(), &leftStyle);
    if (keep) {
      // Most boxes are drawn from the same text in the same place as last time: the entry
      // found for it then is tried first, and taken only if it matches in full.
      if (recalled < kEntries && used_[recalled] != 0 && matches(entries_[recalled])) {
        used_[recalled] = clock_;
        return entries_[recalled].result;
      }
      hash = Hash(leftText, rightText, joined, depth);
      for (std::size_t i = 0; i < kEntries; ++i) {
        if (hashes_[i] != hash || used_[i] == 0) continue;
        if (matches(entries_[i])) {
          used_[i] = clock_;
          recalled = i;
          return entries_[i].result;
        }
      }
    }
    std::string result;
    if (joined) {
      JoinRenderedTo(LeftBlock(leftStyle, leftText, depth), *rightStyle, rightText, depth,
                     [&](std::string_view piece) { result += piece; });
    } else {
      result = Render(leftStyle, leftText, depth);
    }
    if (!keep || result.size() > kLargestResult) {
      scratch_ = std::move(result);
      return scratch_;
    }
    const std::size_t i = MakeRoom(result.size());
    recalled = i;
    Entry& entry = entries_[i];
    used_[i] = clock_;
    hashes_[i] = hash;
    entry.depth = depth;
    entry.joined = joined;
    entry.leftStyle.Assign(leftStyle);
    entry.leftText.assign(leftText);
    if (joined) entry.rightStyle.Assign(*rightStyle);
    entry.rightText.assign(rightText);
    entry.result = std::move(result);
    entry.result.shrink_to_fit();
    stored_ += entry.result.size();
    return entry.result;
  }

  // A join too large to keep, handed on in pieces as it is drawn.
  void StreamJoin(const Style& leftStyle, std::string_view leftText, const Style& rightStyle,
                  std::string_view rightText, ColorDepth depth,
                  const std::function<void(std::string_view)>& write) {
    if (scratch_.capacity() > kLargestResult) std::string().swap(scratch_);
    JoinRenderedTo(LeftBlock(leftStyle, leftText, depth), rightStyle, rightText, depth, write);
  }
  static bool Keeps(std::size_t textBytes) { return textBytes <= kLargestText; }

 private:
  static constexpr std::size_t kEntries = 64;
  static constexpr std::size_t kLargestText = 4096;
  static constexpr std::size_t kLargestResult = 16384;
  static constexpr std::size_t kBudget = 1 << 19;

  struct Entry {
    ColorDepth depth = ColorDepth::None;
    bool joined = false;
    StyleKey leftStyle, rightStyle;
    std::string leftText, rightText, result;
  };

  // Picks out the candidates cheaply, from the lengths and a few bytes at both ends and in
  // the middle; a candidate is then compared in full.
  static std::size_t Hash(std::string_view left, std::string_view right, bool joined,
                          ColorDepth depth) {
    std::uint64_t h = (static_cast<std::uint64_t>(depth) << 1) | (joined ? 1 : 0);
    for (std::string_view text : {left, right}) {
      h = Mix(h, text.size());
      if (text.empty()) continue;
      h = Mix(h, Sample(text, 0));
      h = Mix(h, Sample(text, text.size() / 2));
      h = Mix(h, Sample(text, text.size() > 8 ? text.size() - 8 : 0));
    }
    return static_cast<std::size_t>(h);
  }
  static std::uint64_t Sample(std::string_view text, std::size_t at) {
    std::uint64_t v = 0;
    if (text.size() - at >= 8) {
      std::memcpy(&v, text.data() + at, 8);
    } else {
      for (std::size_t i = at; i < text.size(); ++i)
        v = v << 8 | static_cast<unsigned char>(text[i]);
    }
    return v;
  }
  static std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h = (h ^ v) * 0x9e3779b97f4a7c15ULL;
    return h ^ (h >> 29);
  }

  // The left block of the last join: the headquarters screen joins the same menu box to a
  // stats box that changes, so the menu box is rendered once.
  const FlatBlock& LeftBlock(const Style& style, std::string_view text, ColorDepth depth) {
    if (!haveLeft_ || leftDepth_ != depth || !Same(leftText_, text) || !leftStyle_.Matches(style)) {
      RenderFlat(style, text, depth, left_);
      leftStyle_.Assign(style);
      leftText_.assign(text);
      leftDepth_ = depth;
      haveLeft_ = text.size() <= kLargestText;
    }
    return left_;
  }

  // Where the entry for a text at this address, of this length and in this style was found
  // last; only a guess, to be checked.
  std::size_t& Recall(const char* text, std::size_t size, const Style* style) {
    const auto key = reinterpret_cast<std::uintptr_t>(text) ^ (size << 20) ^
                     (reinterpret_cast<std::uintptr_t>(style) << 7);
    return recall_[(key ^ (key >> 9) ^ (key >> 17)) % recall_.size()];
  }

  // An emptied entry gives its memory back, so that what the store holds is what its
  // results need, not the most its entries ever held.
  void Evict(std::size_t i) {
    stored_ -= entries_[i].result.size();
    entries_[i] = Entry();
    used_[i] = 0;
  }

  // Empties the least recently used entry, and as many others as it takes for `size` more
  // bytes to fit the budget; returns the first emptied entry.
  std::size_t MakeRoom(std::size_t size) {
    std::size_t victim = 0;
    for (std::size_t i = 1; i < kEntries; ++i) {
      if (used_[i] < used_[victim]) victim = i;
    }
    if (used_[victim] != 0) Evict(victim);
    while (stored_ + size > kBudget) {
      std::size_t oldest = kEntries;
      for (std::size_t i = 0; i < kEntries; ++i) {
        if (used_[i] != 0 && (oldest == kEntries || used_[i] < used_[oldest])) oldest = i;
      }
      Evict(oldest);
    }
    return victim;
  }

  std::array<std::size_t, kEntries> hashes_{};
  std::array<std::uint64_t, kEntries> used_{};  // when each entry was last used; 0: empty
  std::array<Entry, kEntries> entries_;
  std::string scratch_;
  std::array<std::size_t, 256> recall_ = [] {
    std::array<std::size_t, 256> none{};
    none.fill(kEntries);
    return none;
  }();
  FlatBlock left_;
  StyleKey leftStyle_;
  std::string leftText_;
  ColorDepth leftDepth_ = ColorDepth::None;
  bool haveLeft_ = false;
  std::size_t stored_ = 0;
  std::uint64_t clock_ = 0;
};

RecentResults& Recent() {
  static RecentResults recent;
  return recent;
}

}  // namespace

std::string_view RenderRecent(const Style& style, std::string_view text, ColorDepth depth) {
  return Recent().Get(style, text, nullptr, {}, depth);
}

void JoinRecent(const Style& leftStyle, std::string_view leftText, const Style& rightStyle,
                std::string_view rightText, ColorDepth depth,
                const std::function<void(std::string_view)>& write) {
  if (RecentResults::Keeps(leftText.size() + rightText.size())) {
    write(Recent().Get(leftStyle, leftText, &rightStyle, rightText, depth));
  } else {
    Recent().StreamJoin(leftStyle, leftText, rightStyle, rightText, depth, write);
  }
}

}  // namespace brassvane
