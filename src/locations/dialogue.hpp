#pragma once

#include <string_view>

namespace brassvane {

// The game's own prompts and pauses, shared by every screen.

// The pause: a small box asking for Enter, then a line read whose content is dropped.
void MashEnterKey();

// "Your choice," and, on the next line, the player's name prompt.
void PromptChoice();

// `name` in green, then ">", with no line feed: the cursor waits right after it.
void PromptName(std::string_view name);

// "Invalid Choice, Fool!", then the pause.
void InvalidChoice();

}  // namespace brassvane
