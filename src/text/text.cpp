#include "text/text.hpp"

#include <utf8proc.h>

#include <cstdint>
#include <cstring>

namespace brassvane {

CodePoint DecodeAt(std::string_view text, std::size_t pos) {
  const auto first = static_cast<unsigned char>(text[pos]);
  if (first < 0x80) return {first, 1, true};
  utf8proc_int32_t value = -1;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data() + pos);
  const utf8proc_ssize_t n =
      utf8proc_iterate(bytes, static_cast<utf8proc_ssize_t>(text.size() - pos), &value);
  if (n <= 0 || value < 0) return {first, 1, false};
  return {value, static_cast<std::size_t>(n), true};
}

int CellWidth(const CodePoint& c) {
  if (!c.valid) return 1;
  if (c.value < 0x80) return IsControlCharacter(c.value) ? 0 : 1;
  return utf8proc_charwidth(c.value);
}

namespace {

bool IsControl(const CodePoint& c) {
  return c.valid && IsControlCharacter(c.value);
}

}  // namespace

std::size_t GraphemeLength(std::string_view text, std::size_t pos) {
  const CodePoint first = DecodeAt(text, pos);
  if (!first.valid || IsControl(first)) return first.length;
  utf8proc_int32_t breakState = 0;
  utf8proc_int32_t before = first.value;
  std::size_t end = pos + first.length;
  while (end < text.size()) {
    const CodePoint next = DecodeAt(text, end);
    if (!next.valid || IsControl(next) ||
        utf8proc_grapheme_break_stateful(before, next.value, &breakState)) {
      break;
    }
    before = next.value;
    end += next.length;
  }
  return end - pos;
}

std::size_t CodePointStartBefore(std::string_view text, std::size_t pos) {
  std::size_t start = pos - 1;
  for (int back = 0;
       back < 3 && start > 0 && IsContinuationByte(static_cast<unsigned char>(text[start]));
       ++back) {
    --start;
  }
  const CodePoint c = DecodeAt(text, start);
  return c.valid && start + c.length == pos ? start : pos - 1;
}

namespace {

// Whether a grapheme begins between `before` and `after` whatever came before them. The
// rules that look further back (emoji joined by U+200D, pairs of regional indicators, the
// conjuncts of the Indic scripts) leave the place unsure.
bool SurelyBreaks(const CodePoint& before, const CodePoint& after) {
  if (!before.valid || !after.valid || IsControl(before) || IsControl(after)) return true;
  constexpr std::int32_t kZeroWidthJoiner = 0x200d;
  if (before.value == kZeroWidthJoiner) return false;
  if (after.value >= 0x0900 && after.value <= 0x0d7f) return false;
  utf8proc_int32_t state = 0;
  return utf8proc_grapheme_break_stateful(before.value, after.value, &state);
}

}  // namespace

namespace {

// How far back a walk for a grapheme's start may go, in code points.
struct LookBack {
  std::size_t codePoints = static_cast<std::size_t>(-1);
};

std::size_t StartBefore(std::string_view text, std::size_t pos, LookBack most) {
  if (pos == 0) return 0;
  std::size_t after = CodePointStartBefore(text, pos);
  for (std::size_t walked = 0; after > 0; ++walked) {
    const std::size_t before = CodePointStartBefore(text, after);
    if (SurelyBreaks(DecodeAt(text, before), DecodeAt(text, after))) break;
    if (walked == most.codePoints) return before;
    after = before;
  }
  std::size_t start = after;
  for (std::size_t at = after; at < pos; at += GraphemeLength(text, at)) start = at;
  return start;
}

}  // namespace

std::size_t GraphemeStartBefore(std::string_view text, std::size_t pos) {
  return StartBefore(text, pos, {});
}

std::size_t GraphemeStartNear(std::string_view text, std::size_t pos) {
  return StartBefore(text, pos, {kGraphemeLookBack});
}

namespace {

// Zero when all eight bytes of `word` are printable ASCII (0x20 to 0x7e): one cell each.
std::uint64_t NotPrintable(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  const std::uint64_t high = word & kHigh;                                 // a byte of 0x80 or more
  const std::uint64_t belowSpace = (word - 0x20 * kOnes) & ~word & kHigh;  // a byte below 0x20
  const std::uint64_t del = word ^ (0x7f * kOnes);
  const std::uint64_t isDel = (del - kOnes) & ~del & kHigh;  // a byte that is 0x7f
  return high | belowSpace | isDel;
}

}  // namespace

std::size_t CellWidth(std::string_view text) {
  std::size_t cells = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    // Plain ASCII text, thirty-two and then eight bytes at a time.
    if (text.size() - pos >= 32) {
      std::uint64_t words[4];
      std::memcpy(words, text.data() + pos, 32);
      if ((NotPrintable(words[0]) | NotPrintable(words[1]) | NotPrintable(words[2]) |
           NotPrintable(words[3])) == 0) {
        cells += 32;
        pos += 32;
        continue;
      }
    }
    if (text.size() - pos >= 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + pos, 8);
      if (NotPrintable(word) == 0) {
        cells += 8;
        pos += 8;
        continue;
      }
    }
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      cells += IsControlByte(byte) ? 0 : 1;
      ++pos;
      continue;
    }
    const CodePoint c = DecodeAt(text, pos);
    cells += static_cast<std::size_t>(CellWidth(c));
    pos += c.length;
  }
  return cells;
}

bool IsBidiControl(std::int32_t point) {
  // The three marks have strong classes of their own in the data, as letters do, so they are
  // named; every other bidi control has a class that only controls have.
  constexpr std::int32_t kArabicLetterMark = 0x061c;
  constexpr std::int32_t kLeftToRightMark = 0x200e;
  constexpr std::int32_t kRightToLeftMark = 0x200f;
  if (point == kArabicLetterMark || point == kLeftToRightMark || point == kRightToLeftMark) {
    return true;
  }
  if (point < 0 || point > 0x10ffff) return false;
  switch (utf8proc_get_property(point)->bidi_class) {
    case UTF8PROC_BIDI_CLASS_LRE:
    case UTF8PROC_BIDI_CLASS_LRO:
    case UTF8PROC_BIDI_CLASS_RLE:
    case UTF8PROC_BIDI_CLASS_RLO:
    case UTF8PROC_BIDI_CLASS_PDF:
    case UTF8PROC_BIDI_CLASS_LRI:
    case UTF8PROC_BIDI_CLASS_RLI:
    case UTF8PROC_BIDI_CLASS_FSI:
    case UTF8PROC_BIDI_CLASS_PDI:
      return true;
    default:
      return false;
  }
}

bool IsWhiteSpace(std::int32_t point) {
  if (point == ' ' || (point >= '\t' && point <= '\r') || point == 0x85) {
    return true;
  }
  if (point < 0xa0) return false;
  switch (utf8proc_category(point)) {
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
      return true;
    default:
      return false;
  }
}

bool IsChoice(std::string_view word, char letter) {
  if (word.empty() || word.size() > 4) return false;  // one character is at most four bytes
  const CodePoint c = DecodeAt(word, 0);
  if (!c.valid || c.length != word.size()) return false;
  // The simple upper-case mapping of an ASCII character is ASCII's own.
  if (c.value < 0x80) {
    const std::int32_t upper = (c.value >= 'a' && c.value <= 'z') ? c.value - 'a' + 'A' : c.value;
    return upper == static_cast<unsigned char>(letter);
  }
  return utf8proc_toupper(c.value) == static_cast<unsigned char>(letter);
}

}  // namespace brassvane
