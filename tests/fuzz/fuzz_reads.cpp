// The three reads on arbitrary bytes, checked against a small reference model of the same
// rules: the reference walks the bytes itself and knows, after every read, what was read
// and where the stream must stand. A sequence of word, number and line reads chosen by the
// input runs until the input is used up; the line reads show exactly what the reads before
// them left in the stream.
//
// Input: byte 0 chooses the byte source (bit 0: the whole text at once, or a trickle of
// 1 to 8 bytes per read so that characters and CR LF pairs straddle refills) and the
// trickle pattern; byte 1 is the program, four 2-bit read kinds used in turn; the rest is
// what standard input would hold.

#include "fuzz_target.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "console/input.hpp"
#include "console/output.hpp"
#include "text/text.hpp"
#include "support/console_scope.hpp"

namespace {

// What a read gave: a value, an answer that is no number, or the input's end.
enum class ReadStatus { Read, Invalid, EndOfInput };

[[noreturn]] void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "fuzz_reads: %s", what);
  if (!detail.empty()) {
    std::fprintf(stderr, " [");
    for (char c : detail) std::fprintf(stderr, "%02x", static_cast<unsigned char>(c));
    std::fprintf(stderr, "]");
  }
  std::fprintf(stderr, "\n");
  std::abort();
}

#define CHECK(cond, ...)                                 \
  do {                                                   \
    if (!(cond)) Fail(#cond __VA_OPT__(, ) __VA_ARGS__); \
  } while (0)

// A strict UTF-8 decoder of its own: shortest forms only, no surrogates, nothing past
// U+10FFFF. A byte that does not begin a valid sequence is a character of one byte.
struct Char {
  std::int32_t value;
  std::size_t length;
  bool valid;
};

Char Decode(std::string_view s, std::size_t p) {
  const auto b0 = static_cast<unsigned char>(s[p]);
  if (b0 < 0x80) return {b0, 1, true};
  std::size_t need = 0;
  std::int32_t value = 0;
  unsigned char lo = 0x80, hi = 0xbf;
  if (b0 >= 0xc2 && b0 <= 0xdf) {
    need = 1;
    value = b0 & 0x1f;
  } else if (b0 >= 0xe0 && b0 <= 0xef) {
    need = 2;
    value = b0 & 0x0f;
    if (b0 == 0xe0) lo = 0xa0;
    if (b0 == 0xed) hi = 0x9f;
  } else if (b0 >= 0xf0 && b0 <= 0xf4) {
    need = 3;
    value = b0 & 0x07;
    if (b0 == 0xf0) lo = 0x90;
    if (b0 == 0xf4) hi = 0x8f;
  } else {
    return {b0, 1, false};
  }
  if (p + need >= s.size()) return {b0, 1, false};  // cut off by the end
  for (std::size_t i = 1; i <= need; ++i) {
    const auto b = static_cast<unsigned char>(s[p + i]);
    if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xbf)) return {b0, 1, false};
    value = (value << 6) | (b & 0x3f);
  }
  return {value, need + 1, true};
}

bool IsSpace(const Char& c) {
  return c.valid && brassvane::IsWhiteSpace(c.value);
}

// The reference: the rules of the three reads, applied to `s` from `pos`.
struct Reference {
  std::string_view s;
  std::size_t pos = 0;

  bool SkipWhiteSpace() {
    while (pos < s.size()) {
      const Char c = Decode(s, pos);
      // The decoder the game uses must see the same character here.
      const brassvane::CodePoint mine = brassvane::DecodeAt(s, pos);
      CHECK(mine.valid == c.valid && mine.length == c.length && (!c.valid || mine.value == c.value),
            s.substr(pos, 4));
      if (!IsSpace(c)) return true;
      pos += c.length;
    }
    return false;
  }

  void ConsumeEnding() {
    const Char c = Decode(s, pos);
    pos += c.length;
    if (c.valid && c.value == '\r' && pos < s.size() && s[pos] == '\n') ++pos;
  }

  // Returns false at the end of input.
  bool Word(std::string& word) {
    if (!SkipWhiteSpace()) return false;
    const std::size_t start = pos;
    std::size_t end = s.size();
    while (pos < s.size()) {
      const Char c = Decode(s, pos);
      if (IsSpace(c)) {
        end = pos;
        ConsumeEnding();
        break;
      }
      pos += c.length;
    }
    // Whole characters, as many as the bound holds.
    std::size_t kept = start;
    while (kept < end) {
      const std::size_t length = Decode(s, kept).length;
      if (kept + length - start > brassvane::kReadKeepsAtMost) break;
      kept += length;
    }
    word.assign(s.substr(start, kept - start));
    return true;
  }

