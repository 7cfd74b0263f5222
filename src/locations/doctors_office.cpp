/*
 * Runs the clinic as a chain of two questions: the office reads a key, C leads to the cure
 * question, and its yes or no is settled in AnswerCure. Both reads go through OnRead, so the end
 * of input at either one ends the game. The other paths enter the main menu anew, which clears the
 * screen, so text meant to be read needs a pause before the return.
 */
#include "locations/doctors_office.hpp"

#include <string>

#include "console/input.hpp"
#include "console/output.hpp"
#include "console/style.hpp"
#include "text/text.hpp"
#include "locations/dialogue.hpp"
#include "state/game_state.hpp"

namespace brassvane {

const std::string_view doctorsRoomText =
    "You push open the door of a cramped clinic wedged between a pawnshop and a liquor store. "
    "The waiting room smells of bleach and regret, and a flickering neon sign promises NO "
    "QUESTIONS ASKED, CASH ONLY.\n"
    "\n"
    "Rusty instruments lie on a tray beside a dented autoclave, an old microscope and a box of "
    "gloves that have obviously been opened far too many times.\n"
    "\n"
    "Two examination rooms sit at the back: one with a paper-covered table, the other with a "
    "folding chair and a bucket. The doctor offers antibiotics, mystery shots and pills of "
    "every colour, all guaranteed to work, mostly.\n"
    "\n"
    "(C)ure sexually transmitted infections\n"
    "(R)eturn to HQ\n";

namespace {

constexpr Counter curePrice = 100;

// Declared ahead because CureScreen hands it to OnRead before its definition.
Exit AnswerCure(bool stdCure);

// The cure question takes a bare word with no prompt before it.
Exit CureScreen() {
  ClearScreen();
  ShowStyled(storyStyle, "Doctor's Miracle STD/STI Cures");
  PrintLine();
  PrintLine("You encounter ", Styled(redStyle, "the doctor."));
  PrintLine();
  PrintLine("Do you want to cure you or your 'friends' STD/STI for $100?");
  PrintLine();
  PrintLine("(Y)es");
  PrintLine("(N)o");
  return OnRead(ReadYesNo(), AnswerCure);
}

Exit AnswerCure(bool stdCure) {
  if (stdCure) {
    // The doctor takes the money even from a patient with nothing to cure.
    if (game.money >= curePrice) {
      // Exactly $100 is enough and leaves 0; $250 leaves 150. With $99 the test fails, and neither
      // the money nor the diseases change.
      game.money -= curePrice;
      game.diseases = 0;
      PrintLine("You pay the doctor $100 and you and/or your 'friends' are cured.");
    } else {
      PrintLine("You're too poor to cure your diseases.");
      if (game.diseases > 0) {
        PrintLine("But you still have a diseases.");
      } else {
        PrintLine();
      }
    }
    MashEnterKey();
  } else {
    ClearScreen();
    PrintLine("No cure for you. I guess.");
    // Only a sick player gets the reminder and the pause; for a healthy one the menu's clear
    // follows at once.
    if (game.diseases > 0) {
      PrintLine("But you still have a disease.");
      MashEnterKey();
    }
  }
  return Exit::EnterMenu;
}

}  // namespace

Exit DoctorsOffice() {
  ClearScreen();
  ShowStyled(storyStyle, doctorsRoomText);
  PromptChoice();
  return OnRead(ReadChoiceWord(), [](const std::string& choice) {
    if (IsChoice(choice, 'C')) return CureScreen();
    // R is not tested for: a word that does not pick C also leaves, with no second prompt.
    ClearScreen();
    PrintLine("You head back to HQ.");
    MashEnterKey();
    return Exit::EnterMenu;
  });
}

}  // namespace brassvane
