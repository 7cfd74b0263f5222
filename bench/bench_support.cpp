#include "bench_support.hpp"

#include "console/output.hpp"
#include "state/game_state.hpp"

namespace brassvane::bench {

namespace {

OutputCount counted;
bool countingScreens = true;
std::uint64_t drawState = 0;

// A fixed sequence in place of the random source (splitmix64): every run draws the same.
std::int64_t NextDraw(std::int64_t lo, std::int64_t hi) {
  std::uint64_t z = (drawState += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
  return lo + static_cast<std::int64_t>(z % span);
}

void Count(std::string_view text) {
  counted.bytes += text.size();
  ++counted.writes;
  if (!countingScreens) return;
  // A clear ends in "2J"; the letter J is rare in the game's texts and never in a colour
  // switch, so looking for it skips the many escape characters of coloured output.
  for (std::size_t at = text.find('J', kClearScreen.size() - 1); at != std::string_view::npos;
       at = text.find('J', at + 1)) {
    if (text.compare(at + 1 - kClearScreen.size(), kClearScreen.size(), kClearScreen) == 0)
      ++counted.screens;
  }
}

}  // namespace

QuietGame::QuietGame(ColorDepth depth, bool countScreens) : console_(depth) {
  countingScreens = countScreens;
  console_.Output(Count);
  console_.Draws(NextDraw);
  Restart();
}

QuietGame::~QuietGame() {
  FlushOutput();
}

void QuietGame::Restart() {
  FlushOutput();
  counted = {};
  drawState = 0;
  ResetGameState();
}

const OutputCount& QuietGame::Output() const {
  FlushOutput();
  return counted;
}

}  // namespace brassvane::bench
