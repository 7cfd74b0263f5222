// The line editor's facts for the tests that are not C++ (the terminal's, the page's, the
// comparison with readline): the keys of the case notation by name, and the table of cases,
// as JSON on standard output. Bytes are written as hex strings, since they need not be UTF-8.
//
// Usage: brassvane_editor_facts                the key names and the table
//        brassvane_editor_facts NOTATION...    the pieces of each sequence of keys given

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "base/json_string.hpp"
#include "support/editor_cases.hpp"

namespace {

using brassvane::testing::EditorCase;
using brassvane::testing::EditorTable;
using brassvane::testing::KeyToken;

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    out += kDigits[value >> 4];
    out += kDigits[value & 15];
  }
  return out + "\"";
}

std::string Tokens(const std::vector<KeyToken>& tokens) {
  std::string out = "[";
  for (const KeyToken& token : tokens) {
    if (out.size() > 1) out += ", ";
    out += "{\"key\": " +
           (token.name.empty() ? std::string("null") : brassvane::JsonString(token.name));
    out += ", \"bytes\": " + Hex(token.bytes) + ", \"count\": " + std::to_string(token.count) + "}";
  }
  return out + "]";
}

std::string Case(const EditorCase& c) {
  std::string out =
      "{\"name\": " + brassvane::JsonString(c.name) + ", \"keys\": " + Tokens(c.typed);
  out += ", \"bytes\": " + Hex(c.keys) + ", \"shows\": [";
  for (std::size_t row = 0; row < c.shows.size(); ++row) {
    out += (row > 0 ? ", " : "") + Hex(c.shows[row]);
  }
  out += "], \"cursor\": [" + std::to_string(c.cursorRow) + ", " + std::to_string(c.cursorColumn);
  out += "], \"line\": " + Hex(c.line);
  out += ", \"name_shown\": " + (c.nameShown ? Hex(*c.nameShown) : std::string("null")) + "}";
  return out;
}

void PrintAll() {
  std::string out = "{\"keys\": {";
  bool first = true;
  for (const std::string& name : brassvane::testing::KeyNames()) {
    out += (first ? "\n  " : ",\n  ") + brassvane::JsonString(name) + ": " +
           Hex(brassvane::testing::KeyBytes(name));
    first = false;
  }
  const EditorTable table = brassvane::testing::ReadEditorTable(BRASSVANE_EDITOR_CASES);
  out += "},\n\"table\": {\"width\": " + std::to_string(table.width);
  out += ", \"prompt\": " + Hex(table.prompt) + ", \"history\": " + Hex(table.history);
  out += ", \"cases\": [";
  first = true;
  for (const EditorCase& c : table.cases) {
    out += (first ? "\n  " : ",\n  ") + Case(c);
    first = false;
  }
  out += "]}}\n";
  std::fputs(out.c_str(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 1) {
      PrintAll();
    } else {
      std::string out = "{\"sequences\": [";
      for (int i = 1; i < argc; ++i) {
        out += (i > 1 ? ",\n  " : "\n  ") + Tokens(brassvane::testing::ReadKeys(argv[i]));
      }
      out += "]}\n";
      std::fputs(out.c_str(), stdout);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "brassvane_editor_facts: %s\n", error.what());
    return 1;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
