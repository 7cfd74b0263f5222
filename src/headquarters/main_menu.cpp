#include "headquarters/main_menu.hpp"

#include <string>

#include "console/input.hpp"
#include "console/output.hpp"
#include "console/recent_boxes.hpp"
#include "console/text.hpp"
#include "headquarters/clock_out.hpp"
#include "locations/dialogue.hpp"
#include "locations/doctors_office.hpp"
#include "locations/property_room.hpp"
#include "locations/red_room.hpp"
#include "locations/street.hpp"
#include "state/game_state.hpp"

namespace brassvane {

namespace {

constexpr std::string_view menu =
    "MAIN MENU\n"
    "\n"
    "(H)it the Streets\n"
    "(P)roperty Room\n"
    "(B)reak Room\n"
    "(R)ed Room\n"
    "(D)octor\n"
    "(G)oodbye\n"
    "(Q)uit the game\n";

Next RunChoice(const std::string& choice) {
  if (IsChoice(choice, 'H')) return HitTheStreets();
  if (IsChoice(choice, 'P')) return PropertyRoom();
  if (IsChoice(choice, 'B')) return breakRoom();
  if (IsChoice(choice, 'R')) return RedRoom();
  if (IsChoice(choice, 'D')) return DoctorsOffice();
  if (IsChoice(choice, 'G')) return ClockOut();
  if (IsChoice(choice, 'Q')) return Next::EndGame;
  return Next::ReturnToMenu;
}

}  // namespace

void ScreenMachine() {
  CheckStats();
  ShowStyled(storyStyle, "Brassvane - Corruption");
  JoinRecent(border, menu, statsStyle, game.stats, CurrentColorDepth(), Write);
  Write("\n");
}

void MainMachine() {
  // Each turn of the outer loop is one entry into the main menu; a location that enters it
  // anew ends its own call first, so the stack never grows with the length of the game.
  while (true) {
    ClearScreen();
    std::string choice;
    Next next = Next::ReturnToMenu;
    while (next == Next::ReturnToMenu) {
      ScreenMachine();
      PromptChoice();
      if (ReadChoiceWord(choice) == ReadStatus::EndOfInput) {
        next = Next::EndGame;
      } else {
        next = RunChoice(choice);
      }
    }
    if (next == Next::EndGame) {
      GameOver();
      return;
    }
  }
}

Next breakRoom() {
  PrintLine("Not Implemented");
  return Next::EnterMenu;
}

}  // namespace brassvane
