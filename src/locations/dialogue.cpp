/*
 * Holds the prompts and pauses the screens share. The end of input passes through the yes/no read
 * as an empty optional for the caller to handle, while the pause ignores it.
 */
#include "locations/dialogue.hpp"

#include "console/input.hpp"
#include "console/output.hpp"
#include "console/style.hpp"
#include "text/text.hpp"
#include "state/game_state.hpp"

namespace brassvane {

void MashEnterKey() {
  ShowStyled(statsStyle, "Mash the 'Enter' key!");
  static_cast<void>(ReadLine());
}

void PromptChoice() {
  PrintLine("Your choice,");
  PromptName(game.PlayerName);
}

void PromptName(std::string_view name) {
  WriteStyled(greenStyle, name);
  Write(">");
}

void InvalidChoice() {
  PrintLine("Invalid Choice, Fool!");
  MashEnterKey();
}

std::optional<bool> ReadYesNo() {
  const std::optional<std::string> answer = ReadChoiceWord();
  if (!answer) return std::nullopt;
  // Anything but a Y, a mistyped word included, counts as a no.
  return IsChoice(*answer, 'Y');
}

}  // namespace brassvane
