#pragma once

// The answers of a whole game, as a player would type them: a tour of every location,
// repeated until the wanted number of answers is reached, then 31 clock-outs, the last of
// which ends the game.
//
// The game draws at random (fights, events, the red room's hour), so the answers must suit
// every outcome. Two rules make them do so:
//
// - Every answer is a line of its own, followed by kPauseLines empty lines. A pause takes
//   one line, and a word or number read skips empty lines, so any number of pauses up to
//   that many between two answers takes nothing that was meant for a prompt.
// - Where a draw decides which prompt reads next, the answers that follow are ones that
//   each possible prompt takes harmlessly and that lead every path to the same place: "f"
//   attacks in a fight, only redraws the street screen and the headquarters, and is refused
//   by an event; the closing "b", "1", "x" leaves the street from the street prompt, a fight
//   or an event, and is harmless at the headquarters.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include <vector>

#include "console/input.hpp"
#include "headquarters/clock_out.hpp"
#include "headquarters/main_menu.hpp"
#include "locations/break_room.hpp"
#include "locations/doctors_office.hpp"
#include "locations/property_room.hpp"
#include "locations/red_room.hpp"
#include "locations/street.hpp"
#include "platform/host.hpp"

namespace brassvane::testing {

// More than the most pauses the game makes between two reads (a won fight followed by the
// department's two-pause punishment: three).
inline constexpr std::size_t kPauseLines = 4;

// The clock-outs that use up the 30 days and end the game.
inline constexpr std::size_t kClockOuts = 31;

// The menu key that runs `run`, as a player types it: from the game's own menu table.
inline std::string MenuKey(Exit (*run)()) {
  return std::string(1, static_cast<char>(KeyOf(run) - 'A' + 'a'));
}

// One tour of the locations; its answers in order.
inline const std::vector<std::string>& Tour() {
  static const std::vector<std::string> tour = [] {
    const std::string street = MenuKey(HitTheStreets);
    return std::vector<std::string>{
        // Headquarters words that match no location: the screen is drawn again.
        "hit", "x",
        // The street: a redraw, then back to headquarters.
        street, "x", "r",
        // The street: a fight with up to eight attacks, then the way out of wherever that
        // ended.
        street, "b", "f", "f", "f", "f", "f", "f", "f", "f", "b", "1", "x",
        // The property room: each purchase, a declined one, a redraw, and out.
        MenuKey(PropertyRoom), "c", "y", "l", "y", "f", "y", "l", "yes", "x", "r",
        // The break room.
        MenuKey(breakRoom),
        // The red room: each purchase, the hour once before and once after buying condoms;
        // "x" answers the pregnancy question when the hour asks it and otherwise only redraws
        // the room; the declined lap dance; out.
        MenuKey(RedRoom), "b", "y", "f", "y", "x", "p", "y", "l", "y", "f", "y", "x", "l", "n", "r",
        // The doctor: the cure, a decline and the way out without one.
        MenuKey(DoctorsOffice), "c", "y", MenuKey(DoctorsOffice), "c", "n", MenuKey(DoctorsOffice),
        "r"};
  }();
  return tour;
}

// The answers to the home scene, taken in turn by the clock-outs: an attack, the second
// option, the drugs and an answer that is none of them.
inline constexpr std::string_view kHomeAnswers[] = {"1", "2", "3", "4"};

// Produces the input piece by piece, so that a session of any length needs no more memory
// than one piece.
class SessionInput {
 public:
  // At least `answers` answers in all: whole tours, then the clock-outs.
  explicit SessionInput(std::size_t answers) {
    const std::size_t tourPart = answers > 2 * kClockOuts ? answers - 2 * kClockOuts : 0;
    tours_ = (tourPart + Tour().size() - 1) / Tour().size();
  }

  // The number of answers (words and numbers) the whole input holds; the pauses' empty lines
  // and the name are not counted.
  std::size_t Answers() const { return tours_ * Tour().size() + 2 * kClockOuts; }

  // Appends the next piece to `out`; false once everything has been produced.
  bool Next(std::string& out) {
    if (step_ == 0) {
      out += '\n';  // the pause after the title picture
      out += "Bench Officer\n";
    } else if (step_ <= tours_) {
      for (const std::string& answer : Tour()) Answer(out, answer);
    } else if (step_ <= tours_ + kClockOuts) {
      Answer(out, MenuKey(ClockOut));
      Answer(out, kHomeAnswers[(step_ - tours_ - 1) % 4]);
    } else {
      return false;
    }
    ++step_;
    return true;
  }

  // The whole input as one text.
  static std::string Text(std::size_t answers) {
    SessionInput input(answers);
    std::string out;
    while (input.Next(out)) {
    }
    return out;
  }

 private:
  static void Answer(std::string& out, std::string_view answer) {
    out += answer;
    out.append(1 + kPauseLines, '\n');
  }

  std::size_t tours_ = 0;
  std::size_t step_ = 0;
};

// The game's input streamed from a SessionInput: memory stays the same however long the
// game is.
class SessionSource final : public ByteSource {
 public:
  explicit SessionSource(std::size_t answers) : input_(answers) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    while (offset_ == piece_.size()) {
      piece_.clear();
      offset_ = 0;
      if (!input_.Next(piece_)) return 0;
    }
    const std::size_t n = std::min(size, piece_.size() - offset_);
    std::memcpy(buffer, piece_.data() + offset_, n);
    offset_ += n;
    return n;
  }

 private:
  SessionInput input_;
  std::string piece_;
  std::size_t offset_ = 0;
};

}  // namespace brassvane::testing
