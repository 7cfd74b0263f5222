#include "headquarters/start_up.hpp"

#include <string>

#include "console/input.hpp"
#include "console/output.hpp"
#include "console/style.hpp"
#include "locations/dialogue.hpp"
#include "state/game_state.hpp"
#include "text/printable.hpp"

namespace brassvane {

namespace {

constexpr std::string_view titleText = "Brassvane - Corruption";

// Its foreground value reads as no colour, so the picture keeps the terminal's own colours.
constexpr Style officerStyle = MakeStyle(false, 0, "0000FF", "", "", "");

}  // namespace

// The literal opens with a line feed so that the picture lines up in the source; the picture
// starts after it.
const std::string_view officersText = std::string_view(R"PIC(
           .-"""-.            .-"""-.            .-"""-.
          /_______\          /_______\          /_______\
          |  (*)  |          |  (*)  |          |  (*)  |
         [=========]        [=========]        [=========]
          | o   o |          | -   - |          | ^   ^ |
          |   >   |          |   <   |          |   L   |
          |  ===  |          |  ---  |          |  ~~~  |
           \_____/            \_____/            \_____/
       __.-'|   |'-.__    __.-'|   |'-.__    __.-'|   |'-.__
     _/  [*] \_/     \  /  [*] \_/     \  /  [*] \_/     \
    | | POLICE  |  |  |  | POLICE  |  |  |  | POLICE  |  |  |
    |=| |  ||  | |  | |  | |  ||  | |  | |  | |  ||  | |  | |
    |=| |  ||  | |  | |  | |  ||  | |  | |  | |  ||  | |  | |
    |=| |__||__| |__| |  | |__||__| |__| |  | |__||__| |__| |
    |=|  ||||||        \_/  ||||||        \_/  ||||||        |
    |_|  |  ||  |          |  ||  |          |  ||  |        |
         |  ||  |          |  ||  |          |  ||  |
         |__||__|          |__||__|          |__||__|
        (___)(___)        (___)(___)        (___)(___)
~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~
)PIC")
                                          .substr(1);

namespace {

const Picture officersPicture{
    officersText,
    "A picture of three police officers side by side, in caps with badges, POLICE across "
    "their chests."};

}  // namespace

const std::string_view introText =
    "You are a constable fresh out of high school, newly recruited by the police\n"
    "department of a small village that nobody has ever heard of.\n"
    "\n"
    "The station greets you with the smell of stale cigarettes, burnt coffee and\n"
    "a mop bucket that nobody has emptied since the last election.\n"
    "\n"
    "Captain Kettleburn leans out of his office door and barks your name. He\n"
    "waves you in without looking up from a suspiciously thick envelope.\n"
    "\n"
    "\"Sit down, rookie,\" he says. \"Forget what they taught you at the academy.\n"
    "I'm going to show you where the money is made.\"\n"
    "\n"
    "He tosses you a folder with your badge number scrawled on it in marker.";

namespace {

// The line without its line terminator; nothing else is trimmed.
std::string StripLineTerminator(std::string line) {
  if (!line.empty() && line.back() == '\n') {
    line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  return line;
}

}  // namespace

void StartUp() {
  ShowStyled(titleStyle, titleText);
  ShowStyled(officerStyle, officersText, officersPicture);
  MashEnterKey();
  ClearScreen();
  ShowStyled(storyStyle, titleText);
  ShowStyled(storyStyle, introText);
  PrintText("Enter your damned name, Constable: ");
  // The name is the one input the game writes back, on every screen that shows it: what the
  // terminal would act on rather than show (arrow keys, colours, a screen clear) is dropped.
  // At the end of input the name is empty, and the menu's read then ends the game.
  game.PlayerName = Printable(StripLineTerminator(ReadLine().value_or("")));
  ClearScreen();
}

}  // namespace brassvane
