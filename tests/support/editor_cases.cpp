/*
 * Turns the editor tests' key notation into terminal bytes and reads the table of cases written in
 * it. ReadKeys splits a string into plain text and <...> names, KeyBytes resolves each name, and
 * DecodeKeys joins the pieces, repeating each by its count. ReadEditorTable runs its text fields
 * through DecodeKeys, except for case names, which stay as written. KeyNames lists names that
 * KeyBytes accepts. No state is kept between calls, and malformed notation or fields end in an
 * exception.
 */
#include "support/editor_cases.hpp"

#include "editor/key_decoder.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace brassvane::testing {

namespace {

// The lead byte carries the high bits and each following byte six more: 0xe9 becomes 0xc3 (0xc0 |
// 3) and 0xa9 (0x80 | 0x29).
void AppendUtf8(std::string& out, unsigned long c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

// The keys that are single bytes or markers, beside the key decoder's table.
struct NamedBytes {
  std::string_view name;
  std::string_view bytes;
};
// "lt" is how the notation writes a literal '<', which ReadKeys would otherwise take as the start
// of a name.
constexpr NamedBytes kSingleKeys[] = {
    {"BS", "\x7f"}, {"Tab", "\t"}, {"Enter", "\r"},        {"Esc", "\033"},
    {"lt", "<"},    {"gt", ">"},   {"Paste", "\033[200~"}, {"/Paste", "\033[201~"}};

// The controls by the character that names them with C-: the byte is the character's low
// five bits.
constexpr std::string_view kControlNames = "@abcdefghijklmnopqrstuvwxyz[\\]^_";

}  // namespace

std::string KeyBytes(std::string_view name) {
  // The decoder's table is searched first, so a name listed there wins over the prefix rules
  // below.
  for (const KeySequence& known : KeySequences()) {
    if (known.name == name) return std::string(known.bytes);
  }
  for (const NamedBytes& single : kSingleKeys) {
    if (single.name == name) return std::string(single.bytes);
  }
  // Alt is ESC before the rest of the name, resolved recursively: M-C-a gives 0x1b 0x01.
  if (name.substr(0, 2) == "M-") return "\033" + KeyBytes(name.substr(2));
  if (name.size() == 1) return std::string(name);
  if (name.size() == 3 && name.substr(0, 2) == "C-")
    return std::string(1, static_cast<char>(name[2] & 0x1f));
  // Two hex digits name one raw byte, so x20 is a space; the length test leaves a lone "x" as the
  // letter.
  if (name.size() == 3 && name[0] == 'x') {
    return std::string(1, static_cast<char>(std::stoul(std::string(name.substr(1)), nullptr, 16)));
  }
  if (name.substr(0, 2) == "U+") {
    std::string out;
    AppendUtf8(out, std::stoul(std::string(name.substr(2)), nullptr, 16));
    return out;
  }
  throw std::runtime_error("unknown key <" + std::string(name) + ">");
}

std::vector<std::string> KeyNames() {
  std::vector<std::string> names;
  for (const KeySequence& known : KeySequences()) names.emplace_back(known.name);
  std::vector<std::string> alt;
  for (const NamedBytes& single : kSingleKeys) {
    names.emplace_back(single.name);
    // The paste markers are not key presses, so they get no Alt form; the search matches both
    // "Paste" and "/Paste".
    if (single.name.find("Paste") == std::string_view::npos) alt.emplace_back(single.name);
  }
  for (const char c : kControlNames) {
    names.push_back(std::string("C-") + c);
    alt.push_back(names.back());
  }
  alt.emplace_back("x20");  // space
  for (char c = '!'; c < 0x7f; ++c) {
    // These two already have Alt forms as M-lt and M-gt, from the single keys.
    if (c != '<' && c != '>') alt.emplace_back(1, c);
  }
  for (const std::string& key : alt) names.push_back("M-" + key);
  return names;
}

std::vector<KeyToken> ReadKeys(std::string_view notation) {
  std::vector<KeyToken> tokens;
  for (std::size_t pos = 0; pos < notation.size();) {
    if (notation[pos] != '<') {
      // With no further '<', find returns npos and the minimum makes the text run to the end.
      const std::size_t next = std::min(notation.find('<', pos), notation.size());
      tokens.push_back({{}, std::string(notation.substr(pos, next - pos)), 1});
      pos = next;
      continue;
    }
    const std::size_t close = notation.find('>', pos);
    if (close == std::string_view::npos) throw std::runtime_error("unclosed <");
    std::string_view name = notation.substr(pos + 1, close - pos - 1);
    pos = close + 1;
    std::size_t count = 1;
    // <Tab*3> is three presses of Tab, while a star in first place is the key itself, so <*> is
    // one press.
    if (const std::size_t star = name.find('*'); star != std::string_view::npos && star > 0) {
      count = std::stoul(std::string(name.substr(star + 1)));
      name = name.substr(0, star);
    }
    tokens.push_back({std::string(name), KeyBytes(name), count});
  }
  return tokens;
}

std::string DecodeKeys(std::string_view notation) {
  std::string out;
  for (const KeyToken& token : ReadKeys(notation)) {
    for (std::size_t i = 0; i < token.count; ++i) out += token.bytes;
  }
  return out;
}

EditorTable ReadEditorTable(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  EditorTable table;
  std::string text;
  while (std::getline(file, text)) {
    if (text.empty() || text[0] == '#') continue;
    // Only the first colon separates, so a value may contain more of them.
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) throw std::runtime_error("no field in: " + text);
    const std::string field = text.substr(0, colon);
    std::string value = text.substr(colon + 1);
    // One space after the colon is dropped; further ones belong to the value.
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    if (field == "width") {
      table.width = std::stoi(value);
    } else if (field == "prompt") {
      table.prompt = DecodeKeys(value);
    } else if (field == "history") {
      table.history = DecodeKeys(value);
    } else if (field == "case") {
      // Opens a new case, which the per-case fields below fill in through cases.back() until the
      // next "case" line.
      table.cases.push_back({value, {}, {}, {}, 0, 0, {}, std::nullopt});
    } else if (table.cases.empty()) {
      throw std::runtime_error("a field before the first case: " + text);
    } else if (EditorCase& c = table.cases.back(); field == "keys") {
      c.typed = ReadKeys(value);
      c.keys = DecodeKeys(value);
    } else if (field == "shows") {
      // Each "shows" line adds one row, so their order in the file is the order on screen.
      c.shows.push_back(DecodeKeys(value));
    } else if (field == "cursor") {
      std::istringstream(value) >> c.cursorRow >> c.cursorColumn;
    } else if (field == "line") {
      c.line = DecodeKeys(value);
    } else if (field == "name") {
      // An empty value still sets the optional, unlike a case without this field, which keeps
      // nullopt.
      c.nameShown = DecodeKeys(value);
    } else {
      throw std::runtime_error("unknown field: " + field);
    }
  }
  return table;
}

}  // namespace brassvane::testing
