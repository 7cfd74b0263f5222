#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The line editor's table of cases (tests/editor_cases.txt), which the terminal's and the
// page's tests read too.
namespace brassvane::testing {

struct EditorCase {
  std::string name;
  std::string keys;                // the bytes a terminal sends for them
  std::vector<std::string> shows;  // the rows from the prompt's, the prompt left out
  int cursorRow = 0;
  int cursorColumn = 0;
  std::string line;  // what the game receives, its line feed left out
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

// The notation's text as bytes; keys as an xterm-like terminal sends them.
std::string DecodeKeys(std::string_view notation);

EditorTable ReadEditorTable(const std::string& path);

}  // namespace brassvane::testing
