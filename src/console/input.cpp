#include "console/input.hpp"

#include <algorithm>

#include "console/console.hpp"
#include "console/input_stream.hpp"
#include "console/output.hpp"
#include "editor/line_view.hpp"
#include "text/text.hpp"

namespace brassvane {

namespace {

InputStream& StandardIn() {
  return Console::Current().input;
}

// What a read took, without the line end or the one white-space character that ended it.
std::string_view WithoutEnding(std::string_view taken) {
  if (taken.ends_with("\r\n")) return taken.substr(0, taken.size() - 2);
  if (taken.empty()) return taken;
  const std::size_t lastStart = CodePointStartBefore(taken, taken.size());
  const CodePoint c = DecodeAt(taken, lastStart);
  return c.valid && IsWhiteSpace(c.value) ? taken.substr(0, lastStart) : taken;
}

// An answer taken wholly from a line typed before its prompt (the rest of `h q`), shown as
// the line editor shows a line typed at the prompt: after it, and the row ended, so that what
// the game writes next starts on a row of its own. Only where a line editor shows the
// prompts: elsewhere the bytes stay the game's own.
class TypedAhead {
 public:
  explicit TypedAhead(InputStream& in) : in_(in), sourceReads_(in.SourceReads()) {}

  // The answer starts at the read position.
  void Starts() { start_ = in_.ReadPosition(); }

  // The read has its answer, and has consumed what ended it.
  void Show() const {
    if (in_.ShowsPrompts() && in_.SourceReads() == sourceReads_) Echo();
  }

 private:
  // Kept apart from the reads' own path, which every answer on a pipe takes.
  [[gnu::noinline]] void Echo() const {
    std::string shown = ShownText(WithoutEnding(in_.Since(start_)));
    shown += '\n';
    // Typed keys are the reader's to echo, not the game's to tell.
    const DrawingOnly typed;
    Write(shown);
  }

  InputStream& in_;
  std::size_t sourceReads_;
  std::size_t start_ = 0;
};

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

// Takes the character at the read position, of more than one byte, into `word` as far as it
// fits; false when it ends the word instead: white space, which is consumed, or the end of
// input, where a word cut off still counts.
bool TakeCharacter(InputStream& in, std::string& word, bool& full) {
  const CodePoint c = in.PeekCodePoint();
  if (c.length == 0) return false;
  if (c.valid && IsWhiteSpace(c.value)) {
    in.ConsumeEnding(c);
    return false;
  }
  if (Fits(word, c.length, full)) {
    for (std::size_t i = 0; i < c.length; ++i) word += static_cast<char>(in.Peek(i));
  }
  in.Advance(c.length);
  return true;
}

}  // namespace

std::optional<std::string> ReadChoiceWord() {
  InputStream& in = StandardIn();
  TypedAhead ahead(in);
  if (!in.SkipWhiteSpace()) return std::nullopt;
  ahead.Starts();
  std::string word;
  bool full = false;
  while (true) {
    // Plain ASCII, the common case, byte by byte; anything else as whole characters.
    const int byte = in.Peek();
    if (byte < 0 || byte >= 0x80) {
      if (!TakeCharacter(in, word, full)) break;
      continue;
    }
    in.Advance(1);
    if (InputStream::IsAsciiWhiteSpace(byte)) {
      if (byte == '\r' && in.Peek() == '\n') in.Advance(1);
      break;
    }
    if (Fits(word, 1, full)) word += static_cast<char>(byte);
  }
  ahead.Show();
  return word;
}

namespace {

// An integer literal as scanned, before it is judged. Its digits are weighed as they come
// rather than stored, so that no run of digits, however long, takes memory.
class Literal {
 public:
  void SetNegative(bool negative) { negative_ = negative; }
  void SetBase(int base) { base_ = base; }
  int Radix() const { return base_; }
  std::size_t CharactersTaken() const { return taken_; }

