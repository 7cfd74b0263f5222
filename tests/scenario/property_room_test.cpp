/*
 * Plays visits to the property room and checks the transcript, the money and the counters of the
 * goods. A table describes the three offers and a second one lists sales at the limits of price
 * and rank. The tests join the expected text from the room, the purchase screen and the outcome of
 * the answer. The room clears the screen on entry but not between passes, so the clears are
 * written out where each is due.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/style.hpp"
#include "headquarters/main_menu.hpp"
#include "locations/property_room.hpp"
#include "state/game_state.hpp"
#include "support/harness.hpp"
#include "support/reference_render.hpp"

namespace brassvane::testing {
namespace {

// A string copy of kClearScreen, which can be joined with literals and other strings by +.
const std::string kClearText(kClearScreen);

class PropertyRoomTest : public GameTest {};

// One pass of the room at no colour: the scene and the choice prompt.
std::string Room() {
  // No clear is included, because later passes are drawn below the previous text. Callers put one
  // before the first pass.
  return Box(propertyRoomText, 75) + Prompt(kPlayerName);
}

// The three offers as the player must see them, written out independently of the room.
struct OfferCase {
  const char* key;
  const char* heading;
  const char* priceText;
  const char* question;
  // Points to the member of GameState that a sale adds to, so one loop can check any of the
  // offers.
  Counter GameState::*counter;
  const char* refusal;
  const char* purchase;
  // Shown in place of purchase when the extra is given, not after it.
  const char* purchaseWithExtra;
};

const OfferCase kOffers[] = {
    {"C", "Cocaine Menu", "$1000 per gram.", "Buy one gram (Y/N)?", &GameState::cocaines,
     "Get some money, broke-ass!", "You just purchased 1 gram of coke!",
     "You just purchased 1 gram of coke! Here is one on the house!"},
    {"L", "LSD Menu", "$100 for five tabs.", "Buy five tabs (Y/N)?", &GameState::LSD,
     "You don't have the greenbacks, loser! Get some money, broke-ass!",
     "You just purchased 5 tabs of LSD! Fuck yeah!",
     "You just purchased 5 tabs of LSD! I'm tossing in a free sample!"},
    {"F", "Fentanyl Menu", "$500 per hundred milligrams.", "Buy 100 milligrams (Y/N)?",
     &GameState::fentanyl, "Get some money, broke-ass!", "You just purchased 1 bag of fenty!",
     "You just purchased 1 bag of fenty! And one is on the house!"},
};

// A purchase screen up to its question, at no colour.
std::string Screen(const OfferCase& offer, std::int64_t money) {
  // The cash line shows the money before the sale, and a debt keeps its sign after the space, as
  // in "$ -250".
  return kClearText + Box(offer.heading, 75) + "Price:  " + offer.priceText + "\n" +
         "Your cash: $ " + std::to_string(money) + "\n\n" + offer.question + "\n";
}

// What a purchase screen's answer leads to.
enum class Outcome { Declined, Refused, Sold, SoldWithExtra };

// One answer to one offer, and what the player must get for it, written out: a sale needs a Y
// and the price in hand; the extra goes to a renegade rank of 10 or less.
struct SaleCase {
  // Must refer to an element of kOffers and not to a copy, since the test finds the sold offer by
  // its address.
  const OfferCase& offer;
  std::int64_t money;
  // Goes into renegadeRank, and its negative into paragonRank.
  std::int64_t rank;
  const char* answer;
  Outcome outcome;
  std::int64_t moneyAfter;
  std::int64_t bought;  // added to the offer's counter
};

// Each offer is tried with exactly its price and with one dollar less, and on both sides of the
// rank limit. With 1000 in hand, rank 10 ends with 0 money and 2 grams, rank 11 with 0 and 1. For
// LSD the extra doubles five tabs to 10. A decline is tested with enough money and also in debt,
// where it must win over the refusal.
const SaleCase kSales[] = {
    {kOffers[0], 1000, 10, "y", Outcome::SoldWithExtra, 0, 2},
    {kOffers[0], 1000, 11, "Y", Outcome::Sold, 0, 1},
    {kOffers[0], 999, 10, "y", Outcome::Refused, 999, 0},
    {kOffers[0], -250, 11, "Y", Outcome::Refused, -250, 0},
    {kOffers[0], 1000, 10, "yes", Outcome::Declined, 1000, 0},
    {kOffers[0], 1000, 11, "n", Outcome::Declined, 1000, 0},
    {kOffers[1], 100, 10, "Y", Outcome::SoldWithExtra, 0, 10},
    {kOffers[1], 100, 11, "y", Outcome::Sold, 0, 5},
    {kOffers[1], 99, 11, "Y", Outcome::Refused, 99, 0},
    {kOffers[1], 100, 10, "n", Outcome::Declined, 100, 0},
    {kOffers[2], 500, 10, "y", Outcome::SoldWithExtra, 0, 2},
    {kOffers[2], 500, 11, "Y", Outcome::Sold, 0, 1},
    {kOffers[2], 499, 10, "y", Outcome::Refused, 499, 0},
    {kOffers[2], -250, 10, "yes", Outcome::Declined, -250, 0},
};

TEST_F(PropertyRoomTest, EveryOfferAtTheFundsAndRankBoundaries) {
  for (const SaleCase& c : kSales) {
    SCOPED_TRACE(std::string(c.offer.key) + " money " + std::to_string(c.money) + " rank " +
                 std::to_string(c.rank) + " answer " + c.answer);
    // Comes before the assignments, so that goods bought in an earlier row are not counted again
    // in this one.
    NewGame();
    game.money = c.money;
    game.renegadeRank = c.rank;
    game.paragonRank = -c.rank;
    // The empty line answers the pause after a sale or a refusal. A decline has no pause, and the
    // read of the next word skips the line, so r leaves the room in each case.
    Input(std::string(c.offer.key) + "\n" + c.answer + "\n\nr\n");
    EXPECT_EQ(PropertyRoom(), Exit::EnterMenu);

    // Stays empty for a decline, which goes back to the room with no message and no clear.
    std::string outcome;
    if (c.outcome == Outcome::Sold || c.outcome == Outcome::SoldWithExtra) {
      // The confirmation flashes before the clear; the pause waits on the empty screen.
      outcome =
          std::string(c.outcome == Outcome::Sold ? c.offer.purchase : c.offer.purchaseWithExtra) +
          "\n" + kClearText + Pause();
    } else if (c.outcome == Outcome::Refused) {
      // Here the clear comes before the message, so the refusal stays readable during the pause,
      // unlike the confirmation of a sale.
      outcome = kClearText + c.offer.refusal + "\n" + Pause();
    }
    EXPECT_EQ(Visible(TakeOutput()),
              Visible(kClearText + Room() + Screen(c.offer, c.money) + outcome + Room()));
    EXPECT_EQ(game.money, Counter(c.moneyAfter));
    for (const OfferCase& other : kOffers) {
      // The offer in this row gains its amount, while the other two counters must stay at 0.
      EXPECT_EQ(game.*other.counter, Counter(&other == &c.offer ? c.bought : 0)) << other.key;
    }
  }
}

TEST_F(PropertyRoomTest, LowerCaseKeysBuyOneAfterAnotherWithoutClearingBetweenPasses) {
  // Enough for all three in turn: 1600 less 1000 leaves 600, less 100 leaves 500, and the last
  // price takes it to 0. The rank of a new game is low enough for the extra each time.
  game.money = 1600;
  Input("c\ny\n\nl\ny\n\nf\ny\n\nr\n");
  EXPECT_EQ(PropertyRoom(), Exit::EnterMenu);
  const std::string want = kClearText + Room() + Screen(kOffers[0], 1600) +
                           kOffers[0].purchaseWithExtra + "\n" + kClearText + Pause() + Room() +
                           Screen(kOffers[1], 600) + kOffers[1].purchaseWithExtra + "\n" +
                           kClearText + Pause() + Room() + Screen(kOffers[2], 500) +
                           kOffers[2].purchaseWithExtra + "\n" + kClearText + Pause() + Room();
  EXPECT_EQ(Visible(TakeOutput()), Visible(want));
  EXPECT_EQ(game.money, Counter(0));
  EXPECT_EQ(game.cocaines, Counter(2));
  EXPECT_EQ(game.LSD, Counter(10));
  EXPECT_EQ(game.fentanyl, Counter(2));
}

TEST_F(PropertyRoomTest, WordsThatAreNotOneKeyRedrawTheSceneWithNoMessage) {
  // Five words make five passes. "rr" and "return" begin with the key that leaves but must not act
  // as it, while R works with spaces around it.
  Input("rr\nreturn\ncc\nx\n  R  \n");
  EXPECT_EQ(PropertyRoom(), Exit::EnterMenu);
  std::string want = kClearText;
  for (int pass = 0; pass < 5; ++pass) want += Room();
  EXPECT_EQ(Visible(TakeOutput()), Visible(want));
}

TEST_F(PropertyRoomTest, RefusalAtTrueColourWithANegativeCashLine) {
  Depth(ColorDepth::TrueColor);
  // A debt is below the price, so the y is refused and the cash line has to show a negative
  // number.
  game.money = -250;
  Input("C\ny\n\nr\n");
  EXPECT_EQ(PropertyRoom(), Exit::EnterMenu);
  const std::string redOn = "\033[38;2;242;11;11m";
  const std::string off = "\033[0m";
  const std::string room = Render(propertyStyle, propertyRoomText, ColorDepth::TrueColor) + "\n" +
                           "Your choice,\n\033[38;2;19;130;11mSam" + off + ">";
  // Red marks the price and the refusal. The cash line stays uncoloured even though it is
  // negative.
  const std::string want =
      kClearText + room + kClearText +
      Render(propertyStyle, "Cocaine Menu", ColorDepth::TrueColor) + "\n" + "Price:  " + redOn +
      "$1000 per gram." + off + "\n" + "Your cash: $ -250\n\nBuy one gram (Y/N)?\n" + kClearText +
      redOn + "Get some money, broke-ass!" + off + "\n" +
      Render(statsStyle, "Mash the 'Enter' key!", ColorDepth::TrueColor) + "\n" + room;
  EXPECT_EQ(Visible(TakeOutput()), Visible(want));
  EXPECT_EQ(game.cocaines, Counter(0));
}

// The input ends at the room's prompt with a word kept from the last pass, or at a
// question: either way the game ends and nothing is bought or repeated.
TEST_F(PropertyRoomTest, EndOfInputEndsTheGame) {
  // The tabs are the LSD held at the end. In the second case the input ends after one sale, so 10
  // means the kept "l" was not played again; a repeated sale would give 20. The third case ends at
  // the question and the last at the first prompt.
  struct {
    const char* input;
    std::string want;
    std::int64_t tabs;
  } cases[] = {
      {"c\nn\n", kClearText + Room() + Screen(kOffers[0], 1800) + Room(), 0},
      {"l\ny\n\n",
       kClearText + Room() + Screen(kOffers[1], 1800) + kOffers[1].purchaseWithExtra + "\n" +
           kClearText + Pause() + Room(),
       10},
      {"l\n", kClearText + Room() + Screen(kOffers[1], 1800), 0},
      {"", kClearText + Room(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    NewGame();
    Input(c.input);
    // Leaving with r gives EnterMenu, so this result tells the end of the input from a normal
    // exit.
    EXPECT_EQ(PropertyRoom(), Exit::EndGame);
    EXPECT_EQ(Visible(TakeOutput()), Visible(c.want));
    EXPECT_EQ(game.LSD, Counter(c.tabs));
  }
}

TEST_F(PropertyRoomTest, LeavingEntersTheMenuAnewAndTheEndShowsTheGameOver) {
  Input("p\nr\n");
  // Draws the headquarters once to get its expected text. Taking the output here also empties the
  // capture before the real run.
  ScreenMachine();
  const std::string hq = TakeOutput() + Prompt(kPlayerName);
  MainMachine();
  const std::string out = TakeOutput();
  // The second clear belongs to the room and the third to the menu, which is entered anew after r.
  const std::string want = kClearText + hq + kClearText + Room() + kClearText + hq;
  EXPECT_EQ(Visible(out.substr(0, want.size())), Visible(want));
  // The search starts behind the compared part, so the game over must follow the second
  // headquarters screen.
  EXPECT_NE(out.find("GAME OVER", want.size()), std::string::npos);
}

}  // namespace
}  // namespace brassvane::testing
