// The edit model's commands on words and characters: moving, transposing, changing case.

#include <utf8proc.h>

#include <string>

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

bool IsBlank(char byte) {
  return byte == ' ' || byte == '\t';
}

enum class Case : unsigned char { kUpper, kLower, kTitle };

// One grapheme in another case, each of its code points mapped by itself.
std::string Mapped(std::string_view grapheme, Case to) {
  std::string out;
  for (std::size_t pos = 0; pos < grapheme.size();) {
    const CodePoint c = DecodeAt(grapheme, pos);
    if (!c.valid) {
      out += grapheme.substr(pos, c.length);
    } else {
      const utf8proc_int32_t other = to == Case::kUpper   ? utf8proc_toupper(c.value)
                                     : to == Case::kLower ? utf8proc_tolower(c.value)
                                                          : utf8proc_totitle(c.value);
      utf8proc_uint8_t bytes[4];
      const utf8proc_ssize_t n = utf8proc_encode_char(other, bytes);
      out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
    }
    pos += c.length;
  }
  return out;
}

}  // namespace

bool EditModel::IsWordAt(std::size_t pos) const {
  return pos < line_.size() && IsWordCharacter(DecodeAt(line_, pos));
}

// forward-word's stop: past the characters that are not of a word, then past the word.
std::size_t EditModel::WordEndAfter(std::size_t pos) const {
  while (pos < line_.size() && !IsWordAt(pos)) pos = NextBoundary(pos);
  while (pos < line_.size() && IsWordAt(pos)) pos = NextBoundary(pos);
  return pos;
}

// backward-word's stop: back over what is not of a word, then to the start of the word.
std::size_t EditModel::WordStartBefore(std::size_t pos) const {
  while (pos > 0 && !IsWordAt(PreviousBoundary(pos))) pos = PreviousBoundary(pos);
  while (pos > 0 && IsWordAt(PreviousBoundary(pos))) pos = PreviousBoundary(pos);
  return pos;
}

// unix-word-rubout's stop: words end at blanks.
std::size_t EditModel::BlankWordStartBefore(std::size_t pos) const {
  while (pos > 0 && IsBlank(line_[pos - 1])) --pos;
  while (pos > 0 && !IsBlank(line_[pos - 1])) --pos;
  return pos;
}

// The character before the cursor and the one under it change places, and the cursor moves
// past both; at the line's end the two before it change places.
void EditModel::TransposeChars() {
  if (cursor_ == 0 || line_.size() < 2) return;
  std::size_t middle = cursor_;
  std::size_t end = NextBoundary(cursor_);
  if (cursor_ == line_.size()) {
    end = cursor_;
    middle = PreviousBoundary(cursor_);
  }
  const std::size_t start = PreviousBoundary(middle);
  if (start == middle) return;
  const std::string swapped =
      line_.substr(middle, end - middle) + line_.substr(start, middle - start);
  Replace(start, end, swapped);
}

// The word before the cursor and the one after it change places, the cursor after both; at
// the line's end its last two words do.
void EditModel::TransposeWords() {
  const std::size_t secondEnd = WordEndAfter(cursor_);
  const std::size_t secondStart = WordStartBefore(secondEnd);
  const std::size_t firstStart = WordStartBefore(secondStart);
  const std::size_t firstEnd = WordEndAfter(firstStart);
  if (firstStart == secondStart || secondStart < firstEnd) return;
  std::string swapped = line_.substr(secondStart, secondEnd - secondStart);
  swapped += line_.substr(firstEnd, secondStart - firstEnd);
  swapped += line_.substr(firstStart, firstEnd - firstStart);
  Replace(firstStart, secondEnd, swapped);
}

// upcase-word (0), downcase-word (1), capitalize-word (2): from the cursor to the end of
// the word under or after it, a grapheme at a time; the cursor goes to the word's end.
void EditModel::CaseWord(int how) {
  const std::size_t end = WordEndAfter(cursor_);
  std::string changed;
  bool inWord = false;
  for (std::size_t pos = cursor_; pos < end;) {
    const std::size_t length = GraphemeLength(line_, pos);
    const std::string_view grapheme = std::string_view(line_).substr(pos, length);
    const bool word = IsWordAt(pos);
    Case to = how == 0 ? Case::kUpper : Case::kLower;
    if (how == 2 && word && !inWord) to = Case::kTitle;
    changed += Mapped(grapheme, to);
    inWord = word;
    pos += length;
  }
  if (changed != std::string_view(line_).substr(cursor_, end - cursor_)) {
    Replace(cursor_, end, changed);
  } else {
    cursor_ = end;
  }
}

}  // namespace brassvane
