#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/block.hpp"
#include "console/box.hpp"
#include "console/color.hpp"
#include "console/join.hpp"
#include "console/style.hpp"

namespace brassvane {

// The boxes and joins drawn most recently, kept so that drawing one again costs a look-up:
// a game draws the same few boxes again and again. The store holds at most 64 results, and
// only small ones, within a budget of bytes, so a game fills it early on and its memory
// stays the same from then on; a long text is rendered anew each time, at a cost that grows
// with its length.
class RecentBoxes {
 public:
  static constexpr std::size_t kDefaultBudget = 1 << 19;

  explicit RecentBoxes(std::size_t budget = kDefaultBudget);

  // render(style, text) at `depth`. The view is valid until the next call of Render or Join.
  std::string_view Render(const Style& look, std::string_view text, ColorDepth depth);

  // The two texts rendered in their styles and joined side by side, handed to `deliver`; a
  // join too large to keep is handed on in pieces as it is drawn.
  void Join(const Style& leftStyle, std::string_view leftText, const Style& rightStyle,
            std::string_view rightText, ColorDepth depth, const TextWriter& deliver);

  // What the store holds: the bytes of its results, how many there are, and whether the
  // box of `text` in `look` at `depth` is among them.
  std::size_t StoredBytes() const { return stored_; }
  std::size_t StoredResults() const;
  bool Holds(const Style& look, std::string_view text, ColorDepth depth) const;

 private:
  static constexpr std::size_t kEntries = 64;
  static constexpr std::size_t kLargestText = 4096;
  static constexpr std::size_t kLargestResult = 16384;

  struct StoredBox {
    ColorDepth depth = ColorDepth::None;
    bool joined = false;
    Style leftStyle, rightStyle;
    std::string leftText, rightText, result;
  };

  std::string_view Get(const Style& leftStyle, std::string_view leftText, const Style* rightStyle,
                       std::string_view rightText, ColorDepth depth);
  bool Matches(const StoredBox& entry, const Style& leftStyle, std::string_view leftText,
               const Style* rightStyle, std::string_view rightText, ColorDepth depth) const;
  const Block& LeftBlock(const Style& look, std::string_view text, ColorDepth depth);
  std::size_t& Recall(const char* text, std::size_t size, const Style* look);
  void Evict(std::size_t i);
  std::size_t MakeRoom(std::size_t size);

  std::size_t budget_;
  std::array<std::size_t, kEntries> hashes_{};
  std::array<std::uint64_t, kEntries> used_{};  // when each entry was last used; 0: empty
  std::array<StoredBox, kEntries> entries_;
  std::string scratchResult_;
  std::array<std::size_t, 256> recall_{};
  RenderScratch scratch_;
  Block left_;
  Style leftStyle_;
  std::string leftText_;
  ColorDepth leftDepth_ = ColorDepth::None;
  bool haveLeft_ = false;
  std::size_t stored_ = 0;
  std::uint64_t clock_ = 0;
};

// The store of the current console, which every screen draws through.
RecentBoxes& TheRecentBoxes();

// TheRecentBoxes().Render and TheRecentBoxes().Join.
std::string_view RenderRecent(const Style& look, std::string_view text, ColorDepth depth);
void JoinRecent(const Style& leftStyle, std::string_view leftText, const Style& rightStyle,
                std::string_view rightText, ColorDepth depth, const TextWriter& deliver);

}  // namespace brassvane
