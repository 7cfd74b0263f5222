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

InputStream& In() {
  return Console::Current().input;
}

int DigitValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// Whether a character of `length` bytes still belongs to what a read keeps of `kept`; once
// one does not, none after it does either (`full`), so the kept part is where the cut fell.
bool Fits(const std::string& kept, std::size_t length, bool& full) {
  full = full || kept.size() + length > kReadKeepsAtMost;
  return !full;
}

}  // namespace

ReadStatus ReadChoiceWord(std::string& choice) {
  InputStream& in = In();
  if (!in.SkipWhiteSpace()) return ReadStatus::EndOfInput;
  std::string word;
  bool full = false;
  while (true) {
    // Plain ASCII, the common case, byte by byte; anything else as whole characters.
    const int byte = in.Peek();
    if (byte >= 0 && byte < 0x80) {
      in.Advance(1);
      if (InputStream::IsAsciiWhiteSpace(byte)) {
        if (byte == '\r' && in.Peek() == '\n') in.Advance(1);
        break;
      }
      if (Fits(word, 1, full)) word += static_cast<char>(byte);
      continue;
    }
    const CodePoint c = in.PeekCodePoint();
    if (c.length == 0) break;  // a word cut off by the end of input still counts
    if (c.valid && IsWhiteSpace(c.value)) {
      in.ConsumeEnding(c);
      break;
    }
    if (Fits(word, c.length, full)) {
      for (std::size_t i = 0; i < c.length; ++i) word += static_cast<char>(in.Peek(i));
    }
    in.Advance(c.length);
  }
  choice = std::move(word);
  return ReadStatus::Read;
}

ReadStatus ReadChoiceNumber(std::int64_t& number) {
  InputStream& in = In();
  if (!in.SkipWhiteSpace()) return ReadStatus::EndOfInput;

  bool negative = false;
  if (in.Peek() == '+' || in.Peek() == '-') {
    negative = in.Peek() == '-';
    in.Advance(1);
  }

  // Take every character that can continue a literal of the base in use; anything after a
  // digit or underscore that is neither ends the read. Validity is judged as the characters
  // come, so that no run of digits, however long, is stored.
  int base = 10;
  bool leadingZero = false;
  bool prefixed = false;
  std::size_t taken = 0;  // digits and underscores after any base prefix
  bool underscoreFirst = false;
  bool underscoreLast = false;
  bool underscoresTogether = false;
  bool tooLarge = false;
  std::uint64_t magnitude = 0;
  const std::uint64_t limit = negative ? (std::uint64_t{1} << 63) : (std::uint64_t{1} << 63) - 1;
  const auto take = [&](int c) {
    if (c == '_') {
      underscoreFirst = underscoreFirst || taken == 0;
      underscoresTogether = underscoresTogether || underscoreLast;
      underscoreLast = true;
    } else {
      underscoreLast = false;
      const auto d = static_cast<std::uint64_t>(DigitValue(c));
      if (magnitude > (limit - d) / static_cast<std::uint64_t>(base)) {
        tooLarge = true;
      } else if (!tooLarge) {
        magnitude = magnitude * static_cast<std::uint64_t>(base) + d;
      }
    }
    ++taken;
  };
  if (in.Peek() == '0') {
    in.Advance(1);
    leadingZero = true;
    const int next = in.Peek();
    if (next == 'b' || next == 'B') {
      base = 2;
      prefixed = true;
    } else if (next == 'o' || next == 'O') {
      base = 8;
      prefixed = true;
    } else if (next == 'x' || next == 'X') {
      base = 16;
      prefixed = true;
    } else {
      base = 8;
      take('0');
    }
    if (prefixed) in.Advance(1);
  }
  while (true) {
    const int c = in.Peek();
    if (c < 0) break;
    if (c == '_' ? (!leadingZero && taken == 0) : DigitValue(c) >= base) break;
    take(c);
    in.Advance(1);
  }
  const CodePoint ending = in.PeekCodePoint();
  if (ending.length > 0) in.ConsumeEnding(ending);
  // A scan that the end of input cut off before it made a number is no answer at all: the
  // player can type nothing more, so it counts as the end of input, not as a wrong answer.
  const ReadStatus failed = ending.length > 0 ? ReadStatus::Invalid : ReadStatus::EndOfInput;

  // Underscores only stand between two digits.
  if (taken == 0 || underscoreFirst || underscoreLast || underscoresTogether || tooLarge) {
    return failed;
  }
  number =
      negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return ReadStatus::Read;
}

std::string ReadLine() {
  std::string line;
  In().TakeLine(line, kReadKeepsAtMost);
  return line;
}

void ScriptInput(std::string bytes) {
  In().SetSource(std::make_unique<StringSource>(std::move(bytes)));
}

void UseStandardInput() {
  In().SetSource(Console::Current().host.OpenInput());
}

void SetInputSource(std::unique_ptr<ByteSource> source) {
  In().SetSource(std::move(source));
}

}  // namespace brassvane
