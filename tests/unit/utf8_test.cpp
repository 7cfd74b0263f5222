#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

#include "base/utf8.hpp"

namespace brassvane {
namespace {

TEST(Utf8, SequenceLengthFromTheLeadByte) {
  struct Case {
    unsigned char lead;
    std::size_t want;
  };
  constexpr Case kCases[] = {
      {0x00, 1},
      {0x41, 1},
      {0x7f, 1},
      // A continuation byte starts no character: it is one of its own.
      {0x80, 1},
      {0xbf, 1},
      {0xc0, 2},
      {0xdf, 2},
      {0xe0, 3},
      {0xef, 3},
      {0xf0, 4},
      {0xf7, 4},
      // No character of UTF-8 starts with these.
      {0xf8, 1},
      {0xfb, 1},
      {0xfc, 1},
      {0xfe, 1},
      {0xff, 1},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(SequenceLength(c.lead), c.want) << "lead 0x" << std::hex << int{c.lead};
  }
}

TEST(Utf8, CutCharacterTail) {
  struct Case {
    std::string_view bytes;
    std::size_t want;
  };
  constexpr Case kCases[] = {
      {"", 0},
      {"abc", 0},
      {"a\xc3", 1},              // é's lead alone
      {"a\xc3\xa9", 0},          // é whole
      {"\xe6\x9d", 2},           // 東 short of its last byte
      {"\xe6\x9d\xb1", 0},       // 東 whole
      {"x\xf0\x9f\x98", 3},      // an emoji short of one byte
      {"x\xf0\x9f\x98\x80", 0},  // the emoji whole
      {"x\x80", 0},              // a stray continuation byte is its own character
      {"x\xf8\x80\x80", 0},      // 0xF8 starts no character, so nothing waits for more
      {"x\xff", 0},
      {"\xc3\xa9\xe6", 1},  // a whole character, then a cut one
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(CutCharacterTail(c.bytes), c.want) << "bytes of length " << c.bytes.size();
  }
}

TEST(Utf8, ControlCharacters) {
  struct Case {
    std::int32_t point;
    bool want;
  };
  constexpr Case kCases[] = {
      {0x00, true},  {0x09, true},  {0x1b, true},    {0x1f, true}, {0x20, false},
      {0x7e, false}, {0x7f, true},  {0x80, true},    {0x9b, true}, {0x9f, true},
      {0xa0, false}, {0xe9, false}, {0x202e, false},  // a bidi control, not C0 or C1
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(IsControlCharacter(c.point), c.want) << "U+" << std::hex << c.point;
  }
}

}  // namespace
}  // namespace brassvane
