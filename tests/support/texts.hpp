#pragma once

// Long texts for measuring how the cost of rendering grows with the text.

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace brassvane::testing {

// `bytes` bytes of English-like words separated by single spaces, no line feeds.
inline std::string Words(std::size_t bytes) {
  static constexpr std::string_view kWords[] = {
      "the",  "constable", "walks",      "past",       "a",      "burning", "barrel",
      "in",   "the",       "alley,",     "where",      "nobody", "has",     "ever",
      "seen", "a",         "well-known", "politician", "sober."};
  std::string text;
  text.reserve(bytes + 16);
  for (std::size_t i = 0; text.size() < bytes; ++i) {
    if (i > 0) text += ' ';
    text += kWords[i % std::size(kWords)];
  }
  text.resize(bytes);
  return text;
}

// `lines` short lines, each ended by a line feed but the last.
inline std::string Lines(std::size_t lines) {
  std::string text;
  for (std::size_t i = 0; i < lines; ++i) {
    if (i > 0) text += '\n';
    text += "Line ";
    text += std::to_string(i);
    text += " of the evidence log: one more bag of something.";
  }
  return text;
}

}  // namespace brassvane::testing
