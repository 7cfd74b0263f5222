#pragma once

#include <cstddef>
#include <string_view>

namespace brassvane {

// U+FFFD, the character a terminal shows for a byte that is not UTF-8: what the game writes
// in its place wherever such a byte would reach the screen.
inline constexpr std::string_view kReplacementCharacter = "\xef\xbf\xbd";

// How many bytes at the end of `text` begin a UTF-8 character that the end cuts short: a lead
// byte and fewer continuation bytes than it announces. 0 when the last character is whole
// (or is no character at all: a stray byte is its own). A stream cut at any byte keeps these
// back until the rest of the character comes, or drops them where nothing more will.
constexpr std::size_t CutCharacterTail(std::string_view text) {
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xc0) == 0x80) continue;
    const std::size_t length = byte >= 0xf8   ? 1
                               : byte >= 0xf0 ? 4
                               : byte >= 0xe0 ? 3
                               : byte >= 0xc0 ? 2
                                              : 1;
    return length > back ? back : 0;
  }
  return 0;
}

}  // namespace brassvane
