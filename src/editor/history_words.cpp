// The words of a history line, split as readline's history library splits them for
// yank-nth-arg and yank-last-arg: the same words from the same line as the peer gives.

#include <string>
#include <vector>

#include "editor/history.hpp"

namespace brassvane {

namespace {

class Splitter {
 public:
  explicit Splitter(std::string_view line) : line_(line) {}

  std::vector<std::string_view> Split() {
    std::vector<std::string_view> words;
    for (std::size_t i = 0; CharAt(i) != '\0';) {
      while (IsBlank(CharAt(i))) ++i;
      if (CharAt(i) == '\0') break;
      const std::size_t start = i;
      i = WordEnd(start);
      // A delimiter no word starts with is a word with the delimiters after it.
      if (i == start) {
        ++i;
        while (Member(CharAt(i), kDelimiters)) ++i;
      }
      words.push_back(line_.substr(start, std::min(i, line_.size()) - start));
    }
    return words;
  }

 private:
  static constexpr std::string_view kDelimiters = " \t\n;&()|<>";
  static constexpr std::string_view kQuotes = "\"'`";

  char CharAt(std::size_t i) const { return i < line_.size() ? line_[i] : '\0'; }
  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static bool Member(char c, std::string_view set) {
    return c != '\0' && set.find(c) != std::string_view::npos;
  }

  // Where the word that starts at `i` ends.
  std::size_t WordEnd(std::size_t i) {
    delimiter_ = '\0';
    nesting_ = 0;
    if (Member(CharAt(i), "()\n")) return i + 1;
    if (IsDigit(CharAt(i))) {
      std::size_t j = i;
      while (IsDigit(CharAt(j))) ++j;
      if (CharAt(j) == '\0') return j;
      i = j;
      // Digits before a redirection are its file descriptor; otherwise part of a word.
      if (CharAt(j) != '<' && CharAt(j) != '>') return RestOfWord(i);
    }
    if (Member(CharAt(i), "<>;&|")) return Operator(i);
    return RestOfWord(i);
  }

  // A shell operator at `i`: doubled, with a descriptor, or one character.
  std::size_t Operator(std::size_t i) {
    const char c = CharAt(i);
    const char after = CharAt(i + 1);
    if (after == c) {
      if (after == '<' && (CharAt(i + 2) == '-' || CharAt(i + 2) == '<')) ++i;
      return i + 2;
    }
    if (after == '&' && (c == '>' || c == '<')) {
      std::size_t j = i + 2;
      while (IsDigit(CharAt(j))) ++j;
      return CharAt(j) == '-' ? j + 1 : j;
    }
    if ((after == '>' && c == '&') || (after == '|' && c == '>')) return i + 2;
    if (after == '(' && (c == '>' || c == '<')) {
      delimiter_ = ')';
      nesting_ = 1;
      return RestOfWord(i + 2);
    }
    return i + 1;
  }

  // The rest of a word from `i`: quotes and substitutions keep their blanks in it.
  std::size_t RestOfWord(std::size_t i) {
    if (delimiter_ == '\0' && Member(CharAt(i), kQuotes)) delimiter_ = CharAt(i++);
    for (; CharAt(i) != '\0'; ++i) {
      const char c = CharAt(i);
      if (c == '\\' && (CharAt(i + 1) == '\n' || delimiter_ != '\'')) {
        ++i;
        continue;
      }
      if (Closes(c)) continue;
      // A substitution or pattern, the character after its parenthesis taken unseen.
      if (nesting_ == 0 && delimiter_ == '\0' && Member(c, "<>$!@?+*") && CharAt(i + 1) == '(') {
        i += 2;
        delimiter_ = ')';
        nesting_ = 1;
        continue;
      }
      if (delimiter_ == '\0' && Member(c, kDelimiters)) break;
      if (delimiter_ == '\0' && Member(c, kQuotes)) delimiter_ = c;
    }
    return i;
  }

  // A parenthesis of a substitution, or the end of a quote: whether `c` is one.
  bool Closes(char c) {
    if (nesting_ > 0 && c == '(') {
      ++nesting_;
      return true;
    }
    if (nesting_ > 0 && c == delimiter_) {
      if (--nesting_ == 0) delimiter_ = '\0';
      return true;
    }
    if (delimiter_ != '\0' && c == delimiter_) {
      delimiter_ = '\0';
      return true;
    }
    return false;
  }

  std::string_view line_;
  char delimiter_ = '\0';
  int nesting_ = 0;
};

}  // namespace

std::optional<std::string> HistoryWord(std::string_view line, int index) {
  const std::vector<std::string_view> words = Splitter(line).Split();
  const int count = static_cast<int>(words.size());
  // readline's counting: a negative count from the end, less one; '$' the last word.
  if (index < 0) index = count + index - 1;
  if (index == '$') index = count - 1;
  if (index < 0 || index >= count) return std::nullopt;
  return std::string(words[static_cast<std::size_t>(index)]);
}

}  // namespace brassvane
