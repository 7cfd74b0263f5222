#include "editor/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brassvane::testing {
namespace {

struct Decoded {
  KeyName key;
  unsigned char modifiers;
  std::string text;
  bool operator==(const Decoded&) const = default;
};

void PrintTo(const Decoded& d, std::ostream* out) {
  *out << "{key " << static_cast<int>(d.key) << ", modifiers " << static_cast<int>(d.modifiers)
       << ", text " << ::testing::PrintToString(d.text) << "}";
}

// The keys the bytes make, fed in pieces of `piece` bytes (all at once for 0).
std::vector<Decoded> Keys(const std::string& bytes, std::size_t piece = 0) {
  KeyDecoder decoder;
  std::vector<Decoded> keys;
  KeyEvent event;
  for (std::size_t at = 0; at < bytes.size(); at += piece == 0 ? bytes.size() : piece) {
    decoder.Feed(bytes.substr(at, piece == 0 ? std::string::npos : piece));
    while (decoder.NextKey(event)) {
      keys.push_back({event.key, event.modifiers, std::string(event.text)});
    }
  }
  return keys;
}

constexpr unsigned char kShift = KeyModifier::kShift;
constexpr unsigned char kAlt = KeyModifier::kAlt;
constexpr unsigned char kCtrl = KeyModifier::kCtrl;
constexpr unsigned char kMeta = KeyModifier::kMeta;

// The modifier parameter of every form is read into bits, whatever the key: a binding, not the
// decoder, says what a modified key does.
TEST(KeyDecoderTest, ReadsTheModifiersOfEveryForm) {
  struct Case {
    const char* bytes;
    Decoded key;
  } cases[] = {
      {"\033[D", {KeyName::kLeft, 0, ""}},
      {"\033[1;5D", {KeyName::kLeft, kCtrl, ""}},
      {"\033[1;3C", {KeyName::kRight, kAlt, ""}},
      {"\033[1;6D", {KeyName::kLeft, kCtrl | kShift, ""}},
      {"\033[1;2H", {KeyName::kHome, kShift, ""}},
      {"\033[1;9A", {KeyName::kUp, kMeta, ""}},
      {"\033[1;66B", {KeyName::kDown, kShift, ""}},  // a lock key's bit dropped
      {"\033[5C", {KeyName::kRight, kCtrl, ""}},     // the older form
      {"\033[3~", {KeyName::kDelete, 0, ""}},
      {"\033[3;5~", {KeyName::kDelete, kCtrl, ""}},
      {"\033[3;2~", {KeyName::kDelete, kShift, ""}},
      {"\033[2~", {KeyName::kInsert, 0, ""}},
      {"\033[6;5~", {KeyName::kPageDown, kCtrl, ""}},
      {"\033[7$", {KeyName::kHome, kShift, ""}},  // rxvt's
      {"\033[3^", {KeyName::kDelete, kCtrl, ""}},
      {"\033[8@", {KeyName::kEnd, kCtrl | kShift, ""}},
      {"\033[c", {KeyName::kRight, kShift, ""}},
      {"\033Od", {KeyName::kLeft, kCtrl, ""}},
      {"\033O5A", {KeyName::kUp, kCtrl, ""}},  // ESC O with a modifier digit
      {"\033O2P", {KeyName::kFunction, kShift, ""}},
      {"\033[Z", {KeyName::kFunction, kShift, ""}},
      {"\033[24;3~", {KeyName::kFunction, kAlt, ""}},
      {"\033OM", {KeyName::kEnter, 0, ""}},
      {"\033[99~", {KeyName::kNothing, 0, ""}},
      {"\033[?1;2D", {KeyName::kNothing, 0, ""}},
      {"\033\033", {KeyName::kAlt, 0, "\033"}},
      {"\033b", {KeyName::kAlt, 0, "b"}},
  };
  for (const Case& c : cases) {
    for (const std::size_t piece : {std::size_t{0}, std::size_t{1}}) {
      EXPECT_EQ(Keys(c.bytes, piece), std::vector<Decoded>{c.key})
          << ::testing::PrintToString(std::string(c.bytes)) << " in pieces of " << piece;
    }
  }
}

// A mouse report is consumed whole, whatever its bytes, and the key after it is a key.
TEST(KeyDecoderTest, ConsumesMouseReportsWhole) {
  const Decoded nothing{KeyName::kNothing, 0, ""};
  const Decoded x{KeyName::kText, 0, "x"};
  for (const char* report :
       {"\033[M \x80\033", "\033[M#!!", "\033[<0;12;5M", "\033[<64;1;1m", "\033[32;12;5M"}) {
    for (const std::size_t piece : {std::size_t{0}, std::size_t{1}}) {
      EXPECT_EQ(Keys(std::string(report) + "x", piece), (std::vector<Decoded>{nothing, x}))
          << ::testing::PrintToString(std::string(report));
    }
  }
}

// Every sequence of the notation's table is one key of the kind it names, consumed whole.
TEST(KeyDecoderTest, EverySequenceOfTheTableIsOneKey) {
  for (const KeySequence& known : KeySequences()) {
    const std::vector<Decoded> keys = Keys(std::string(known.bytes) + "x");
    ASSERT_EQ(keys.size(), 2u) << known.name;
    EXPECT_EQ(keys[0].key, known.key) << known.name;
    EXPECT_EQ(keys[1].text, "x") << known.name;
  }
}

// A character cut by the end of what was fed waits for the rest of it, typed or quoted, so
// that the line never holds a character in pieces; a byte that cannot go on it lets it go.
TEST(KeyDecoderTest, ACharacterCutBetweenReadsComesWhole) {
  EXPECT_EQ(Keys("ab\xe6\x9d\xb1", 1), (std::vector<Decoded>{{KeyName::kText, 0, "a"},
                                                             {KeyName::kText, 0, "b"},
                                                             {KeyName::kText, 0, "\xe6\x9d\xb1"}}));
  EXPECT_EQ(Keys("\xe6\x9d\r"),
            (std::vector<Decoded>{{KeyName::kText, 0, "\xe6\x9d"}, {KeyName::kEnter, 0, "\r"}}));

  KeyDecoder decoder;
  KeyEvent event;
  decoder.Feed("\xe6");
  decoder.QuoteNext();
  EXPECT_FALSE(decoder.NextKey(event));
  decoder.Feed("\x9d\xb1z");
  ASSERT_TRUE(decoder.NextKey(event));
  EXPECT_EQ(event.text, "\xe6\x9d\xb1");
  ASSERT_TRUE(decoder.NextKey(event));
  EXPECT_EQ(event.text, "z");
}

}  // namespace
}  // namespace brassvane::testing
