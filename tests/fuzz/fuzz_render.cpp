// The renderer on arbitrary text in every style of the game and in one more style chosen by
// the input. Checked on every block: the widths it reports are the cells its lines take;
// every line of a framed block has the same width and the frame is whole; a style with a
// width gives a box of that width (plus two for the frame) whatever the text; every byte of the
// text comes out unchanged (only spaces at line breaks may go); colour changes nothing but
// the escape sequences; two blocks joined side by side give lines of the summed width; and
// the store of recent boxes gives exactly what rendering afresh gives.
//
// Input: byte 0 is the width of the extra style (0 to 100) and the colour depth compared
// with none; byte 1 the extra style's frame and colours; byte 2 where the text is split for
// the side-by-side join; the rest is the text.

#include <array>
#include "fuzz_target.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/color.hpp"
#include "console/recent_boxes.hpp"
#include "console/style.hpp"
#include "text/text.hpp"
#include "support/console_scope.hpp"
#include "support/reference_render.hpp"

namespace {

using brassvane::Block;
using brassvane::ColorDepth;
using brassvane::Style;

[[noreturn]] void Fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "fuzz_render: %s [", what);
  for (char c : detail.substr(0, 200)) std::fprintf(stderr, "%02x", static_cast<unsigned char>(c));
  std::fprintf(stderr, "]\n");
  std::abort();
}

#define CHECK(cond, detail)           \
  do {                                \
    if (!(cond)) Fail(#cond, detail); \
  } while (0)

constexpr std::string_view kTop = "┌", kTopRight = "┐", kBottom = "└", kBottomRight = "┘";
constexpr std::string_view kSide = "│", kEdge = "─";

constexpr std::array<ColorDepth, 3> kColourDepths{ColorDepth::Ansi16, ColorDepth::Ansi256,
                                                  ColorDepth::TrueColor};

constexpr std::array<std::string_view, 6> kColourValues{"",        "63",     "#f20b0bff",
                                                        "#0000FF", "0000FF", "#13820bff "};

bool StartsWith(std::string_view s, std::string_view p) {
  return s.substr(0, p.size()) == p;
}
bool EndsWith(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

// The text without the select-graphic-rendition sequences in it.
std::string WithoutSgr(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t from = 0;
  for (std::size_t i = s.find('\033'); i != std::string_view::npos; i = s.find('\033', i + 1)) {
    if (i + 1 >= s.size() || s[i + 1] != '[') continue;
    std::size_t j = i + 2;
    while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) ++j;
    if (j < s.size() && s[j] == 'm') {
      out.append(s, from, i - from);
      from = j + 1;
      i = j;
    }
  }
  out.append(s, from);
  return out;
}

// What of a text must survive rendering: everything but spaces and line feeds, after tabs
// became spaces and CR LF a line feed.
std::string Substance(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n') continue;
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += c;
  }
  return out;
}

void CheckBlock(const Style& style, std::string_view text, ColorDepth depth) {
  const Block block = brassvane::RenderBlock(style, text, ColorDepth::None);
  CHECK(!block.lines.empty(), text);
  std::size_t widest = 0;
  for (std::size_t i = 0; i < block.lines.size(); ++i) {
    CHECK(brassvane::CellWidth(block.LineAt(i)) == block.lines[i].width, block.LineAt(i));
    widest = std::max(widest, block.lines[i].width);
  }
  CHECK(widest == block.width, text);

  const std::size_t frame = style.framed ? 2 : 0;
  if (style.framed) {
    CHECK(block.lines.size() >= 3, text);
    const std::string_view top = block.LineAt(0);
    const std::string_view bottom = block.LineAt(block.lines.size() - 1);
    std::string edge;
    for (std::size_t i = 0; i + 2 < block.width; ++i) edge += kEdge;
    CHECK(top == std::string(kTop) + edge + std::string(kTopRight), top);
    CHECK(bottom == std::string(kBottom) + edge + std::string(kBottomRight), bottom);
  }
  const bool padded = block.lines.size() - frame > 1 || style.width > 0;
  for (std::size_t i = frame / 2; i < block.lines.size() - frame / 2; ++i) {
    const std::string_view line = block.LineAt(i);
    if (style.framed) CHECK(StartsWith(line, kSide) && EndsWith(line, kSide), line);
    if (style.framed || padded) CHECK(block.lines[i].width == block.width, line);
  }
  // A fixed width holds whatever the text: only a wide character can overflow a width of 1.
  if (style.width >= 2) CHECK(block.width == style.width + frame, text);

  // No byte of the text is lost, added or changed.
  std::string content;
  for (std::size_t i = frame / 2; i < block.lines.size() - frame / 2; ++i) {
    std::string_view line = block.LineAt(i);
    if (style.framed) line = line.substr(kSide.size(), line.size() - 2 * kSide.size());
    content += line;
  }
  CHECK(Substance(content) == Substance(text), text);

  // Colour adds escape sequences and nothing else; the widths do not change.
  const std::string plain = WithoutSgr(brassvane::BlockText(block));
  const Block coloured = brassvane::RenderBlock(style, text, depth);
  CHECK(coloured.lines.size() == block.lines.size(), text);
  for (std::size_t i = 0; i < block.lines.size(); ++i) {
    CHECK(coloured.lines[i].width == block.lines[i].width, text);
  }
  CHECK(WithoutSgr(brassvane::BlockText(coloured)) == plain, text);
}

