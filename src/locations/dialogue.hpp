#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "locations/exit.hpp"

namespace brassvane {

// The game's own prompts and pauses, shared by every screen.

// The pause: a small box asking for Enter, then a line read whose content is dropped. At the
// end of input it returns at once.
void MashEnterKey();

// "Your choice," and, on the next line, the player's name prompt.
void PromptChoice();

// `name` in green, then ">", with no line feed: the cursor waits right after it.
void PromptName(std::string_view name);

// "Invalid Choice, Fool!", then the pause.
void InvalidChoice();

// The screens' one answer to the end of input: a read that met it ends the game; any other
// goes on to `then` with what it read, and what `then` leads to is the screen's.
template <typename T, typename Then>
auto OnRead(std::optional<T> got, Then&& then) -> decltype(then(std::move(*got))) {
  if (!got) return Exit::EndGame;
  return then(std::move(*got));
}

// A yes/no answer read as a word: only Y is a yes; std::nullopt when the input has ended.
[[nodiscard]] std::optional<bool> ReadYesNo();

}  // namespace brassvane
