#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brassvane {

// The most any one read keeps of a word, a number's digits or a line (before its line feed).
// What comes beyond it, up to the end of that word or line, is read and dropped, so that no
// input can make the game's memory grow; no name a person types or pastes comes near it.
inline constexpr std::size_t kReadKeepsAtMost = std::size_t{64} * 1024;

// Every read gives one value: what it read, or std::nullopt when the input ended before
// anything could be read. The player can type nothing more then, so the caller ends the game
// rather than ask again.

// Skips white space and reads the next word, consuming the one white-space character that
// ends it (a CR LF pair together). A word longer than kReadKeepsAtMost keeps its first
// characters that fit.
[[nodiscard]] std::optional<std::string> ReadChoiceWord();

// A number answer: what was typed is a valid number, and its value; or it is none.
struct TypedNumber {
  enum Reading { Number, NotANumber };
  Reading kind = NotANumber;
  std::int64_t value = 0;  // 0 when kind is NotANumber

  static constexpr TypedNumber Of(std::int64_t number) { return {Number, number}; }
  // The value, or `otherwise` when what was typed is no number.
  constexpr std::int64_t ValueOr(std::int64_t otherwise) const {
    return kind == Number ? value : otherwise;
  }
  friend constexpr bool operator==(const TypedNumber&, const TypedNumber&) = default;
};

// Skips white space and reads an integer literal (sign; decimal, 0b, 0o, 0x or leading-0
// octal; underscores between digits), consuming the character that ends it. A scan that the
// end of input cuts off before it makes a number counts as the input's end.
[[nodiscard]] std::optional<TypedNumber> ReadChoiceNumber();

// Everything up to and including the next line feed; at the end of input, whatever is left,
// or std::nullopt when nothing is. Of a longer line, the first characters that fit in
// kReadKeepsAtMost and its line feed.
[[nodiscard]] std::optional<std::string> ReadLine();

}  // namespace brassvane
