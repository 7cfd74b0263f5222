#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brassvane {

// Where the reads get their bytes: standard input in the game, a string in tests.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `size` bytes into `buffer`; 0 means the input has ended (errors included).
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  // True for a line editor, which shows the unfinished last line of output itself, as its
  // prompt: the reads then leave that line to it instead of flushing it first.
  virtual bool ShowsPrompt() const { return false; }
};

// Every read gives one value: what it read, or std::nullopt when the input ended before
// anything could be read. The player can type nothing more then, so the caller ends the game
// rather than ask again.

// Skips white space and reads the next word, consuming the one white-space character that
// ends it (a CR LF pair together).
[[nodiscard]] std::optional<std::string> ReadChoiceWord();

// A number answer: its value, or std::nullopt when what was typed is no valid number.
using TypedNumber = std::optional<std::int64_t>;

// Skips white space and reads an integer literal (sign; decimal, 0b, 0o, 0x or leading-0
// octal; underscores between digits), consuming the character that ends it. A scan that the
// end of input cuts off before it makes a number counts as the input's end.
[[nodiscard]] std::optional<TypedNumber> ReadChoiceNumber();

// Everything up to and including the next line feed; at the end of input, whatever is left,
// or std::nullopt when nothing is.
[[nodiscard]] std::optional<std::string> ReadLine();

// Test seams: read from `bytes` instead of the console's host, or go back to the host's input.
void ScriptInput(std::string bytes);
void UseStandardInput();
void SetInputSource(std::unique_ptr<ByteSource> source);

}  // namespace brassvane