void CheckJoin(const Style& left, std::string_view leftText, const Style& right,
               std::string_view rightText) {
  const Block a = brassvane::RenderBlock(left, leftText, ColorDepth::None);
  const Block b = brassvane::RenderBlock(right, rightText, ColorDepth::None);
  const std::string joined = brassvane::JoinSideBySide(a, b);
  std::size_t lines = 0;
  std::string_view rest = joined;
  while (true) {
    const std::size_t feed = rest.find('\n');
    const std::string_view line = rest.substr(0, feed);
    CHECK(brassvane::CellWidth(line) == a.width + b.width, line);
    ++lines;
    if (feed == std::string_view::npos) break;
    rest.remove_prefix(feed + 1);
  }
  CHECK(lines == std::max(a.lines.size(), b.lines.size()), joined);
}

// The store of recent results must give exactly what rendering afresh gives, whether it
// finds the box there or not, and whatever it held before.
void CheckRecent(const Style& style, std::string_view text, std::string_view other,
                 ColorDepth depth) {
  const std::string fresh = brassvane::Render(style, text, depth);
  CHECK(brassvane::RenderRecent(style, text, depth) == fresh, text);
  CHECK(brassvane::RenderRecent(style, other, depth) == brassvane::Render(style, other, depth),
        other);
  CHECK(brassvane::RenderRecent(style, text, depth) == fresh, text);
  // The same text held in another place is the same box.
  const std::string copy(text);
  CHECK(brassvane::RenderRecent(style, copy, depth) == fresh, text);
}

void CheckJoinRecent(const Style& left, std::string_view leftText, const Style& right,
                     std::string_view rightText, ColorDepth depth) {
  const std::string fresh =
      brassvane::JoinSideBySide(brassvane::RenderBlock(left, leftText, depth),
                                brassvane::RenderBlock(right, rightText, depth));
  for (int pass = 0; pass < 2; ++pass) {
    std::string joined;
    brassvane::JoinRecent(left, leftText, right, rightText, depth,
                          [&](std::string_view piece) { joined += piece; });
    CHECK(joined == fresh, leftText);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // One console, and so one store of recent boxes, for the whole run, as the game has.
  static brassvane::testing::ConsoleScope console;
  const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);

  Style extra;
  extra.width = data[0] % 101;
  extra.framed = (data[1] & 1) != 0;
  extra.foreground = brassvane::ParseColor(kColourValues[(data[1] >> 1) % kColourValues.size()]);
  extra.background = brassvane::ParseColor(kColourValues[(data[1] >> 4) % kColourValues.size()]);
  extra.frameForeground =
      brassvane::ParseColor(kColourValues[(data[1] >> 2) % kColourValues.size()]);
  extra.frameBackground =
      brassvane::ParseColor(kColourValues[(data[1] >> 5) % kColourValues.size()]);

  static constexpr Style kOfficer = brassvane::MakeStyle(false, 0, "0000FF", "", "", "");
  const std::array<const Style*, 10> gameStyles{&brassvane::borderStyle, &brassvane::titleStyle,
                                                &brassvane::storyStyle,  &brassvane::propertyStyle,
                                                &brassvane::pinkStyle,   &brassvane::eventStyle,
                                                &brassvane::statsStyle,  &brassvane::redStyle,
                                                &brassvane::greenStyle,  &kOfficer};
  const ColorDepth depth = kColourDepths[data[0] / 101];
  for (const Style* style : gameStyles) CheckBlock(*style, text, depth);
  CheckBlock(extra, text, depth);

  const std::size_t split = text.size() * data[2] / 256;
  // The store is checked on one style of the game and the extra one per input, at no colour
  // or the chosen depth, which keeps the executions many.
  const ColorDepth recentDepth = (data[1] & 0x80) != 0 ? depth : ColorDepth::None;
  CheckRecent(*gameStyles[data[2] % gameStyles.size()], text, text.substr(split), recentDepth);
  CheckRecent(extra, text, text.substr(0, split), recentDepth);
  CheckJoinRecent(brassvane::borderStyle, text.substr(0, split), brassvane::statsStyle,
                  text.substr(split), recentDepth);
  CheckJoinRecent(extra, text, brassvane::borderStyle, text.substr(split), recentDepth);
  CheckJoin(brassvane::borderStyle, text.substr(0, split), brassvane::statsStyle,
            text.substr(split));
  CheckJoin(extra, text.substr(split), brassvane::storyStyle, text.substr(0, split));
  return 0;
}
