#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

// The most any one read keeps of a word, a number's digits or a line (before its line feed).
// What comes beyond it, up to the end of that word or line, is read and dropped, so that no
// input can make the game's memory grow; no name a person types or pastes comes near it.
inline constexpr std::size_t kReadKeepsAtMost = std::size_t{64} * 1024;

enum class ReadStatus {
  Read,        // a value was read into the caller's variable
  Invalid,     // a number read found no valid number; the variable is unchanged
  EndOfInput,  // the input ended before a value could be read; the variable is unchanged
};

// Skips white space and reads the next word into `choice`, consuming the one white-space
// character that ends it (a CR LF pair together). Fails only at the end of input. A word
// longer than kReadKeepsAtMost keeps its first characters that fit.
[[nodiscard]] ReadStatus ReadChoiceWord(std::string& choice);

// Skips white space and reads an integer literal (sign; decimal, 0b, 0o, 0x or leading-0
// octal; underscores between digits), consuming the character that ends it.
[[nodiscard]] ReadStatus ReadChoiceNumber(std::int64_t& number);

// Everything up to and including the next line feed; at the end of input, whatever is left.
// Of a longer line, the first characters that fit in kReadKeepsAtMost and its line feed.
[[nodiscard]] std::string ReadLine();

// Test seams: read from `bytes` instead of the console's host, or go back to the host's input.
void ScriptInput(std::string bytes);
void UseStandardInput();
void SetInputSource(std::unique_ptr<ByteSource> source);

}  // namespace brassvane
