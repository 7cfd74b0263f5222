/*
 * Plays scripted visits to the red room and compares the printed text and the counters left behind
 * with expectations built here. A test sets the shared game state, queues the input and, where
 * chance matters, the random draws, and then runs the room until R leaves it or the input ends.
 * Small functions assemble the recurring screens from the player's money, and two tables list the
 * purchases and the rolls of the hour without a condom. The loops over these tables call NewGame()
 * first, so that no row inherits the counters of the one before.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/style.hpp"
#include "text/text.hpp"
#include "headquarters/main_menu.hpp"
#include "locations/red_room.hpp"
#include "locations/woman_picture.hpp"
#include "state/game_state.hpp"
#include "support/harness.hpp"
#include "support/reference_render.hpp"

namespace brassvane::testing {
namespace {

// Held as a std::string so that expected screens can be joined with +. Objects in one file are
// initialised from top to bottom and kOutcomes is built from the strings here, so they have to
// stay above that table.
const std::string kClearText(kClearScreen);
const std::string kBroke = "Get some money, broke-ass!";

// The texts of the room whose wording is ours; each must stay on one line.
const std::string kPersonHeading = "Buy Yourself a Person";
const std::string kPersonPrice = "$2000 for each person.";
const std::string kPersonQuestion = "Buy one person (Y/N)?";
const std::string kPersonBought =
    "You just bought yourself a person. Their earnings are yours now.";
const std::string kDanceHeading = "A lap dance to loosen you up, Officer?";
const std::string kDance = "She grinds away on your lap for one whole cheesy power ballad.";
const std::string kDanceReaction = "You feel like a new man!";
const std::string kHourHeading = "One hour in the back room with a working girl";
const std::string kHourPrice = "$100 for one hour.";
const std::string kHourQuestion = "Buy the hour (Y/N)?";
const std::string kEncounter = "An hour later you stumble out of the back room, grinning and sore.";
const std::string kPregnant = "She is pregnant with your child! Sell the baby for $500?";
const std::string kSold = "The baby fetched $500 from a couple two towns over.";
const std::string kKept = "You keep the child, and now you owe child support.";

class RedRoomTest : public GameTest {};

// One pass of the room at no colour: the menu text and the choice prompt.
// The name prompt of the purchase screens that have one.
std::string NamePrompt() {
  return std::string(kPlayerName) + ">";
}

// No clear is included: the room clears on entry and a redraw lands below what is already there,
// so callers put kClearText in front where one is due.
std::string Room() {
  return Box(redRoomText, 75) + Prompt(kPlayerName);
}

// Stops after the question's line feed because not every purchase goes on with the name prompt.
// The amount keeps its sign behind the dollar, so a debt of 20 reads "$ -20".
std::string Top(std::string_view heading, std::size_t width, std::string_view price,
                std::int64_t money, std::string_view question) {
  return kClearText + Box(heading, width) + "Price:  " + std::string(price) + "\n" +
         "Your cash: $ " + std::to_string(money) + "\n\n" + std::string(question) + "\n";
}

// The four purchase screens up to the answer, at no colour.
std::string PersonScreen(std::int64_t money) {
  return Top(kPersonHeading, 75, kPersonPrice, money, kPersonQuestion) + NamePrompt();
}
std::string CondomScreen(std::int64_t money) {
  return Top("$10 to buy a five pack of connies?", 75, "$10 for a five pack.", money,
             "Buy five connies (Y/N)?") +
         NamePrompt();
}
// The one purchase screen without NamePrompt(): nothing is printed between the question and the
// answer.
std::string DanceScreen(std::int64_t money) {
  return Top(kDanceHeading, 75, "$20 for a 3 minute song.", money, "Buy a lap dance (Y/N)?");
}
std::string HourScreen(std::int64_t money) {
  return Top(kHourHeading, 0, kHourPrice, money, kHourQuestion) + NamePrompt();
}

// One visit with one attempt to buy. The screen is a function because its text depends on the
// row's money. The outcome is what is printed between the answer and the next menu; an empty one
// means the menu text follows directly.
struct OutcomeCase {
  const char* key;
  std::int64_t rank;  // renegade: the property room's extras stop above 10, these amounts do not
  std::int64_t money;
  std::int64_t condoms;
  const char* answer;
  std::string (*screen)(std::int64_t money);
  std::string outcome;
  // The state afterwards.
  std::int64_t moneyAfter;
  std::int64_t escorts;
  std::int64_t condomsAfter;
  // A new game starts at 200; the dance adds 100 and the hour adds 200.
  std::int64_t hitPoints;
};

// Every row but the hour without a condom, which draws.
const OutcomeCase kOutcomes[] = {
    {"B", 0, 2000, 0, "y", PersonScreen, kClearText + Box(kPersonBought, 75) + Pause(), 0, 1, 0,
     200},
    {"B", 0, 1999, 0, "Y", PersonScreen, kClearText + Box(kBroke, 75) + Pause(), 1999, 0, 0, 200},
    {"B", 0, 5000, 0, "n", PersonScreen, "", 5000, 0, 0, 200},
    {"B", 0, 5000, 0, "yes", PersonScreen, "", 5000, 0, 0, 200},
    // The five-pack clears the screen behind it, bought or refused.
    {"P", 0, 10, 0, "y", CondomScreen,
     kClearText + Box("You just purchased a five pack of connies.", 75) + "\n" + Pause() +
         kClearText,
     0, 0, 5, 200},
    {"P", 0, 9, 0, "y", CondomScreen, kClearText + Box(kBroke, 75) + Pause() + kClearText, 9, 0, 0,
     200},
    {"P", 0, 10, 0, "n", CondomScreen, "", 10, 0, 0, 200},
    {"P", 0, 10, 0, "yes", CondomScreen, "", 10, 0, 0, 200},
    // The lap dance has no funds test, and refuses every answer but Y.
    {"L", 0, 0, 0, "y", DanceScreen,
     kClearText + Box(kDance, 75) + "\n" + kDanceReaction + "\n" + Pause(), -20, 0, 0, 300},
    {"L", 0, 0, 0, "n", DanceScreen, kClearText + Box(kBroke, 75) + Pause(), 0, 0, 0, 200},
    {"L", 0, 50, 0, "yes", DanceScreen, kClearText + Box(kBroke, 75) + Pause(), 50, 0, 0, 200},
    // The hour's refusal is a plain red line, not a box.
    {"F", 0, 99, 0, "y", HourScreen, kClearText + kBroke + "\n" + Pause(), 99, 0, 0, 200},
    {"F", 0, 100, 1, "y", HourScreen, kClearText, 0, 0, 0, 400},
    {"F", 0, 100, 0, "n", HourScreen, "", 100, 0, 0, 200},
    {"F", 0, 100, 0, "yes", HourScreen, "", 100, 0, 0, 200},
    // Above rank 10 every offer still sells its whole amount.
    {"B", 11, 2000, 0, "Y", PersonScreen, kClearText + Box(kPersonBought, 75) + Pause(), 0, 1, 0,
     200},
    {"P", 11, 10, 0, "Y", CondomScreen,
     kClearText + Box("You just purchased a five pack of connies.", 75) + "\n" + Pause() +
         kClearText,
     0, 0, 5, 200},
    {"L", 11, 0, 0, "Y", DanceScreen,
     kClearText + Box(kDance, 75) + "\n" + kDanceReaction + "\n" + Pause(), -20, 0, 0, 300},
    {"F", 11, 100, 1, "Y", HourScreen, kClearText, 0, 0, 0, 400},
};

// The Room() at the end of the expected text shows that a purchase leads back to the menu, and the
// outcome before it whether a clear comes in between. In the row with 10 dollars and P, 10 - 10
// leaves 0 and the condoms go from 0 to 5.
TEST_F(RedRoomTest, EveryOutcomeThenTheNextPass) {
  for (const OutcomeCase& c : kOutcomes) {
    SCOPED_TRACE(std::string(c.key) + " rank " + std::to_string(c.rank) + " money " +
                 std::to_string(c.money) + " answer " + c.answer);
    NewGame();
    game.renegadeRank = c.rank;
    // The two ranks are set as mirror images, 11 and -11 for example.
    game.paragonRank = -c.rank;
    game.money = c.money;
    game.condoms = c.condoms;
    // The empty line answers the pause. Rows without a pause leave it to the menu prompt, and as
    // just one more Room() is expected, that prompt has to pass over the blank and read the r.
    Input(std::string(c.key) + "\n" + c.answer + "\n\nr\n");
    EXPECT_EQ(RedRoom(), Exit::ReturnToMenu);
    EXPECT_EQ(Visible(TakeOutput()),
              Visible(kClearText + Room() + c.screen(c.money) + c.outcome + Room()));
    EXPECT_EQ(game.money, Counter(c.moneyAfter));
    EXPECT_EQ(game.escorts, Counter(c.escorts));
    EXPECT_EQ(game.condoms, Counter(c.condomsAfter));
    EXPECT_EQ(game.playerHP, Counter(c.hitPoints));
    EXPECT_EQ(game.diseases, Counter(0));
    EXPECT_EQ(game.offspring, Counter(0));
    // No row buys the hour without a condom, so no random number may be asked for, and none is
    // scripted.
    EXPECT_TRUE(DrawRanges().empty());
  }
}

// From 0 dollars the dance leaves 0 - 20 = -20, and the next purchase screen must show that debt.
// Refusing the five-pack brings no pause, so r follows n directly.
TEST_F(RedRoomTest, ALapDanceOnCreditShowsOnTheNextCashLine) {
  game.money = 0;
  Input("l\ny\n\np\nn\nr\n");
  EXPECT_EQ(RedRoom(), Exit::ReturnToMenu);
  const std::string want = kClearText + Room() + DanceScreen(0) + kClearText + Box(kDance, 75) +
                           "\n" + kDanceReaction + "\n" + Pause() + Room() + CondomScreen(-20) +
                           Room();
  EXPECT_EQ(Visible(TakeOutput()), Visible(want));
  EXPECT_EQ(game.money, Counter(-20));
  EXPECT_EQ(game.playerHP, Counter(300));
}

// The flags say what the draws must lead to. The test builds both the input and the expected text
// from them, so they have to agree with the draws and the rank in the same row.
struct HourCase {
  const char* name;
  std::int64_t renegadeRank;
  std::int64_t stdChance;
  std::int64_t preggoChance;
  const char* sale;  // the answer to the sale question; nullptr: no pregnancy
  bool disease;
  bool sold;  // the baby is sold
};

// The hour without a condom at the draw boundaries: 50 or less gives the disease, 25 or less
// the pregnancy; from rank 10 on the draws are replaced by 100 and 25.
const HourCase kHours[] = {
    {"BothAtTheBoundary", 0, 50, 25, "y", true, true},
    {"NeitherJustPast", 0, 51, 26, nullptr, false, false},
    {"DiseaseOnly", 0, 50, 26, nullptr, true, false},
    {"PregnancyOnlyKept", 9, 51, 25, "n", false, false},
    {"RankTenNeverDiseasedAlwaysPregnant", 10, 0, 99, "Y", false, true},
    {"RankTenYesIsNotY", 10, 50, 25, "yes", false, false},
};

TEST_F(RedRoomTest, TheHourWithoutACondom) {
  for (const HourCase& c : kHours) {
    SCOPED_TRACE(c.name);
    NewGame();
    // Exactly the price of the hour, so that the final 0 or 500 shows the sale alone.
    game.money = 100;
    game.renegadeRank = c.renegadeRank;
    game.paragonRank = -c.renegadeRank;
    // Remembered so that ranges recorded before this visit can be left out of the comparison
    // below.
    const std::size_t drawsBefore = DrawRanges().size();
    // The disease is drawn first and the pregnancy second. In the rank 10 row the scripted 0 and
    // 99 would by themselves mean a disease and no pregnancy; the row expects the reverse, so the
    // replacement values must be what decides.
    Draws({Percent(c.stdChance), Percent(c.preggoChance)});
    std::string input = "f\ny\n\n";
    // The disease screen has a pause of its own, which comes before the sale question, so its
    // Enter must be queued before the answer.
    if (c.disease) input += "\n";
    if (c.sale) input += std::string(c.sale) + "\n\n";
    Input(input + "r\n");
    EXPECT_EQ(RedRoom(), Exit::ReturnToMenu);

    const bool sold = c.sold;
    std::string want = kClearText + Room() + HourScreen(100) + kClearText +
                       Box(womanPictureText, 75) + kEncounter + "\n" + Pause();
    if (c.disease) want += kClearText + "Uh oh!\n" + Box("You got a disease!", 75) + Pause();
    if (c.sale) {
      // The answer's lines follow the typed answer on the same screen.
      want += kClearText + "Uh oh!\n" + Box(kPregnant, 75) + std::string(kPlayerName) + "(Y/N) >" +
              (sold ? kSold + "\n" + Pause() : kKept + "\n\nFuck!\n" + Pause());
    }
    // This clear comes before the menu even when neither the disease nor the pregnancy occurred.
    want += kClearText + Room();
    EXPECT_EQ(Visible(TakeOutput()), Visible(want));

    using Range = std::pair<std::int64_t, std::int64_t>;
    const std::vector<Range> draws(DrawRanges().begin() + static_cast<std::ptrdiff_t>(drawsBefore),
                                   DrawRanges().end());
    // Both numbers are drawn in every row, also at rank 10, where their values do not count.
    EXPECT_EQ(draws, (std::vector<Range>{{0, 99}, {0, 99}}));
    EXPECT_EQ(game.diseases, Counter(c.disease ? 1 : 0));
    EXPECT_EQ(game.money, Counter(sold ? 500 : 0));
    // Anything but Y keeps the child: "yes" at rank 10 raises offspring to 1 and leaves the money
    // at 0.
    EXPECT_EQ(game.offspring, Counter(c.sale && !sold ? 1 : 0));
    // 200 + 200, whether or not the hour brought a disease.
    EXPECT_EQ(game.playerHP, Counter(400));
    EXPECT_EQ(game.condoms, Counter(0));
  }
}

TEST_F(RedRoomTest, TheHourAtTrueColour) {
  Depth(ColorDepth::TrueColor);
  game.money = 100;
  // Both values sit on their boundaries, so one visit passes through the disease and the sale.
  Draws({Percent(50), Percent(25)});
  // The two empty lines after the first y close the encounter's pause and the disease's; the
  // second y sells the baby.
  Input("F\ny\n\n\ny\n\nr\n");
  EXPECT_EQ(RedRoom(), Exit::ReturnToMenu);

  // Puts the line feed after the colour reset. The lambda for red adds none, because some red
  // pieces are followed by more text on the same line.
  const auto shown = [](const Style& style, std::string_view text) {
    return Render(style, text, ColorDepth::TrueColor) + "\n";
  };
  const std::string off = "\033[0m";
  const auto red = [&](std::string_view text) {
    return "\033[38;2;242;11;11m" + std::string(text) + off;
  };
  const std::string name = "\033[38;2;19;130;11mSam" + off;
  const std::string pause = shown(statsStyle, "Mash the 'Enter' key!");
  const std::string room = shown(pinkStyle, redRoomText) + "Your choice,\n" + name + ">";
  const std::string want = kClearText + room + kClearText + shown(borderStyle, kHourHeading) +
                           "Price:  " + red(kHourPrice) + "\nYour cash: $ 100\n\n" + kHourQuestion +
                           "\n" + name + ">" + kClearText + shown(pinkStyle, womanPictureText) +
                           kEncounter + "\n" + pause + kClearText + red("Uh oh!") + "\n" +
                           shown(pinkStyle, "You got a disease!") + pause + kClearText +
                           red("Uh oh!") + "\n" + shown(pinkStyle, kPregnant) + name + "(Y/N) >" +
                           red(kSold) + "\n" + pause + kClearText + room;
  EXPECT_EQ(Visible(TakeOutput()), Visible(want));
}

TEST_F(RedRoomTest, WordsThatAreNotOneKeyRedrawTheMenuText) {
  // The first three words are no key and redraw the menu, while the last leaves in spite of its
  // leading blanks. That makes four passes with no clear between them.
  Input("rr\nreturn\nbb\n  r\n");
  EXPECT_EQ(RedRoom(), Exit::ReturnToMenu);
  std::string want = kClearText;
  for (int pass = 0; pass < 4; ++pass) want += Room();
  EXPECT_EQ(Visible(TakeOutput()), Visible(want));
}

// R goes back to the running menu: the headquarters is drawn right below the room's prompt.
TEST_F(RedRoomTest, LeavingReturnsToTheMenuWithoutAClear) {
  Input("r\nreturn\nR\n");
  // Draws the headquarters alone to obtain the reference text. The queued input has to survive
  // this call, because MainMachine() reads it afterwards.
  ScreenMachine();
  const std::string hq = TakeOutput() + Prompt(kPlayerName);
  MainMachine();
  const std::string out = TakeOutput();
  const std::string want = kClearText + hq + kClearText + Room() + Room() + hq;
  // The comparison covers the front part; the input then ends at the second menu prompt, so the
  // closing words are looked for behind it.
  EXPECT_EQ(Visible(out.substr(0, want.size())), Visible(want));
  EXPECT_NE(out.find("GAME OVER", want.size()), std::string::npos);
}

// The input ends at the menu prompt with a word kept from the last pass, at a purchase
// question or at the sale question: the game ends and nothing is repeated.
TEST_F(RedRoomTest, EndOfInputEndsTheGame) {
  struct {
    const char* input;
    std::vector<std::int64_t> draws;
    std::string want;
    std::int64_t money;
  } cases[] = {
      {"l\ny\n\n",
       {},
       kClearText + Room() + DanceScreen(100) + kClearText + Box(kDance, 75) + "\n" +
           kDanceReaction + "\n" + Pause() + Room(),
       80},
      {"b\n", {}, kClearText + Room() + PersonScreen(100), 100},
      {"l\n", {}, kClearText + Room() + DanceScreen(100), 100},
      {"f\ny\n\n",
       {99, 0},
       kClearText + Room() + HourScreen(100) + kClearText + Box(womanPictureText, 75) + kEncounter +
           "\n" + Pause() + kClearText + "Uh oh!\n" + Box(kPregnant, 75) +
           std::string(kPlayerName) + "(Y/N) >",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    NewGame();
    game.money = 100;
    // Queued one by one in table order: 99 avoids the disease and 0 brings the pregnancy.
    for (std::int64_t draw : c.draws) Draws({Percent(draw)});
    Input(c.input);
    EXPECT_EQ(RedRoom(), Exit::EndGame);
    EXPECT_EQ(Visible(TakeOutput()), Visible(c.want));
    // One dance takes 100 to 80, where a repeated one would leave 60. An unanswered purchase
    // question costs nothing, but the hour is already paid when the sale question appears.
    EXPECT_EQ(game.money, Counter(c.money));
    EXPECT_EQ(game.offspring, Counter(0));
  }
}

TEST(RedRoomText, PurchaseTextsFitTheirBoxes) {
  // The one-line texts of the purchase screens fit the 75-cell boxes they are shown in.
  for (const std::string& text : {kPersonHeading, kPersonBought, kDanceHeading, kDance, kPregnant,
                                  kEncounter, kSold, kKept, kHourHeading}) {
    // The encounter and the two sale results are printed without a box, yet are held to the same
    // limit.
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    EXPECT_LE(CellWidth(text), 75u) << text;
  }
}

}  // namespace
}  // namespace brassvane::testing
