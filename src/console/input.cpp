#include "console/input.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "console/output.hpp"
#include "console/standard_input.hpp"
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

// One buffer over the source, shared by all three reads, so that whatever one read leaves
// is exactly what the next one sees.
class InputStream {
 public:
  // Makes at least `count` bytes available from the read position unless the input ends;
  // returns how many are available.
  std::size_t Ensure(std::size_t count) {
    while (end_ - pos_ < count && !ended_) Refill();
    return end_ - pos_;
  }

  // The byte `ahead` places after the read position, or -1 at the end of input.
  int Peek(std::size_t ahead = 0) {
    if (Ensure(ahead + 1) <= ahead) return -1;
    return static_cast<unsigned char>(buffer_[pos_ + ahead]);
  }

  // The character at the read position; `length` 0 at the end of input.
  CodePoint PeekCodePoint() {
    const int first = Peek();
    if (first < 0) return {0, 0, false};
    std::size_t need = 1;
    if (first >= 0xf0) {
      need = 4;
    } else if (first >= 0xe0) {
      need = 3;
    } else if (first >= 0xc0) {
      need = 2;
    }
    // Waits only for bytes that can still continue the character: a stray lead byte at the
    // end of a typed line must not hold the read until the next line is typed.
    std::size_t have = 1;
    while (have < need && Ensure(have + 1) > have &&
           (static_cast<unsigned char>(buffer_[pos_ + have]) & 0xc0) == 0x80) {
      ++have;
    }
    return DecodeAt(std::string_view(buffer_.data() + pos_, have), 0);
  }

  void Advance(std::size_t count) { pos_ += count; }

  // The white space among single bytes: what IsWhiteSpace says of those code points.
  static bool IsAsciiWhiteSpace(int byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

  // Consumes one character, and the line feed of a CR LF pair with its carriage return.
  void ConsumeEnding(const CodePoint& c) {
    Advance(c.length);
    if (c.valid && c.value == '\r' && Peek() == '\n') Advance(1);
  }

  // Skips white space; false when the input ends first.
  bool SkipWhiteSpace() {
    while (true) {
      const int byte = Peek();
      if (IsAsciiWhiteSpace(byte)) {
        Advance(1);
        continue;
      }
      if (byte >= 0 && byte < 0x80) return true;
      const CodePoint c = PeekCodePoint();
      if (c.length == 0) return false;
      if (!c.valid || !IsWhiteSpace(c.value)) return true;
      Advance(c.length);
    }
  }

  // Appends the bytes up to and including the next line feed to `line`.
  void TakeLine(std::string& line) {
    while (Ensure(1) > 0) {
      const char* start = buffer_.data() + pos_;
      const std::size_t available = end_ - pos_;
      const void* feed = std::memchr(start, '\n', available);
      if (feed != nullptr) {
        const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(feed) - start) + 1;
        line.append(start, n);
        Advance(n);
        return;
      }
      line.append(start, available);
      Advance(available);
    }
  }

  void SetSource(std::unique_ptr<ByteSource> source) {
    source_ = std::move(source);
    pos_ = end_ = 0;
    ended_ = false;
  }

 private:
  void Refill() {
    if (!source_) source_ = MakeStandardInput();
    // Nothing may be left unshown while the game waits for the player; a line editor shows
    // the unfinished last line itself, as its prompt.
    if (!source_->ShowsPrompt()) FlushOutput();
    if (pos_ > 0) {
      std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(pos_),
                buffer_.begin() + static_cast<std::ptrdiff_t>(end_), buffer_.begin());
      end_ -= pos_;
      pos_ = 0;
    }
    // Room for a chunk beside the few bytes a read may keep back, reserved once, so that the
    // buffer has the same size however long the game.
    if (buffer_.capacity() < 2 * kChunk) buffer_.reserve(2 * kChunk);
    if (buffer_.size() - end_ < kChunk) buffer_.resize(end_ + kChunk);
    const std::size_t n = source_->Read(buffer_.data() + end_, kChunk);
    if (n == 0) {
      ended_ = true;
    } else {
      end_ += n;
    }
  }

  static constexpr std::size_t kChunk = 1 << 16;
  std::unique_ptr<ByteSource> source_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
};

InputStream& In() {
  static InputStream stream;
  return stream;
}

int DigitValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

}  // namespace

ReadStatus ReadChoiceWord(std::string& choice) {
  InputStream& in = In();
  if (!in.SkipWhiteSpace()) return ReadStatus::EndOfInput;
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
  // digit or underscore that is neither ends the read. Validity is judged afterwards.
  int base = 10;
  std::string digits;  // the digits and underscores after any base prefix
  bool prefixed = false;
  bool leadingZero = false;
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
      digits += '0';
    }
    if (prefixed) in.Advance(1);
  }
  while (true) {
    const int c = in.Peek();
    if (c < 0) break;
    if (c == '_' ? (!leadingZero && digits.empty()) : DigitValue(c) >= base) break;
    digits += static_cast<char>(c);
    in.Advance(1);
  }
  const CodePoint ending = in.PeekCodePoint();
  if (ending.length > 0) in.ConsumeEnding(ending);
  // A scan that the end of input cut off before it made a number is no answer at all: the
  // player can type nothing more, so it counts as the end of input, not as a wrong answer.
  const ReadStatus failed = ending.length > 0 ? ReadStatus::Invalid : ReadStatus::EndOfInput;

  if (!leadingZero && digits.empty()) return failed;
  // Underscores only stand between two digits.
  if (digits.empty() || digits.front() == '_' || digits.back() == '_' ||
      digits.find("__") != std::string::npos) {
    return failed;
  }
  std::uint64_t magnitude = 0;
  const std::uint64_t limit = negative ? (std::uint64_t{1} << 63) : (std::uint64_t{1} << 63) - 1;
  for (char c : digits) {
    if (c == '_') continue;
    const auto d = static_cast<std::uint64_t>(DigitValue(c));
    if (magnitude > (limit - d) / static_cast<std::uint64_t>(base)) return failed;
    magnitude = magnitude * static_cast<std::uint64_t>(base) + d;
  }
  number =
      negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return ReadStatus::Read;
}

std::string ReadLine() {
  std::string line;
  In().TakeLine(line);
  return line;
}

void ScriptInput(std::string bytes) {
  In().SetSource(std::make_unique<StringSource>(std::move(bytes)));
}

void UseStandardInput() {
  In().SetSource(MakeStandardInput());
}

void SetInputSource(std::unique_ptr<ByteSource> source) {
  In().SetSource(std::move(source));
}

}  // namespace brassvane
