#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace brassvane {

// `text` as a JSON string literal, for the small programs of the build that hand the C++'s
// facts to scripts: quotes and backslashes escaped, and every control character (the
// terminal's sequences begin with ESC) as a \u escape, so the literal is plain text.
inline std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(byte));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace brassvane
