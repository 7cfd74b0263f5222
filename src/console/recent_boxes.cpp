#include "console/recent_boxes.hpp"

#include <algorithm>
#include <cstring>

#include "console/console.hpp"
#include "console/output.hpp"

namespace brassvane {

namespace {

// Byte-wise equality, written out so that the common case, texts of different lengths or
// short ones, costs no call.
bool Same(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

std::uint64_t Sample(std::string_view text, std::size_t at) {
  std::uint64_t v = 0;
  if (text.size() - at >= 8) {
    std::memcpy(&v, text.data() + at, 8);
  } else {
    for (std::size_t i = at; i < text.size(); ++i) {
      v = v << 8 | static_cast<unsigned char>(text[i]);
    }
  }
  return v;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h = (h ^ v) * 0x9e3779b97f4a7c15ULL;
  return h ^ (h >> 29);
}

// Picks out the candidates cheaply, from the lengths and a few bytes at both ends and in the
// middle; a candidate is then compared in full.
std::size_t KeyHash(std::string_view left, std::string_view right, bool joined, ColorDepth depth) {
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

}  // namespace

RecentBoxes::RecentBoxes(std::size_t budget) : budget_(budget) {
  recall_.fill(kEntries);
}

std::size_t RecentBoxes::StoredResults() const {
  std::size_t n = 0;
  for (std::uint64_t used : used_) n += used != 0 ? 1 : 0;
  return n;
}

bool RecentBoxes::Holds(const Style& look, std::string_view text, ColorDepth depth) const {
  for (std::size_t i = 0; i < kEntries; ++i) {
    if (used_[i] != 0 && Matches(entries_[i], look, text, nullptr, {}, depth)) return true;
  }
  return false;
}

std::string_view RecentBoxes::Render(const Style& look, std::string_view text, ColorDepth depth) {
  return Get(look, text, nullptr, {}, depth);
}

void RecentBoxes::Join(const Style& leftStyle, std::string_view leftText, const Style& rightStyle,
                       std::string_view rightText, ColorDepth depth, const TextWriter& deliver) {
  if (leftText.size() + rightText.size() <= kLargestText) {
    deliver(Get(leftStyle, leftText, &rightStyle, rightText, depth));
    return;
  }
  if (scratchResult_.capacity() > kLargestResult) std::string().swap(scratchResult_);
  JoinStreamed(LeftBlock(leftStyle, leftText, depth), rightStyle, rightText, depth, scratch_,
               deliver);
}

bool RecentBoxes::Matches(const StoredBox& entry, const Style& leftStyle, std::string_view leftText,
                          const Style* rightStyle, std::string_view rightText,
                          ColorDepth depth) const {
  const bool joined = rightStyle != nullptr;
  return entry.depth == depth && entry.joined == joined && Same(entry.leftText, leftText) &&
         Same(entry.rightText, rightText) && entry.leftStyle == leftStyle &&
         (!joined || entry.rightStyle == *rightStyle);
}

std::string_view RecentBoxes::Get(const Style& leftStyle, std::string_view leftText,
                                  const Style* rightStyle, std::string_view rightText,
                                  ColorDepth depth) {
  const bool joined = rightStyle != nullptr;
  const bool storable = leftText.size() + rightText.size() <= kLargestText;
  ++clock_;
  // The last result not kept is no longer needed once another call comes; a large one is not
  // held beyond that.
  if (scratchResult_.capacity() > kLargestResult) std::string().swap(scratchResult_);
  std::size_t hash = 0;
  std::size_t& recalled = Recall(leftText.data(), leftText.size(), &leftStyle);
  if (storable) {
    // Most boxes are drawn from the same text in the same place as last time: the entry
    // found for it then is tried first, and taken only if it matches in full.
    if (recalled < kEntries && used_[recalled] != 0 &&
        Matches(entries_[recalled], leftStyle, leftText, rightStyle, rightText, depth)) {
      used_[recalled] = clock_;
      return entries_[recalled].result;
    }
    hash = KeyHash(leftText, rightText, joined, depth);
    for (std::size_t i = 0; i < kEntries; ++i) {
      if (hashes_[i] != hash || used_[i] == 0) continue;
      if (Matches(entries_[i], leftStyle, leftText, rightStyle, rightText, depth)) {
        used_[i] = clock_;
        recalled = i;
        return entries_[i].result;
      }
    }
  }
  std::string result;
  if (joined) {
    JoinStreamed(LeftBlock(leftStyle, leftText, depth), *rightStyle, rightText, depth, scratch_,
                 [&](std::string_view piece) { result += piece; });
  } else {
    result = brassvane::Render(leftStyle, leftText, depth, scratch_);
  }
  if (!storable || result.size() > std::min(kLargestResult, budget_)) {
    scratchResult_ = std::move(result);
    return scratchResult_;
  }
  const std::size_t i = MakeRoom(result.size());
  recalled = i;
  StoredBox& entry = entries_[i];
  used_[i] = clock_;
  hashes_[i] = hash;
  entry.depth = depth;
  entry.joined = joined;
  entry.leftStyle = leftStyle;
  entry.leftText.assign(leftText);
  entry.rightStyle = joined ? *rightStyle : Style{};
  entry.rightText.assign(rightText);
  entry.result = std::move(result);
  entry.result.shrink_to_fit();
  stored_ += entry.result.size();
  return entry.result;
}

// The left block of the last join: the headquarters screen joins the same menu box to a
// stats box that changes, so the menu box is rendered once.
const Block& RecentBoxes::LeftBlock(const Style& look, std::string_view text, ColorDepth depth) {
  if (!haveLeft_ || leftDepth_ != depth || !Same(leftText_, text) || leftStyle_ != look) {
    RenderBlock(look, text, depth, scratch_, left_);
    leftStyle_ = look;
    leftText_.assign(text);
    leftDepth_ = depth;
    haveLeft_ = text.size() <= kLargestText;
  }
  return left_;
}

// Where the entry for a text at this address, of this length and in this style was found
// last; only a guess, to be checked.
std::size_t& RecentBoxes::Recall(const char* text, std::size_t size, const Style* look) {
  const auto key = reinterpret_cast<std::uintptr_t>(text) ^ (size << 20) ^
                   (reinterpret_cast<std::uintptr_t>(look) << 7);
  return recall_[(key ^ (key >> 9) ^ (key >> 17)) % recall_.size()];
}

// An emptied entry gives its memory back, so that what the store holds is what its results
// need, not the most its entries ever held.
void RecentBoxes::Evict(std::size_t i) {
  stored_ -= entries_[i].result.size();
  entries_[i] = StoredBox();
  used_[i] = 0;
}

// Empties the least recently used entry, and as many others as it takes for `size` more
// bytes to fit the budget; returns the first emptied entry.
std::size_t RecentBoxes::MakeRoom(std::size_t size) {
  std::size_t victim = 0;
  for (std::size_t i = 1; i < kEntries; ++i) {
    if (used_[i] < used_[victim]) victim = i;
  }
  if (used_[victim] != 0) Evict(victim);
  while (stored_ + size > budget_) {
    std::size_t oldest = kEntries;
    for (std::size_t i = 0; i < kEntries; ++i) {
      if (used_[i] != 0 && (oldest == kEntries || used_[i] < used_[oldest])) oldest = i;
    }
    Evict(oldest);
  }
  return victim;
}

RecentBoxes& TheRecentBoxes() {
  return Console::Current().boxes;
}

std::string_view RenderRecent(const Style& look, std::string_view text, ColorDepth depth) {
  return TheRecentBoxes().Render(look, text, depth);
}

void JoinRecent(const Style& leftStyle, std::string_view leftText, const Style& rightStyle,
                std::string_view rightText, ColorDepth depth, const TextWriter& deliver) {
  // A reader hears the left box whole and then the right one, not the rows they share.
  Narrate(leftText);
  if (!leftText.empty() && leftText.back() != '\n') Narrate("\n");
  NarrateNewBlock();
  Narrate(rightText);
  const DrawingOnly rowsOnly;
  TheRecentBoxes().Join(leftStyle, leftText, rightStyle, rightText, depth, deliver);
}

}  // namespace brassvane
