#include <cstdio>
#include <string>
#include <string_view>

#include "base/json_string.hpp"
#include "base/terminal_bytes.hpp"
#include "headquarters/game_over.hpp"
#include "locations/street.hpp"
#include "platform/host.hpp"

// What the page's scripts must know of the game, printed as the site's facts.js: the build
// runs this program and the page loads the file before its own scripts, which read
// window.brassvaneFacts (and its tests read them from the page). Each fact is stated once,
// in the C++ that uses it; a new one is a line in main() below.

namespace {

using brassvane::Narration;

// A kind's name in the page, nullptr past the last kind. Every kind needs its case here: the
// switch names them all, so a kind added without one does not compile.
const char* KindName(Narration kind) {
  switch (kind) {
    case Narration::kText:
      return "text";
    case Narration::kCleared:
      return "cleared";
    case Narration::kWaiting:
      return "waiting";
    case Narration::kTyping:
      return "typing";
    case Narration::kPicture:
      return "picture";
    case Narration::kPictureRows:
      return "pictureRows";
    case Narration::kNewBlock:
      return "newBlock";
  }
  return nullptr;
}

void Fact(std::string& out, std::string_view name, const std::string& value) {
  out += "  ";
  out += name;
  out += ": ";
  out += value;
  out += ",\n";
}

std::string Kinds() {
  std::string out = "{";
  for (int number = 0;; ++number) {
    const char* name = KindName(static_cast<Narration>(number));
    if (name == nullptr) break;
    if (number > 0) out += ", ";
    out += name;
    out += ": " + std::to_string(number);
  }
  return out + "}";
}

}  // namespace

int main() {
  std::string out =
      "'use strict';\n"
      "// Written by the build from the game's C++ (src/page_facts.cpp); not to be edited.\n"
      "window.brassvaneFacts = Object.freeze({\n";
  // What the kit tells the page beside the bytes (Host::Narrate), by number.
  Fact(out, "narration", Kinds());
  // The markers a terminal puts around a paste while the line editor asks for them.
  Fact(out, "pasteStart", brassvane::JsonString(brassvane::kPasteStart));
  Fact(out, "pasteEnd", brassvane::JsonString(brassvane::kPasteEnd));
  // The fewest columns the page's terminal keeps: the game's widest line, which a narrower
  // terminal would wrap.
  Fact(out, "minColumns", std::to_string(brassvane::kWidestLine));
  // The fewest rows the page's terminal keeps: the tallest screen, the final one, and the row
  // the Enter that ends its pause moves the cursor to, so that it keeps its top row.
  Fact(out, "minRows", std::to_string(brassvane::kGameOverHeight + 1));
  out += "});\n";
  return std::fputs(out.c_str(), stdout) < 0 ? 1 : 0;
}
