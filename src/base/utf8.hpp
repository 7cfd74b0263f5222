#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brassvane {

// U+FFFD, the character a terminal shows for a byte that is not UTF-8: what the game writes
// in its place wherever such a byte would reach the screen.
inline constexpr std::string_view kReplacementCharacter = "\xef\xbf\xbd";

// How many bytes a UTF-8 character that starts with `lead` takes, as the lead byte announces
// it: 1 for a single byte, and for a byte that starts no character (a continuation byte, or
// 0xF8 to 0xFF, which no character of UTF-8 uses), which is taken as a character of its own.
constexpr std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xf8) return 1;
  if (lead >= 0xf0) return 4;
  if (lead >= 0xe0) return 3;
  if (lead >= 0xc0) return 2;
  return 1;
}

// A byte that continues a character begun by a lead byte before it: 10xxxxxx.
constexpr bool IsContinuationByte(unsigned char byte) {
  return (byte & 0xc0) == 0x80;
}

// C0, DEL and C1: the code points that are controls, not characters shown.
constexpr bool IsControlCharacter(std::int32_t point) {
  return point < 0x20 || (point >= 0x7f && point < 0xa0);
}

// A byte that is a control by itself: C0 and DEL. A byte from 0x80 on belongs to a character
// of UTF-8, whose C1 controls are decoded whole.
constexpr bool IsControlByte(unsigned char byte) {
  return byte < 0x80 && IsControlCharacter(byte);
}

// How many bytes at the end of `text` begin a UTF-8 character that the end cuts short: a lead
// byte and fewer continuation bytes than it announces. 0 when the last character is whole
// (or is no character at all: a stray byte is its own). A stream cut at any byte keeps these
// back until the rest of the character comes, or drops them where nothing more will.
constexpr std::size_t CutCharacterTail(std::string_view text) {
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if (IsContinuationByte(byte)) continue;
    const std::size_t length = SequenceLength(byte);
    return length > back ? back : 0;
  }
  return 0;
}

}  // namespace brassvane
