// The whole game in-process on arbitrary input, with random draws answered from the input:
// start-up, the main menu and every location reachable from it. Whatever the bytes, the
// game must end, at the end of the input at the latest, with the game-over screen and its
// final pause as the last thing written; every frame it draws must close and no colour may
// run past the end of a line; no draw may have an empty range; and the game may not run
// away, printing or drawing without reading.
//
// Input: byte 0 chooses the colour depth (bits 0 and 1) and whether a coloured transcript is
// checked (bit 2); byte 1 the number of draw bytes (0 to 64) that follow it, which answer
// the draws in turn (a fixed pattern answers when there are none); the rest is what
// standard input holds.

#include "fuzz_target.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/color.hpp"
#include "console/input.hpp"
#include "console/output.hpp"
#include "console/random.hpp"
#include "console/style.hpp"
#include "text/text.hpp"
#include "headquarters/main_menu.hpp"
#include "state/game_state.hpp"
#include "support/console_scope.hpp"
#include "support/reference_render.hpp"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "fuzz_game: %s\n%.*s\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

struct Session {
  bool keepTranscript = false;
  std::string transcript;  // everything written, when the frames are to be checked
  std::size_t written = 0;
  std::size_t outputLimit = 0;
  std::string tail;  // the last bytes written
  std::string_view drawBytes;
  std::size_t draws = 0;
  std::size_t drawLimit = 0;
};

Session session;

constexpr std::size_t kTail = 16 * 1024;
constexpr std::size_t kTranscriptLimit = 8 << 20;

// The first two bytes of every frame character (U+2500 to U+253F): a name that holds them
// could draw what passes for a frame.
constexpr std::string_view kFrameBytes = "\xe2\x94";

// Every framed block written, the headquarters' joined pair included, has lines of one
// width from its top edge to the bottom edge that closes it, each ending on the frame. A top
// edge may follow a prompt on its line, since the player's Enter is not in the transcript.
void CheckFrames(std::string_view transcript) {
  bool inBox = false;
  std::size_t width = 0;
  for (std::size_t start = 0; start < transcript.size();) {
    std::size_t end = transcript.find('\n', start);
    if (end == std::string_view::npos) end = transcript.size();
    std::string_view line = transcript.substr(start, end - start);
    start = end + 1;
    if (!inBox) {
      const std::size_t top = line.find("┌");
      if (top == std::string_view::npos) continue;
      line.remove_prefix(top);
      inBox = true;
      width = brassvane::CellWidth(line);
    }
    while (line.substr(0, brassvane::kClearScreen.size()) == brassvane::kClearScreen)
      line.remove_prefix(brassvane::kClearScreen.size());
    if (brassvane::CellWidth(line) != width) Fail("a framed line of another width", line);
    const std::string_view last = line.substr(line.size() < 3 ? 0 : line.size() - 3);
    if (last != "│" && last != "┐" && last != "┘") Fail("a framed line left open", line);
    if (line.find("└") != std::string_view::npos && line.find("│") == std::string_view::npos) {
      inBox = false;
    }
  }
  if (inBox) Fail("a frame is not closed at the end");
}

void Sink(std::string_view text) {
  session.written += text.size();
  if (session.written > session.outputLimit) Fail("the game writes without end", session.tail);
  // A transcript too long to keep is dropped, and so is one whose name holds frame bytes:
  // stray bytes that the name's cleaning brings together can make a frame character too,
  // which would pass for a frame as a typed one would.
  if (session.keepTranscript &&
      (session.transcript.size() + text.size() > kTranscriptLimit ||
       brassvane::game.PlayerName.find(kFrameBytes) != std::string::npos)) {
    session.keepTranscript = false;
    session.transcript.clear();
  }
  if (session.keepTranscript) session.transcript += text;
  session.tail += text;
  if (session.tail.size() > 2 * kTail) session.tail.erase(0, session.tail.size() - kTail);
}

std::int64_t AnswerDraw(std::int64_t lo, std::int64_t hi) {
  if (lo > hi) Fail("a draw with an empty range");
  if (++session.draws > session.drawLimit) Fail("the game draws without end");
  std::uint64_t value;
  if (session.drawBytes.empty()) {
    value = session.draws * 2654435761u;
  } else {
    const std::size_t at = (session.draws - 1) % session.drawBytes.size();
    value = static_cast<unsigned char>(session.drawBytes[at]) |
            static_cast<unsigned>(
                static_cast<unsigned char>(session.drawBytes[(at + 1) % session.drawBytes.size()]))
                << 8;
  }
  const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
  const std::uint64_t offset = span == UINT64_MAX ? value : value % (span + 1);
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + offset);
}