  static int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
  }

  ReadStatus Number(std::int64_t& number) {
    if (!SkipWhiteSpace()) return ReadStatus::EndOfInput;
    bool negative = false;
    if (s[pos] == '+' || s[pos] == '-') negative = s[pos++] == '-';
    int base = 10;
    bool begun = false;  // a leading 0 or a prefix has been taken
    std::string digits;
    if (pos < s.size() && s[pos] == '0') {
      ++pos;
      begun = true;
      const char next = pos < s.size() ? s[pos] : '\0';
      if (next == 'b' || next == 'B') {
        base = 2;
      } else if (next == 'o' || next == 'O') {
        base = 8;
      } else if (next == 'x' || next == 'X') {
        base = 16;
      } else {
        base = 8;
        digits = "0";
      }
      if (digits.empty()) ++pos;
    }
    while (pos < s.size()) {
      const char c = s[pos];
      const bool continues = c == '_' ? (begun || !digits.empty()) : DigitValue(c) < base;
      if (!continues) break;
      digits += c;
      ++pos;
    }
    // A number the end of input cuts off before it is one meets the end of input.
    const ReadStatus failed = pos < s.size() ? ReadStatus::Invalid : ReadStatus::EndOfInput;
    if (pos < s.size()) ConsumeEnding();

    if (digits.empty() || digits.front() == '_' || digits.back() == '_' ||
        digits.find("__") != std::string::npos) {
      return failed;
    }
    // Exact value in unsigned 128 bits, stopped as soon as it is out of any int64's reach.
    __extension__ typedef unsigned __int128 Wide;
    __extension__ typedef __int128 SignedWide;
    Wide magnitude = 0;
    const Wide limit = negative ? (Wide{1} << 63) : (Wide{1} << 63) - 1;
    for (char c : digits) {
      if (c == '_') continue;
      magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(DigitValue(c));
      if (magnitude > limit) return failed;
    }
    number = negative ? static_cast<std::int64_t>(-static_cast<SignedWide>(magnitude))
                      : static_cast<std::int64_t>(magnitude);
    return ReadStatus::Read;
  }

  std::string Line() {
    const std::size_t feed = s.find('\n', pos);
    const std::size_t end = feed == std::string_view::npos ? s.size() : feed + 1;
    const bool fed = feed != std::string_view::npos;
    const std::size_t text = end - pos - (fed ? 1 : 0);
    std::string line(s.substr(pos, std::min(text, brassvane::kReadKeepsAtMost)));
    if (text > brassvane::kReadKeepsAtMost) {
      // Cut where a character begins: a lead byte whose sequence the cut splits goes.
      for (std::size_t back = 1; back <= 3 && back <= line.size(); ++back) {
        const auto b = static_cast<unsigned char>(line[line.size() - back]);
        if ((b & 0xc0) == 0x80) continue;
        const std::size_t need = b >= 0xf8 ? 1 : b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc0 ? 2 : 1;
        if (need > back) line.resize(line.size() - back);
        break;
      }
    }
    if (fed) line += '\n';
    pos = end;
    return line;
  }
};

// Hands the bytes out a few at a time, in a pattern chosen by the input.
class Trickle final : public brassvane::ByteSource {
 public:
  Trickle(std::string bytes, unsigned pattern) : bytes_(std::move(bytes)), pattern_(pattern) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t chunk = 1 + ((pattern_ >> (2 * (turn_++ % 3))) & 7);
    const std::size_t n = std::min({size, chunk, bytes_.size() - offset_});
    bytes_.copy(buffer, n, offset_);
    offset_ += n;
    return n;
  }

 private:
  std::string bytes_;
  unsigned pattern_;
  std::size_t offset_ = 0;
  unsigned turn_ = 0;
};

void CheckWord(const std::string& word) {
  CHECK(!word.empty(), word);
  for (std::size_t p = 0; p < word.size();) {
    const brassvane::CodePoint c = brassvane::DecodeAt(word, p);
    CHECK(!(c.valid && brassvane::IsWhiteSpace(c.value)), word);
    p += c.length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const unsigned mode = data[0];
  const unsigned program = data[1];
  const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
  // One console for the whole run, as the game has.
  static brassvane::testing::ConsoleScope console;
  if (mode & 1) {
    console.Input(std::make_unique<Trickle>(text, mode >> 1));
  } else {
    console.Input(text);
  }

  Reference ref{text};
  for (unsigned turn = 0; ref.pos < text.size(); ++turn) {
    const std::size_t before = ref.pos;
    switch ((program >> (2 * (turn % 4))) & 3) {
      case 0:
      case 3: {
        std::string expected = "\x01unchanged";
        const bool read = ref.Word(expected);
        const std::optional<std::string> got = brassvane::ReadChoiceWord();
        const std::string word = got.value_or("\x01unchanged");
        CHECK(got.has_value() == read, word);
        CHECK(word == expected, word);
        if (read) CheckWord(word);
        break;
      }
      case 1: {
        std::int64_t expected = 0x5eed;
        const ReadStatus want = ref.Number(expected);
        const std::optional<brassvane::TypedNumber> got = brassvane::ReadChoiceNumber();
        const ReadStatus status = !got ? ReadStatus::EndOfInput
                                  : got->kind == brassvane::TypedNumber::Number
                                      ? ReadStatus::Read
                                      : ReadStatus::Invalid;
        const std::int64_t number = got.value_or(brassvane::TypedNumber{}).ValueOr(0x5eed);
        CHECK(status == want, text.substr(before, 32));
        CHECK(number == expected, text.substr(before, 32));
        break;
      }
      case 2: {
        const std::string expected = ref.Line();
        CHECK(brassvane::ReadLine().value_or("") == expected, expected);
        break;
      }
    }
    CHECK(ref.pos > before || ref.pos == text.size(), text.substr(before, 8));
  }

  // Everything is used up: every read now finds the end of input and changes nothing.
  CHECK(!brassvane::ReadChoiceWord().has_value(), std::string());
  CHECK(!brassvane::ReadChoiceNumber().has_value(), std::string());
  CHECK(!brassvane::ReadLine().has_value(), std::string());
  return 0;
}