  // Takes one digit or underscore after any base prefix.
  void Take(int c) {
    if (c == '_') {
      underscoreFirst_ = underscoreFirst_ || taken_ == 0;
      underscoresTogether_ = underscoresTogether_ || underscoreLast_;
      underscoreLast_ = true;
    } else {
      underscoreLast_ = false;
      const auto d = static_cast<std::uint64_t>(DigitValue(c));
      const auto base = static_cast<std::uint64_t>(base_);
      if (tooLarge_ || magnitude_ > (Limit() - d) / base) {
        tooLarge_ = true;
      } else {
        magnitude_ = magnitude_ * base + d;
      }
    }
    ++taken_;
  }

  // The literal's value, or nothing when it is no valid number or does not fit.
  TypedNumber ToNumber() const {
    // Underscores only stand between two digits.
    if (taken_ == 0 || underscoreFirst_ || underscoreLast_ || underscoresTogether_ || tooLarge_) {
      return {};
    }
    return TypedNumber::Of(negative_ ? static_cast<std::int64_t>(0 - magnitude_)
                                     : static_cast<std::int64_t>(magnitude_));
  }

 private:
  std::uint64_t Limit() const {
    return negative_ ? (std::uint64_t{1} << 63) : (std::uint64_t{1} << 63) - 1;
  }

  bool negative_ = false;
  int base_ = 10;
  std::size_t taken_ = 0;
  bool underscoreFirst_ = false;
  bool underscoreLast_ = false;
  bool underscoresTogether_ = false;
  bool tooLarge_ = false;
  std::uint64_t magnitude_ = 0;
};

// Takes the sign and the base prefix, if any: a 0 and a letter naming the base, or a lone
// leading 0, which makes the literal octal and is its first digit. Whether it began with 0,
// after which an underscore may come first.
bool ScanPrefix(InputStream& in, Literal& scanned) {
  if (in.Peek() == '+' || in.Peek() == '-') {
    scanned.SetNegative(in.Peek() == '-');
    in.Advance(1);
  }
  if (in.Peek() != '0') return false;
  in.Advance(1);
  const int next = in.Peek();
  const int base = next == 'b' || next == 'B'   ? 2
                   : next == 'o' || next == 'O' ? 8
                   : next == 'x' || next == 'X' ? 16
                                                : 0;
  if (base != 0) {
    scanned.SetBase(base);
    in.Advance(1);
  } else {
    scanned.SetBase(8);
    scanned.Take('0');
  }
  return true;
}

// Takes every character that can continue a literal of the base in use; anything after a
// digit or underscore that is neither ends the scan. Validity is judged afterwards.
Literal ScanLiteral(InputStream& in) {
  Literal scanned;
  const bool leadingZero = ScanPrefix(in, scanned);
  while (true) {
    const int c = in.Peek();
    if (c < 0) break;
    if (c == '_' ? (!leadingZero && scanned.CharactersTaken() == 0)
                 : DigitValue(c) >= scanned.Radix()) {
      break;
    }
    scanned.Take(c);
    in.Advance(1);
  }
  return scanned;
}

}  // namespace

std::optional<TypedNumber> ReadChoiceNumber() {
  InputStream& in = StandardIn();
  TypedAhead ahead(in);
  if (!in.SkipWhiteSpace()) return std::nullopt;
  ahead.Starts();
  const Literal scanned = ScanLiteral(in);
  const CodePoint ending = in.PeekCodePoint();
  if (ending.length > 0) in.ConsumeEnding(ending);
  const TypedNumber value = scanned.ToNumber();
  // A scan that the end of input cut off before it made a number is no answer at all: the
  // player can type nothing more, so it counts as the end of input, not as a wrong answer.
  if (value.kind == TypedNumber::NotANumber && ending.length == 0) return std::nullopt;
  ahead.Show();
  return value;
}

std::optional<std::string> ReadLine() {
  InputStream& in = StandardIn();
  TypedAhead ahead(in);
  ahead.Starts();
  std::string line;
  in.TakeLine(line, kReadKeepsAtMost);
  // A line read always holds at least its line feed, or what the input's end left of it.
  if (line.empty()) return std::nullopt;
  ahead.Show();
  return line;
}

}  // namespace brassvane