// The select-graphic-rendition sequence starting at `at`, or an empty view.
std::string_view SgrAt(std::string_view s, std::size_t at) {
  if (at + 1 >= s.size() || s[at] != '\033' || s[at + 1] != '[') return {};
  std::size_t end = at + 2;
  while (end < s.size() && ((s[end] >= '0' && s[end] <= '9') || s[end] == ';')) ++end;
  if (end >= s.size() || s[end] != 'm') return {};
  return s.substr(at, end + 1 - at);
}

std::string WithoutSgr(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t from = 0;
  for (std::size_t at = s.find('\033'); at != std::string_view::npos; at = s.find('\033', at + 1)) {
    const std::string_view sgr = SgrAt(s, at);
    if (sgr.empty()) continue;
    out.append(s, from, at - from);
    from = at + sgr.size();
  }
  out.append(s, from);
  return out;
}

// No colour runs across a line break: a line whose text is coloured ends it with a reset.
void CheckColourRuns(std::string_view transcript) {
  for (std::size_t start = 0; start < transcript.size();) {
    std::size_t end = transcript.find('\n', start);
    if (end == std::string_view::npos) end = transcript.size();
    const std::string_view line = transcript.substr(start, end - start);
    start = end + 1;
    std::string_view last;
    for (std::size_t at = line.find('\033'); at != std::string_view::npos;
         at = line.find('\033', at + 1)) {
      if (const std::string_view sgr = SgrAt(line, at); !sgr.empty()) last = sgr;
    }
    if (!last.empty() && last != "\033[0m") Fail("a colour left on at the end of a line", line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto depth = static_cast<brassvane::ColorDepth>(data[0] & 3);
  const std::size_t drawCount = std::min<std::size_t>(data[1] % 65, size - 2);
  const std::string_view draws(reinterpret_cast<const char*>(data) + 2, drawCount);
  const std::string input(reinterpret_cast<const char*>(data) + 2 + drawCount,
                          size - 2 - drawCount);

  // Generous bounds: a typed word brings at most a few screens, each a few kilobytes.
  session = Session{};
  session.outputLimit = (1u << 20) + 64 * 1024 * input.size();
  session.drawLimit = 1000 + 64 * input.size();
  session.drawBytes = draws;
  // Frame characters typed by the player would pass for frames, and escape sequences in a
  // name would be taken for the game's colours: the transcript is checked without them.
  // Checking costs more than the game; coloured transcripts are checked for half the inputs.
  session.keepTranscript = input.find(kFrameBytes) == std::string::npos &&
                           (depth == brassvane::ColorDepth::None ||
                            ((data[0] & 4) != 0 && input.find('\033') == std::string::npos));

  brassvane::ResetGameState();
  // One console for the whole run, as the game has.
  static brassvane::testing::ConsoleScope console;
  console.Depth(depth);
  console.Output(Sink);
  console.Draws(AnswerDraw);
  console.Input(input);

  const int status = brassvane::RunGame();
  brassvane::FlushOutput();

  if (status != 0) Fail("the game ended with a status other than 0");
  const std::string pause =
      brassvane::Render(brassvane::statsStyle, "Mash the 'Enter' key!", depth) + "\n";
  const std::string_view tail = session.tail;
  if (tail.size() < pause.size() || tail.substr(tail.size() - pause.size()) != pause) {
    Fail("the game did not end with the final pause", tail);
  }
  const std::size_t exit = tail.rfind("The game will exit now...\n");
  if (exit == std::string_view::npos || tail.size() - exit != 26 + pause.size()) {
    Fail("the game did not end with the game-over screen", tail);
  }
  if (session.keepTranscript) {
    if (depth != brassvane::ColorDepth::None) CheckColourRuns(session.transcript);
    CheckFrames(depth == brassvane::ColorDepth::None ? session.transcript
                                                     : WithoutSgr(session.transcript));
  }
  const brassvane::GameState& game = brassvane::game;
  if (game.renegadeRank != brassvane::Counter(0) - game.paragonRank) {
    Fail("the conduct ranks are no longer opposite");
  }
  if (game.level != 1 && game.level != 2) Fail("a level other than 1 or 2");

  console.Output(nullptr);
  console.Draws(nullptr);
  return 0;
}
