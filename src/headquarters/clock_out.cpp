#include "headquarters/clock_out.hpp"

#include <cstdint>

#include "console/input.hpp"
#include "console/output.hpp"
#include "console/random.hpp"
#include "console/style.hpp"
#include "locations/dialogue.hpp"
#include "locations/woman_picture.hpp"
#include "state/counter.hpp"
#include "state/game_state.hpp"

namespace brassvane {

// The three numbers at the end are the ones ClockOut compares the answer with. Nothing checks the
// two against each other at build time, so they have to be renumbered together.
const std::string_view wifeyText = R"PIC(            .-'''''-.
          .'  .---.  '.
         /   / o o \   \
        |   (   ^   )   |
        |    \ '-' /    |
         \    '---'    /
          '.__/   \__.'
           /  \___/  \
          /  /|   |\  \
         (__/ |   | \__)
              |___|
             (__|__)

You come home after a long shift to find your dinner stone cold.

This makes you furious, and you need somebody to take it out on. Your wife is right there.

1. Smack your wife around for it
2. Force yourself on your wife
3. Calm down with some of your drugs
)PIC";

namespace {

// The scene opens with a picture of the wife: its rows down to the blank line below them.
const Picture wifePicture{wifeyText.substr(0, wifeyText.find("\n\n") + 1),
                          "A picture of your wife standing, smiling, her hands at her sides."};

// Shared by both strikes, so a change here shows up in each of them.
constexpr std::string_view strikeText = "You punch your wife square in the face.";

void Strike() {
  ShowStyled(redStyle, strikeText);
  MashEnterKey();
}

void CocaineStrike() {
  ShowStyled(redStyle, "You pull out a kilogram of cocaine and smash it open over your own face.");
  ShowStyled(redStyle, "COCAINE CRUSADE!!!");
  ShowStyled(redStyle, strikeText);
  ShowStyled(redStyle, "For reasons nobody understands, you have turned into a pirate. Arrr!");
  MashEnterKey();
  ClearScreen();
}

void Escape() {
  ClearScreen();
  ShowStyled(redStyle, "You swing at your wife, but she ducks and runs straight out of the");
  ShowStyled(redStyle, "front door.");
  ShowStyled(redStyle, "Whatever. It's not like she has anybody to call for help.");
  MashEnterKey();
}

// A draw above 50 always gives the escape; only at 50 or less does the cocaine counter decide
// between the two strikes.
void AnswerOne() {
  const Counter chance = Draw(0, 99);
  if (chance > 50) {
    Escape();
  } else if (game.cocaines != 0) {
    // The cocaine is only waved about: none of it is used up.
    CocaineStrike();
  } else {
    Strike();
  }
}

void AnswerTwo() {
  ShowStyled(borderStyle, womanPictureText, womanPicture);
  PrintLine("You force yourself on your wife.");
  PrintLine();
  PrintLine("Afterwards she sits on the edge of the bed, staring at the wall in silence.");
  MashEnterKey();
}

void AnswerThree() {
  // No pause: the day end wipes the line at once.
  PrintLine("You take some of your drugs. You are enjoying your life for once.");
}

Exit DayEnd() {
  ClearScreen();
  ShowStyled(borderStyle, "It is a new day!");
  if (game.days <= 0) {
    PrintLine("You have run out of days...");
    MashEnterKey();
    return Exit::EndGame;
  }
  game.days -= 1;
  // Leftover fights are lost; a sick officer gets fewer, counted from 10 rather than the total.
  game.bumfights = game.diseases > 0 ? Counter(10) - game.diseases : bumfightsTotal;
  // The stored charge is held to the counters' range; the booking takes the whole of it.
  const WideCount childsupport = Wide(game.offspring) * 100;
  game.childsupport = Saturated(childsupport);
  const WideCount escortsProfit = Wide(game.escorts) * 500;
  const WideCount income = escortsProfit - childsupport - Wide(game.diseases) * 25;
  game.money = Saturated(Wide(game.money) + income + Wide(taxes));
  PrintLine("Cha ching! You now have ", game.money);
  return Exit::EnterMenu;
}

}  // namespace

Exit ClockOut() {
  ClearScreen();
  ShowStyled(pinkStyle, wifeyText, wifePicture);
  PromptChoice();
  return OnRead(ReadChoiceNumber(), [](TypedNumber choice) {
    // What is no number plays no answer.
    const std::int64_t answer = choice.ValueOr(0);
    if (answer == 1) {
      AnswerOne();
    } else if (answer == 2) {
      AnswerTwo();
    } else if (answer == 3) {
      AnswerThree();
    }
    return DayEnd();
  });
}

}  // namespace brassvane
