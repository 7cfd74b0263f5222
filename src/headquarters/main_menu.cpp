#include "headquarters/main_menu.hpp"

#include <string>

#include "console/input.hpp"
#include "console/output.hpp"
#include "console/recent_boxes.hpp"
#include "text/text.hpp"
#include "headquarters/clock_out.hpp"
#include "headquarters/game_over.hpp"
#include "headquarters/start_up.hpp"
#include "locations/break_room.hpp"
#include "locations/dialogue.hpp"
#include "locations/doctors_office.hpp"
#include "locations/property_room.hpp"
#include "locations/red_room.hpp"
#include "locations/street.hpp"
#include "state/game_state.hpp"

namespace brassvane {

namespace {

// Quitting is the game's end, its screen the game over.
Exit Quit() {
  return Exit::EndGame;
}

}  // namespace

constexpr std::array<MenuEntry, 7> locations{{
    {'H', "Hit the Streets", HitTheStreets},
    {'P', "Property Room", PropertyRoom},
    {'B', "Break Room", breakRoom},
    {'R', "Red Room", RedRoom},
    {'D', "Doctor", DoctorsOffice},
    {'G', "Goodbye", ClockOut},
    {'Q', "Quit the game", Quit},
}};

// The menu box shows each key as the first letter of its label.
static_assert([] {
  for (const MenuEntry& location : locations) {
    if (location.label.empty() || location.label.front() != location.key) return false;
  }
  return true;
}());

char KeyOf(Exit (*run)()) {
  for (const MenuEntry& location : locations) {
    if (location.run == run) return location.key;
  }
  return '\0';
}

namespace {

// The menu box: a heading, then one line for each location, its key in brackets.
const std::string& MenuText() {
  static const std::string text = [] {
    std::string out = "MAIN MENU\n\n";
    for (const MenuEntry& location : locations) {
      out += '(';
      out += location.key;
      out += ')';
      out += location.label.substr(1);
      out += '\n';
    }
    return out;
  }();
  return text;
}

Exit RunChoice(const std::string& choice) {
  for (const MenuEntry& location : locations) {
    if (IsChoice(choice, location.key)) return location.run();
  }
  return Exit::ReturnToMenu;
}

}  // namespace

void ScreenMachine() {
  CheckStats();
  ShowStyled(storyStyle, "Brassvane - Corruption");
  JoinRecent(borderStyle, MenuText(), statsStyle, game.stats, CurrentColorDepth(), Write);
  Write("\n");
}

void MainMachine() {
  // Each turn of the outer loop is one entry into the main menu; a location that enters it
  // anew ends its own call first, so the stack never grows with the length of the game.
  while (true) {
    ClearScreen();
    Exit next = Exit::ReturnToMenu;
    while (next == Exit::ReturnToMenu) {
      ScreenMachine();
      PromptChoice();
      next = OnRead(ReadChoiceWord(), RunChoice);
    }
    if (next == Exit::EndGame) {
      GameOver();
      return;
    }
  }
}

int RunGame() {
  StartUp();
  MainMachine();
  FlushOutput();
  return 0;
}

}  // namespace brassvane
