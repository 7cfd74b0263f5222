#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace brassvane {

// What the edit model's searches through the history keep, as readline keeps it: the state
// of an incremental search while it runs, of a non-incremental one while its text is typed,
// and what each remembers for the next.
struct SearchState {
  // The line an incremental search looks through first is the line shown, whatever it
  // shows as the search goes.
  static constexpr std::size_t kShownLine = static_cast<std::size_t>(-1);

  // A numeric argument as it stood when a search began: the key that ends the search runs
  // with it, as in readline.
  struct ArgumentAtStart {
    int value = 1;
    int sign = 1;
    bool explicit_ = false;
  };

  // Ctrl-R: the lines searched are the history's and, as the newest, the line being typed.
  struct IncrementalSearch {
    bool active = false;
    bool reverse = true;
    bool failed = false;
    std::string query;
    std::string typed;  // the line being typed, as the search began
    std::size_t lines = 0;
    std::size_t startLine = 0;
    std::size_t startPoint = 0;
    std::size_t startMark = 0;
    std::ptrdiff_t line = 0;                   // the line being looked through
    std::ptrdiff_t foundLine = 0;              // the line of the last match
    std::ptrdiff_t at = 0;                     // the byte looked at in `searched`
    std::size_t searched = 0;                  // the line `at` counts in: readline keeps it apart
    std::optional<std::size_t> previousMatch;  // the line of the previous match
    bool afterCtrlX = false;         // Ctrl-X was the last key: the next says what the two do
    std::size_t shown = kShownLine;  // the line shown, once a match has shown one
    ArgumentAtStart argument;
  };
  IncrementalSearch incremental;
  std::optional<std::string> lastQuery;  // the text of the last search taken, for Ctrl-R Ctrl-R

  // Alt-P and Alt-N: their text is typed in the line itself.
  struct NonIncrementalSearch {
    bool active = false;
    int direction = -1;
    std::size_t startLine = 0;
    std::size_t startPoint = 0;
    std::size_t startMark = 0;
  };
  NonIncrementalSearch nonIncremental;
  std::optional<std::string> nonIncrementalText;  // the text of the last one
  std::ptrdiff_t nonIncrementalLine = 0;          // the line it found

  // PgUp and PgDn: the text before the cursor, looked for at the start of lines.
  struct PrefixSearch {
    std::size_t line = 0;
    std::size_t length = 0;
    std::string text;
    std::optional<std::string> previousMatch;
  };
  PrefixSearch prefix;

  // Alt-. repeated: how far back it has gone, and in which direction it goes.
  struct LastArgumentYank {
    int skip = 0;
    bool explicit_ = false;
    int count = 1;
    int direction = 1;
    bool undoNeeded = false;
  };
  LastArgumentYank lastArgument;

  // Ctrl-O: the history's line to start the next line with, by its number for good.
  std::optional<std::size_t> nextLine;
};

}  // namespace brassvane
