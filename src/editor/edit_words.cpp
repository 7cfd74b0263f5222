// The edit model's characters and words: moving by them, transposing them, changing their
// case, as readline's commands do.

#include <utf8proc.h>

#include <string>

#include "base/utf8.hpp"
#include "editor/edit_model.hpp"
#include "text/text.hpp"

namespace brassvane {

namespace {

// A word is made of letters and digits, as readline's words are.
bool IsWordCharacter(const CodePoint& c) {
  if (!c.valid) return false;
  switch (utf8proc_category(c.value)) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::size_t EditModel::NextBoundary(std::size_t pos) const {
  return pos < line_.text.size() ? pos + GraphemeLength(line_.text, pos) : pos;
}

std::size_t EditModel::PreviousBoundary(std::size_t pos) const {
  return GraphemeStartBefore(line_.text, pos);
}

// The start of the character `pos` falls in: its code point's first, then its grapheme's.
// Looking only near, a place before `pos` inside a longer grapheme.
std::size_t EditModel::Snap(std::size_t pos, SnapReach reach) const {
  const std::string& text = line_.text;
  pos = std::min(pos, text.size());
  if (pos == 0 || pos == text.size()) return pos;
  std::size_t point = pos;
  for (int back = 0;
       back < 3 && point > 0 && IsContinuationByte(static_cast<unsigned char>(text[point]));
       ++back) {
    --point;
  }
  if (point < pos) {
    const CodePoint c = DecodeAt(text, point);
    if (!c.valid || point + c.length <= pos) point = pos;
  }
  if (point == 0) return 0;
  const std::size_t start =
      reach == SnapReach::kNear ? GraphemeStartNear(text, point) : GraphemeStartBefore(text, point);
  return NextBoundary(start) == point ? point : start;
}

// `count` characters on from `pos` (back for a negative count), as far as the line goes.
std::size_t EditModel::Characters(std::size_t pos, int count) const {
  for (; count > 0 && pos < line_.text.size(); --count) pos = NextBoundary(pos);
  for (; count < 0 && pos > 0; ++count) pos = PreviousBoundary(pos);
  return pos;
}

bool EditModel::IsWordAt(std::size_t pos) const {
  return pos < line_.text.size() && IsWordCharacter(DecodeAt(line_.text, pos));
}

// forward-word's stop, `count` times: past what is not of a word, then past the word.
std::size_t EditModel::WordsForward(std::size_t pos, int count) const {
  for (; count > 0 && pos < line_.text.size(); --count) {
    while (pos < line_.text.size() && !IsWordAt(pos)) pos = NextBoundary(pos);
    while (pos < line_.text.size() && IsWordAt(pos)) pos = NextBoundary(pos);
  }
  return pos;
}

// backward-word's stop, `count` times: back over what is not of a word, then to its start.
std::size_t EditModel::WordsBackward(std::size_t pos, int count) const {
  for (; count > 0 && pos > 0; --count) {
    while (pos > 0 && !IsWordAt(PreviousBoundary(pos))) pos = PreviousBoundary(pos);
    while (pos > 0 && IsWordAt(PreviousBoundary(pos))) pos = PreviousBoundary(pos);
  }
  return pos;
}

// The character before the cursor moves on over `count` characters (none for a negative
// count); at the line's end the two before it change places.
void EditModel::TransposeChars(int count) {
  if (count == 0 || line_.point == 0 || line_.text.size() < 2) return;
  undo_.BeginGroup();
  if (line_.point == line_.text.size()) {
    line_.point = PreviousBoundary(line_.point);
    count = 1;
  }
  const std::size_t after = line_.point;
  line_.point = PreviousBoundary(after);
  const std::string moved = line_.text.substr(line_.point, after - line_.point);
  DeleteText(line_.point, after);
  if (count > 0) line_.point = Characters(line_.point, count);
  InsertText(moved);
  undo_.EndGroup();
}

// The word before the cursor and the one after it change places, the cursor after both; at
// the line's end its last two words do.
void EditModel::TransposeWords(int count) {
  if (count == 0) return;
  const std::size_t orig = line_.point;
  const auto forward = [this](std::size_t pos, int n) {
    return n < 0 ? WordsBackward(pos, -n) : WordsForward(pos, n);
  };
  const auto backward = [this](std::size_t pos, int n) {
    return n < 0 ? WordsForward(pos, -n) : WordsBackward(pos, n);
  };
  const std::size_t secondEnd = forward(orig, count);
  const std::size_t secondStart = backward(secondEnd, 1);
  const std::size_t firstStart = backward(secondStart, count);
  const std::size_t firstEnd = forward(firstStart, 1);
  if (firstStart == secondStart || secondStart < firstEnd) {
    line_.point = orig;
    return;
  }
  const std::string first = line_.text.substr(firstStart, firstEnd - firstStart);
  const std::string second = line_.text.substr(secondStart, secondEnd - secondStart);
  undo_.BeginGroup();
  line_.point = secondStart;
  DeleteText(secondStart, secondEnd);
  InsertText(first);
  line_.point = firstStart;
  DeleteText(firstStart, firstEnd);
  InsertText(second);
  line_.point = secondEnd;
  undo_.EndGroup();
}

namespace {

// One grapheme in another case, each of its code points mapped by itself.
std::string Mapped(std::string_view grapheme, bool upper) {
  std::string out;
  for (std::size_t pos = 0; pos < grapheme.size();) {
    const CodePoint c = DecodeAt(grapheme, pos);
    if (!c.valid) {
      out += grapheme.substr(pos, c.length);
    } else {
      const utf8proc_int32_t other = upper ? utf8proc_toupper(c.value) : utf8proc_tolower(c.value);
      utf8proc_uint8_t bytes[4];
      const utf8proc_ssize_t n = utf8proc_encode_char(other, bytes);
      out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
    }
    pos += c.length;
  }
  return out;
}

}  // namespace

// upcase-word, downcase-word, capitalize-word: from the cursor to the end of the `count`th
// word after it (from the start of the word before it for a negative count), a grapheme at
// a time. The cursor goes to the end of what changed. The change is recorded as readline
// records it, whether or not a letter changed.
void EditModel::CaseWord(int count, Case to) {
  std::size_t start = line_.point;
  std::size_t end = count < 0 ? WordsBackward(start, -count) : WordsForward(start, count);
  if (count < 0) std::swap(start, end);
  if (start == end) {
    line_.point = end;
    return;
  }
  std::string changed;
  bool inWord = false;
  for (std::size_t pos = start; pos < end;) {
    const std::size_t length = GraphemeLength(line_.text, pos);
    const std::string_view grapheme = std::string_view(line_.text).substr(pos, length);
    if (!IsWordAt(pos)) {
      changed += grapheme;
      inWord = false;
    } else {
      const bool upper = to == Case::kUpper || (to == Case::kTitle && !inWord);
      changed += Mapped(grapheme, upper);
      inWord = true;
    }
    pos += length;
  }
  undo_.BeginGroup();
  undo_.Delete(start, end, line_.text.substr(start, end - start));
  undo_.Insert(start, start + changed.size());
  undo_.EndGroup();
  Changing(start);
  line_.text.replace(start, end - start, changed);
  Changing(start);
  line_.point = start + changed.size();
}

}  // namespace brassvane
