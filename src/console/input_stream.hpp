#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.hpp"
#include "console/input.hpp"
#include "console/output.hpp"
#include "console/standard_input.hpp"
#include "platform/host.hpp"
#include "text/text.hpp"

namespace brassvane {

// One buffer over the source, shared by all three reads, so that whatever one read leaves
// is exactly what the next one sees.
class InputStream {
 public:
  // Reads from `outside`'s input, opened at the first read that needs a byte.
  explicit InputStream(Host& outside) : host_(outside) {}

  // Makes at least `count` bytes available from the read position unless the input ends;
  // returns how many are available.
  std::size_t Ensure(std::size_t count) {
    while (end_ - pos_ < count && !ended_) Refill();
    // Nobody reads what the game would answer: what is still buffered goes unanswered too.
    return abandoned_ ? 0 : end_ - pos_;
  }

  // Ends the input here, for every read from now on, whatever the source still holds: the
  // output can no longer be written, so nothing typed can be answered.
  void Abandon() { ended_ = abandoned_ = true; }

  // The byte `ahead` places after the read position, or -1 at the end of input.
  int Peek(std::size_t ahead = 0) {
    if (Ensure(ahead + 1) <= ahead) return -1;
    return static_cast<unsigned char>(buffer_[pos_ + ahead]);
  }

  // The character at the read position; `length` 0 at the end of input.
  CodePoint PeekCodePoint() {
    const int first = Peek();
    if (first < 0) return {0, 0, false};
    const std::size_t need = SequenceLength(static_cast<unsigned char>(first));
    // Waits only for bytes that can still continue the character: a stray lead byte at the
    // end of a typed line must not hold the read until the next line is typed.
    std::size_t have = 1;
    while (have < need && Ensure(have + 1) > have &&
           IsContinuationByte(static_cast<unsigned char>(buffer_[pos_ + have]))) {
      ++have;
    }
    if (Ensure(have) < have) return {0, 0, false};  // abandoned while waiting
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

  // Appends the bytes up to and including the next line feed to `line` (empty at the call),
  // keeping at most `most` bytes before the line feed, cut where a character begins. The rest is
  // consumed a buffer at a time and dropped, so a line with no end takes no memory.
  void TakeLine(std::string& line, std::size_t most) {
    bool full = false;
    while (Ensure(1) > 0) {
      const char* start = buffer_.data() + pos_;
      const std::size_t available = end_ - pos_;
      const void* lineEnd = std::memchr(start, '\n', available);
      const std::size_t taken =
          lineEnd != nullptr
              ? static_cast<std::size_t>(static_cast<const char*>(lineEnd) - start) + 1
              : available;
      const std::size_t text = lineEnd != nullptr ? taken - 1 : taken;
      if (!full) {
        const std::size_t room = most - line.size();
        line.append(start, std::min(text, room));
        if (text > room) {
          line.erase(line.size() - CutCharacterTail(line));
          full = true;
        }
      }
      Advance(taken);
      if (lineEnd != nullptr) {
        line += '\n';
        return;
      }
    }
  }

  // For the reads' echo of an answer typed ahead: where the read position is in the buffer,
  // how many times the source has been asked for more, and the bytes from `from` to the read
  // position, which stay where they are while it is not asked again.
  std::size_t ReadPosition() const { return pos_; }
  std::size_t SourceReads() const { return sourceReads_; }
  std::string_view Since(std::size_t from) const { return {buffer_.data() + from, pos_ - from}; }
  // Whether a line editor shows the prompts, and so what is typed at them.
  bool ShowsPrompts() const { return showsPrompts_; }

  void SetSource(std::unique_ptr<ByteSource> source) {
    source_ = std::move(source);
    showsPrompts_ = source_ && source_->ShowsPrompt();
    pos_ = end_ = 0;
    ended_ = abandoned_ = false;
  }

 private:
  void Refill() {
    if (!source_) {
      source_ = OpenHostInput(host_);
      showsPrompts_ = source_->ShowsPrompt();
    }
    // Nothing may be left unshown while the game waits for the player; a line editor shows
    // the unfinished last line itself, as its prompt.
    if (!source_->ShowsPrompt()) FlushOutput();
    if (abandoned_) return;  // that flush found the output gone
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
    ++sourceReads_;
    const std::size_t n = source_->Read(buffer_.data() + end_, kChunk);
    if (n == 0) {
      ended_ = true;
    } else {
      end_ += n;
    }
  }

  static constexpr std::size_t kChunk = 1 << 16;
  Host& host_;
  std::unique_ptr<ByteSource> source_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  bool abandoned_ = false;
  std::size_t sourceReads_ = 0;
  bool showsPrompts_ = false;
};

}  // namespace brassvane
