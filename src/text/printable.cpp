#include "text/printable.hpp"

#include "base/terminal_bytes.hpp"
#include "base/utf8.hpp"
#include "text/text.hpp"

namespace brassvane {

namespace {

unsigned char ByteAt(std::string_view text, std::size_t pos) {
  return static_cast<unsigned char>(text[pos]);
}

// A control sequence after ESC [: parameter and intermediate bytes up to a final byte. A
// byte that can be none of these ends it early, and is left to what follows.
std::size_t ControlSequenceEnd(std::string_view text, std::size_t pos) {
  while (pos < text.size()) {
    const unsigned char c = ByteAt(text, pos);
    if (IsSequenceFinal(c)) return pos + 1;
    if (!IsSequenceParameter(c) && !IsSequenceIntermediate(c)) return pos;
    ++pos;
  }
  return pos;
}

// A string sequence after its introducer: everything up to and including BEL or ESC \.
std::size_t StringSequenceEnd(std::string_view text, std::size_t pos) {
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == '\a') return pos + 1;
    if (c == kEscape && pos + 1 < text.size() && text[pos + 1] == '\\') return pos + 2;
    ++pos;
  }
  return pos;
}

std::size_t CharacterEnd(std::string_view text, std::size_t pos) {
  return pos < text.size() ? pos + DecodeAt(text, pos).length : pos;
}

// C0 but the tab, DEL, C1, and the bidi controls: a name among the frames' other text must
// not turn the rest of its line around on a terminal that follows them.
bool IsControl(std::int32_t value) {
  return (IsControlCharacter(value) && value != '\t') || IsBidiControl(value);
}

}  // namespace

std::size_t EscapeSequenceLength(std::string_view text, std::size_t pos) {
  const std::size_t next = pos + 1;
  if (next >= text.size()) return text.size() - pos;
  const unsigned char introducer = ByteAt(text, next);
  std::size_t end = next;
  switch (introducer) {
    case '[':
      end = ControlSequenceEnd(text, next + 1);
      break;
    case ']':
    case 'P':
    case 'X':
    case '^':
    case '_':
      end = StringSequenceEnd(text, next + 1);
      break;
    case 'N':
    case 'O':
      end = CharacterEnd(text, next + 1);
      break;
    default:
      if (IsSequenceIntermediate(introducer) || (introducer >= 0x30 && introducer <= 0x7e)) {
        end = next;
        while (end < text.size() && IsSequenceIntermediate(ByteAt(text, end))) ++end;
        if (end < text.size() && ByteAt(text, end) >= 0x30 && ByteAt(text, end) <= 0x7e) ++end;
      } else {
        end = CharacterEnd(text, next);
      }
  }
  return end - pos;
}

std::string Printable(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == kEscape) {
      pos += EscapeSequenceLength(text, pos);
      continue;
    }
    const CodePoint c = DecodeAt(text, pos);
    if (!c.valid) {
      // A stray byte of 80 to 9F is a C1 control to a terminal that reads 8-bit bytes, and
      // stray bytes side by side can make a character of their own: each is written as the
      // character a UTF-8 terminal would show for it.
      kept += kReplacementCharacter;
    } else if (!IsControl(c.value)) {
      kept.append(text, pos, c.length);
    }
    pos += c.length;
  }
  return kept;
}

std::string ValidUtf8(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  std::size_t kept = 0;  // the start of the run of whole characters not yet copied
  for (std::size_t pos = 0; pos < text.size();) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const CodePoint c = DecodeAt(text, pos);
    if (!c.valid) {
      shown.append(text, kept, pos - kept);
      shown += kReplacementCharacter;
      kept = pos + 1;
    }
    pos += c.length;
  }
  shown.append(text, kept, text.size() - kept);
  return shown;
}

}  // namespace brassvane
