/*
 * Runs RandomEvent on a chosen event with typed answers, then checks the counters and, where an
 * answer is finally accepted, the exact transcript. Each test queues the event pick and the input
 * before the call, since the call consumes both. One table covers the accepted answers and their
 * effects, a second the refused answers that bring the event back, and a last test the input
 * running out. All of them start from the counters set in the shared fixture, so expected values
 * are written as that start plus a change.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "locations/random_events.hpp"
#include "state/game_state.hpp"
#include "support/harness.hpp"

namespace brassvane::testing {
namespace {

const std::array<std::string_view, 5> kTexts{randomEvent1Text, randomEvent2Text, randomEvent3Text,
                                             randomEvent4Text, randomEvent5Text};

// Events count from 1, so event 5 reads kTexts[4]. The index is not checked: an event outside 1 to
// 5 would read past the array.
std::string_view Text(std::int64_t event) {
  return kTexts[static_cast<std::size_t>(event - 1)];
}

// Non-zero starting values, so that an effect that sets instead of adding shows.
class EventTest : public GameTest {
 protected:
  // The base set-up must run first; the tests also rely on money 1800 and playerHP 200, which are
  // not set here.
  void SetUp() override {
    GameTest::SetUp();
    game.paragonRank = 3;
    game.renegadeRank = -3;
    game.cocaines = 1;
    game.fentanyl = 1;
  }
};

// The last four fields are changes, not totals. {2, 1, -1, 500, 2, 0} expects paragonRank 2,
// renegadeRank -2, money 2300, cocaines 3 and fentanyl still 1.
struct EffectCase {
  std::int64_t event;
  std::int64_t answer;
  std::int64_t paragon;  // change of paragonRank; renegadeRank moves the other way
  std::int64_t money;
  std::int64_t cocaines;
  std::int64_t fentanyl;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EffectCase.
void PrintTo(const EffectCase& c, std::ostream* os) {
  *os << "event " << c.event << ", answer " << c.answer;
}

class Effects : public EventTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(Effects, AnswerAppliesItsEffectsSilently) {
  const EffectCase& c = GetParam();
  Draws({EventPick(c.event)});
  Input(std::to_string(c.answer) + "\n");
  EXPECT_EQ(RandomEvent(), kGoOn);
  EXPECT_EQ(game.paragonRank, 3 + c.paragon);
  EXPECT_EQ(game.renegadeRank, -3 - c.paragon);
  EXPECT_EQ(game.money, 1800 + c.money);
  EXPECT_EQ(game.cocaines, 1 + c.cocaines);
  EXPECT_EQ(game.fentanyl, 1 + c.fentanyl);
  EXPECT_EQ(game.playerHP, 200);
  // Shown on the caller's screen, uncleared, and left without a word.
  EXPECT_EQ(Visible(TakeOutput()), Visible(Box(Text(c.event), 75) + Prompt(kPlayerName)));
  // The pick of the event is the only draw, so an effect that rolled a number would fail here.
  EXPECT_EQ(DrawRanges(), (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 5}}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Effects,
    ::testing::Values(EffectCase{1, 1, -1, 0, 0, 0}, EffectCase{1, 2, +1, 0, 0, 0},
                      EffectCase{2, 1, -1, 500, 2, 0}, EffectCase{2, 2, +1, 0, 0, 0},
                      EffectCase{3, 1, -2, 0, 0, 0}, EffectCase{3, 2, -1, 0, 0, 0},
                      EffectCase{3, 3, +1, 0, 0, 0}, EffectCase{3, 4, +2, 0, 0, 0},
                      EffectCase{4, 1, -1, 0, 0, 2}, EffectCase{4, 2, +2, 0, 0, 0},
                      EffectCase{5, 1, -1, 1000, 0, 0}, EffectCase{5, 2, +1, 0, 0, 0}),
    [](const auto& instance) {
      // Test names must be unique and free of spaces and punctuation; event 3 with answer 4
      // becomes Event3Answer4.
      return "Event" + std::to_string(instance.param.event) + "Answer" +
             std::to_string(instance.param.answer);
    });

struct RefusalCase {
  const char* name;
  std::int64_t event;
  const char* input;  // a refused answer, the Enter of the pause, then a valid answer
  // What the valid answer alone changes: in Event3Five the 5 adds nothing and the 4 takes
  // paragonRank from 3 to 5.
  std::int64_t paragon;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << "event " << c.event << ", input " << testing::Quoted(c.input);
}

class Refusal : public EventTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, InvalidAnswerShowsTheEventAgainBelow) {
  const RefusalCase& c = GetParam();
  Draws({EventPick(c.event)});
  Input(c.input);
  EXPECT_EQ(RandomEvent(), kGoOn);
  const std::string shown = Box(Text(c.event), 75) + Prompt(kPlayerName);
  EXPECT_EQ(Visible(TakeOutput()), Visible(shown + "Invalid Choice, Fool!\n" + Pause() + shown));
  EXPECT_EQ(game.paragonRank, 3 + c.paragon);
  EXPECT_EQ(game.renegadeRank, -3 - c.paragon);
}

// For each event the answer one past its last and 0, the two ends of its answers' range.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusal,
    ::testing::Values(
        RefusalCase{"Event1Three", 1, "3\n\n2\n", +1}, RefusalCase{"Event1Zero", 1, "0\n\n1\n", -1},
        RefusalCase{"Event2Three", 2, "3\n\n2\n", +1}, RefusalCase{"Event2Zero", 2, "0\n\n2\n", +1},
        RefusalCase{"Event3Five", 3, "5\n\n4\n", +2}, RefusalCase{"Event3Zero", 3, "0\n\n1\n", -2},
        RefusalCase{"Event4Three", 4, "3\n\n2\n", +2}, RefusalCase{"Event4Zero", 4, "0\n\n1\n", -1},
        RefusalCase{"Event5Three", 5, "3\n\n2\n", +1}, RefusalCase{"Event5Zero", 5, "0\n\n1\n", -1},
        RefusalCase{"Negative", 4, "-1\n\n2\n", +2},
        // The failed read takes the a; the pause takes the rest of the line.
        RefusalCase{"Word", 2, "abc\n2\n", +1}),
    [](const auto& instance) { return instance.param.name; });

// The input ends at the first question, after a refused answer (event 5 takes only 1 and 2), or
// after a failed read. The counters are not reset between passes, so a change in one pass would
// also fail the later ones.
TEST_F(EventTest, EndOfInputGivesUpInsteadOfAskingForever) {
  for (const char* input : {"", "3\n", "x"}) {
    SCOPED_TRACE(input);
    Draws({EventPick(5)});
    Input(input);
    EXPECT_EQ(RandomEvent(), Step(Exit::EndGame));
    EXPECT_EQ(game.paragonRank, 3);
    EXPECT_EQ(game.money, 1800);
  }
}

}  // namespace
}  // namespace brassvane::testing
