#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The line editor's table of cases (tests/editor_cases.txt), which the terminal's and the
// page's tests read too, through the JSON the editor's facts program prints of it.
namespace brassvane::testing {

// One piece of the notation: text as it stands, or a key by its name (NAME*COUNT is `count`
// presses of it).
struct KeyToken {
  std::string name;   // empty for text
  std::string bytes;  // of the text, or of one press of the key
  std::size_t count = 1;
};

struct EditorCase {
  std::string name;
  std::vector<KeyToken> typed;     // the keys as the notation names them
  std::string keys;                // the bytes a terminal sends for them
  std::vector<std::string> shows;  // the rows from the prompt's, the prompt left out
  int cursorRow = 0;
  int cursorColumn = 0;
  std::string line;                      // what the game receives, its line feed left out
  std::optional<std::string> nameShown;  // the name the stats box then shows, where given
};

inline void PrintTo(const EditorCase& c, std::ostream* out) {
  *out << c.name;
}

struct EditorTable {
  int width = 0;
  std::string prompt;
  std::string history;  // the line entered before the cases' prompt
  std::vector<EditorCase> cases;
};

// The notation's pieces, in order; keys as an xterm-like terminal sends them.
std::vector<KeyToken> ReadKeys(std::string_view notation);
// The notation's bytes.
std::string DecodeKeys(std::string_view notation);
// The bytes of one key by its name in the notation (a NAME*COUNT counts once).
std::string KeyBytes(std::string_view name);
// Every name of a key the notation knows but text, characters and bytes by number: the key
// decoder's table, the single keys (BS, Tab, ...), each control as C-x, and Alt (M-) of each
// of these and of every printable ASCII character.
std::vector<std::string> KeyNames();

EditorTable ReadEditorTable(const std::string& path);

}  // namespace brassvane::testing
