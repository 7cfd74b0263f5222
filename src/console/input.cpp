#include "console/input.hpp"

#include <algorithm>

#include "console/console.hpp"
#include "console/input_stream.hpp"
#include "console/text.hpp"

namespace brassvane {

namespace {

class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t n = std::min(size, bytes_.size() - offset_);
    bytes_.copy(buffer, n, offset_);
    offset_ += n;
    return n;
  }

 private:
  std::string bytes_;
  std::size_t offset_ = 0;
};

InputStream& StandardIn() {
  return Console::Current().input;
}

int DigitValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

}  // namespace

std::optional<std::string> ReadChoiceWord() {
  InputStream& in = StandardIn();
  if (!in.SkipWhiteSpace()) return std::nullopt;
  std::string word;
  while (true) {
    // Plain ASCII, the common case, byte by byte; anything else as whole characters.
    const int byte = in.Peek();
    if (byte >= 0 && byte < 0x80) {
      in.Advance(1);
      if (InputStream::IsAsciiWhiteSpace(byte)) {
        if (byte == '\r' && in.Peek() == '\n') in.Advance(1);
        break;
      }
      word += static_cast<char>(byte);
      continue;
    }
    const CodePoint c = in.PeekCodePoint();
    if (c.length == 0) break;  // a word cut off by the end of input still counts
    if (c.valid && IsWhiteSpace(c.value)) {
      in.ConsumeEnding(c);
      break;
    }
    for (std::size_t i = 0; i < c.length; ++i) word += static_cast<char>(in.Peek(i));
    in.Advance(c.length);
  }
  return word;
}

namespace {

// An integer literal as scanned, before it is judged.
struct Literal {
  bool negative = false;
  int base = 10;
  std::string digits;  // the digits and underscores after any base prefix
  bool leadingZero = false;
};

// Takes every character that can continue a literal of the base in use; anything after a
// digit or underscore that is neither ends the scan. Validity is judged afterwards.
Literal ScanLiteral(InputStream& in) {
  Literal literal;
  if (in.Peek() == '+' || in.Peek() == '-') {
    literal.negative = in.Peek() == '-';
    in.Advance(1);
  }
  bool prefixed = false;
  if (in.Peek() == '0') {
    in.Advance(1);
    literal.leadingZero = true;
    const int next = in.Peek();
    if (next == 'b' || next == 'B') {
      literal.base = 2;
      prefixed = true;
    } else if (next == 'o' || next == 'O') {
      literal.base = 8;
      prefixed = true;
    } else if (next == 'x' || next == 'X') {
      literal.base = 16;
      prefixed = true;
    } else {
      literal.base = 8;
      literal.digits += '0';
    }
    if (prefixed) in.Advance(1);
  }
  while (true) {
    const int c = in.Peek();
    if (c < 0) break;
    if (c == '_' ? (!literal.leadingZero && literal.digits.empty())
                 : DigitValue(c) >= literal.base) {
      break;
    }
    literal.digits += static_cast<char>(c);
    in.Advance(1);
  }
  return literal;
}

// The literal's value, or nothing when it is no valid number or does not fit.
TypedNumber ValueOf(const Literal& literal) {
  const std::string& digits = literal.digits;
  // Underscores only stand between two digits.
  if (digits.empty() || digits.front() == '_' || digits.back() == '_' ||
      digits.find("__") != std::string::npos) {
    return std::nullopt;
  }
  const auto base = static_cast<std::uint64_t>(literal.base);
  std::uint64_t magnitude = 0;
  const std::uint64_t limit =
      literal.negative ? (std::uint64_t{1} << 63) : (std::uint64_t{1} << 63) - 1;
  for (char c : digits) {
    if (c == '_') continue;
    const auto d = static_cast<std::uint64_t>(DigitValue(c));
    if (magnitude > (limit - d) / base) return std::nullopt;
    magnitude = magnitude * base + d;
  }
  return literal.negative ? static_cast<std::int64_t>(0 - magnitude)
                          : static_cast<std::int64_t>(magnitude);
}

}  // namespace

std::optional<TypedNumber> ReadChoiceNumber() {
  InputStream& in = StandardIn();
  if (!in.SkipWhiteSpace()) return std::nullopt;
  const Literal literal = ScanLiteral(in);
  const CodePoint ending = in.PeekCodePoint();
  if (ending.length > 0) in.ConsumeEnding(ending);
  const TypedNumber value = ValueOf(literal);
  // A scan that the end of input cut off before it made a number is no answer at all: the
  // player can type nothing more, so it counts as the end of input, not as a wrong answer.
  if (!value && ending.length == 0) return std::nullopt;
  return value;
}

std::optional<std::string> ReadLine() {
  std::string line;
  StandardIn().TakeLine(line);
  // A line read always holds at least its line feed, or what the input's end left of it.
  if (line.empty()) return std::nullopt;
  return line;
}

void ScriptInput(std::string bytes) {
  StandardIn().SetSource(std::make_unique<StringSource>(std::move(bytes)));
}

void UseStandardInput() {
  StandardIn().SetSource(Console::Current().host.OpenInput());
}

void SetInputSource(std::unique_ptr<ByteSource> source) {
  StandardIn().SetSource(std::move(source));
}

}  // namespace brassvane
