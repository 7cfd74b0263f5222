/*
 * Runs one randomly drawn moral dilemma and writes the outcome into the shared game state. Each
 * entry of a fixed table pairs a scene's text with a list of effects, one for each numbered
 * answer. RandomEvent draws an entry, shows it and passes the typed number to Outcome, which
 * checks its range and lets Apply change the ranks, money and drugs. Nothing in the game state
 * changes until a valid answer arrives, so a rejected one costs nothing and only brings the scene
 * back.
 */
#include "locations/random_events.hpp"

#include <array>
#include <cstdint>
#include <span>

#include "console/input.hpp"
#include "console/output.hpp"
#include "console/random.hpp"
#include "locations/dialogue.hpp"
#include "state/counter.hpp"
#include "state/game_state.hpp"

namespace brassvane {

// The numbered lines must stay in step with event1Answers: line (1) here is position 0 there. The
// same holds for the other four texts and their tables.
const std::string_view randomEvent1Text =
    R"(Your radio crackles. Officer Dunmore, a fellow constable, is calling for backup from the parking lot of the canning plant.

"I got one of those paper-pushing weasels cuffed on the hood of my cruiser," he sneers. "The little rat served legal papers on his own boss, right in front of the whole shift. Unpaid wages, he says. Can you believe the nerve? What do I do with him?"

What do you tell him?
(1) Arrest the person
(2) Do nothing, it is for the courts to decide
)";

const std::string_view randomEvent2Text =
    R"(You pull over a car that just tore through a school zone at ninety. Behind it, a stop sign lies flattened into the asphalt.

Behind the wheel sits Councillor Wexley, the best-known politician in town, drunk out of his mind, an open bottle of bourbon wedged between his knees.

He peels a fat roll of bills and two little bags of powder out of his coat. "Five hundred dollars and a little something for the weekend, Constable. Forget you ever saw me. Write me up and I'll have your badge by Monday."

(1) Take the $500 and the cocaine
(2) Write him a ticket)";

const std::string_view randomEvent3Text =
    R"(You are sent to clear a protest at the gates of the Marrowgate apartment complex, foreclosed by the bank last month.

Displaced local families sit arm in arm across the entry with cardboard signs and sleeping children. They are peaceful, but they will not budge. The bank wants the gates open by noon, and the crowd will move only if you act. How do you handle it?

(1) Gas the crowd
(2) Start arresting people
(3) Talk with the people and discuss their options
(4) Call a team of mental-health professionals and case workers)";

const std::string_view randomEvent4Text =
    R"(You step into the station bathroom. A shadowy figure in the last stall slides a folded note under the door and is gone before you can see a face.

The note reads: "Captain Kettleburn is stashing product at the docks tonight. Pier nine, midnight. Nobody will be guarding it."

What do you do?
(1) Steal the product
(2) Report it to internal affairs)";

const std::string_view randomEvent5Text =
    R"(You answer a call about a minor theft at an abandoned warehouse by the
river: somebody walked off with a few copper pipes. Poking around in the
rubble, you find a briefcase hidden behind a loose brick in the wall. It is
unmarked. You flip it open: neat stacks of untraceable cash.

It is enough to pay off a mortgage. Nobody else knows it is here, and whoever stashed it is certainly not the man who reported his pipes stolen.

(1) Take the cash
(2) File the briefcase as evidence
)";

namespace {

// What one answer does. The renegade rank always moves by the opposite of `paragon`, so
// the two ranks stay mirror images of each other.
struct Effect {
  // The answer tables fill these fields by position, so reordering them would silently change what
  // the answers do. Fields left out of a table entry stay 0.
  std::int64_t paragon = 0;
  std::int64_t money = 0;
  std::int64_t cocaines = 0;
  std::int64_t fentanyl = 0;
};

constexpr std::array<Effect, 2> event1Answers{{{-1}, {+1}}};
// Answer 1, {-1, 500, 2, 0}, lowers the paragon rank by 1, raises the renegade rank by 1 and adds
// $500 and 2 to cocaines; answer 2 only moves the ranks, the other way.
constexpr std::array<Effect, 2> event2Answers{{{-1, 500, 2, 0}, {+1}}};
constexpr std::array<Effect, 4> event3Answers{{{-2}, {-1}, {+1}, {+2}}};
constexpr std::array<Effect, 2> event4Answers{{{-1, 0, 0, 2}, {+2}}};
constexpr std::array<Effect, 2> event5Answers{{{-1, 1000, 0, 0}, {+1}}};

// One of the moral choices met on the street: its text and what each numbered answer does.
struct Dilemma {
  const std::string_view* text;
  // A view, not a copy: it stays valid because the answer tables live at namespace scope for the
  // whole run.
  std::span<const Effect> answers;  // answer n is at position n - 1
};

const std::array<Dilemma, 5> events{{
    {&randomEvent1Text, event1Answers},
    {&randomEvent2Text, event2Answers},
    {&randomEvent3Text, event3Answers},
    {&randomEvent4Text, event4Answers},
    {&randomEvent5Text, event5Answers},
}};

// These ranks matter elsewhere: the street tests for a paragon rank of exactly 10, the red room
// for a renegade rank of 10 or more.
void Apply(const Effect& chosen) {
  game.paragonRank += chosen.paragon;
  game.renegadeRank -= chosen.paragon;
  game.money += chosen.money;
  game.cocaines += chosen.cocaines;
  game.fentanyl += chosen.fentanyl;
}

// Applies the answer `choice` names; false when it names none.
bool Outcome(const Dilemma& event, std::int64_t choice) {
  // The range is tested before 1 is subtracted, since a choice of 0 would otherwise turn into a
  // huge unsigned index. With four answers, 4 reaches position 3 and 5 is refused.
  if (choice < 1 || choice > static_cast<std::int64_t>(event.answers.size())) return false;
  Apply(event.answers[static_cast<std::size_t>(choice - 1)]);
  return true;
}

}  // namespace

Step RandomEvent() {
  // The upper bound must equal the size of events: a draw of 5 reads position 4, the last one.
  const std::int64_t eventSelection = Draw(1, 5);
  const Dilemma& event = events[static_cast<std::size_t>(eventSelection - 1)];
  // The question is asked again until an answer names one of the event's; the street then
  // goes on.
  bool answered = false;
  while (!answered) {
    ShowStyled(eventStyle, *event.text);
    PromptChoice();
    const Step end = OnRead(ReadChoiceNumber(), [&](TypedNumber choice) {
      // An answer without a number counts as 0, which no event accepts, so it is refused like any
      // number out of range.
      answered = Outcome(event, choice.ValueOr(0));
      if (!answered) InvalidChoice();
      return kGoOn;
    });
    if (end) return end;
  }
  return kGoOn;
}

}  // namespace brassvane
