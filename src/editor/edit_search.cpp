// The edit model's searches through the history, as readline's: the incremental search of
// Ctrl-R, which follows each key typed, and the non-incremental one of Alt-P and Alt-N,
// whose text is typed first.

#include <algorithm>
#include <utility>

#include "base/utf8.hpp"
#include "editor/edit_model.hpp"
#include "editor/text_search.hpp"
#include "text/text.hpp"

namespace brassvane {

namespace {

// A search's text is held to the line's limit: no longer text can be found.
constexpr std::size_t kQueryLimit = EditModel::kLineLimit;

}  // namespace

// The line `index` of those a search goes through: the history's, then the line being typed;
// or the line shown, for the search's first line, as readline looks through its buffer.
std::string_view EditModel::SearchLine(std::size_t index) const {
  const SearchState::IncrementalSearch& search = searches_.incremental;
  if (index == SearchState::kShownLine) return line_.text;
  return index < history_.size() ? std::string_view(history_[index].line)
                                 : std::string_view(search.typed);
}

// Ctrl-R: the search begins at the cursor, back through the lines; with a negative argument
// it goes forward.
void EditModel::ReverseSearchHistory(int count) {
  MaybeReplaceLine();
  SearchState::IncrementalSearch& search = searches_.incremental;
  search = {};
  search.active = true;
  search.reverse = count > 0;
  const std::optional<History::SavedLine>& saved = history_.saved();
  search.typed = saved ? saved->line : line_.text;
  search.lines = history_.size() + 1;
  search.startLine = history_.where();
  search.startPoint = line_.point;
  search.startMark = line_.mark;
  search.line = static_cast<std::ptrdiff_t>(search.startLine);
  search.foundLine = search.line;
  search.searched = SearchState::kShownLine;
  search.at = static_cast<std::ptrdiff_t>(line_.point);
  search.argument = {arg_.value, arg_.sign, arg_.explicit_};
}

// A key during an incremental search: true when the search used it; false when it ended the
// search and is to act as a key of its own.
bool EditModel::SearchKey(const KeyEvent& event) {
  SearchState::IncrementalSearch& search = searches_.incremental;
  if (std::exchange(search.afterCtrlX, false)) {
    // Ctrl-X Ctrl-G gives the search up as Ctrl-G does; Ctrl-X and any other key end it and
    // act as the two keys they are.
    if (event.key == KeyName::kControl && event.text[0] == 0x07) {
      SearchGivenUp();
      EndTurn(&EditModel::ReverseSearchHistory);
      return true;
    }
    SearchEndedBy();
    StartTurn(true);
    Record("\x18");
    RunCommand(&EditModel::PrefixCtrlX, 0x18);
    return false;
  }
  switch (event.key) {
    case KeyName::kText:
      if (event.pasted) {
        SearchText(event.text);
      } else {
        for (std::size_t pos = 0; pos < event.text.size() && search.active;) {
          const std::size_t length = DecodeAt(event.text, pos).length;
          SearchText(event.text.substr(pos, length));
          pos += length;
        }
      }
      return true;
    case KeyName::kControl:
      return SearchControl(static_cast<unsigned char>(event.text[0]));
    case KeyName::kEnter:
      // Ctrl-J ends the search and does no more; Enter takes the line too.
      if (event.text != "\n") break;
      SearchDone();
      EndTurn(&EditModel::ReverseSearchHistory);
      return true;
    default:
      break;
  }
  SearchEndedBy();
  return false;
}

// The search ended by a key that acts: it acts with the argument the search began with, in a
// turn of its own, this one left uncounted as readline leaves it.
void EditModel::SearchEndedBy() {
  const SearchState::ArgumentAtStart argument = searches_.incremental.argument;
  if (searches_.incremental.active) SearchDone();
  turn_.open = false;
  arg_.value = argument.value;
  arg_.sign = argument.sign;
  arg_.explicit_ = argument.explicit_;
}

bool EditModel::SearchControl(unsigned char byte) {
  SearchState::IncrementalSearch& search = searches_.incremental;
  switch (byte) {
    case 0x12:  // Ctrl-R: the next match back, or the other way round again
      if (search.reverse) {
        SearchAgain();
      } else {
        search.reverse = true;
        SearchLoop();
      }
      return true;
    case 0x13:  // Ctrl-S, the terminal's flow control: left out
      return true;
    case 0x07:  // Ctrl-G
      SearchGivenUp();
      EndTurn(&EditModel::ReverseSearchHistory);
      return true;
    case 0x08:
    case 0x7f:
      SearchShorter();
      return true;
    case 0x17:  // Ctrl-W: the word after the match goes on the text looked for
      SearchAddFromLine(true);
      return true;
    case 0x19:  // Ctrl-Y: the rest of the line does
      SearchAddFromLine(false);
      return true;
    case 0x18:  // Ctrl-X: what it does depends on the key after it
      search.afterCtrlX = true;
      ++turn_.keys;
      return true;
    default:
      SearchEndedBy();
      return false;
  }
}

// More text to look for, then the search from where it stands.
void EditModel::SearchText(std::string_view text) {
  SearchState::IncrementalSearch& search = searches_.incremental;
  if (search.query.size() + text.size() > kQueryLimit) return;
  // A match that goes on with the text added is where the search looks first, and finds it:
  // only the bytes added are compared, so a long text costs what the keys added to it do.
  const std::string_view shown = line_.text;
  const std::size_t end = line_.point + search.query.size();
  const bool goesOn =
      !search.failed && !search.query.empty() &&
      static_cast<std::size_t>(search.at) == line_.point &&
      search.shown == static_cast<std::size_t>(search.line) &&
      (search.searched == search.shown || search.searched == SearchState::kShownLine) &&
      shown.substr(std::min(end, shown.size())).substr(0, text.size()) == text &&
      end + text.size() <= shown.size();
  search.query.append(text);
  if (goesOn) {
    line_.mark = line_.point + search.query.size();
    return;
  }
  // A text not found back through the lines is not found with more after it: the lines it
  // was looked for in hold none of it (readline looks through them again, and finds the
  // same, where it stands now).
  if (search.failed && search.reverse && search.query.size() > text.size()) return;
  SearchLoop();
}

// readline's search loop: from the byte `at` of the line `searched`, then line by line,
// skipping copies of the line matched last and lines too short to hold the text.
void EditModel::SearchLoop() {
  SearchState::IncrementalSearch& search = searches_.incremental;
  bool found = false;
  bool failed = search.query.empty();
  while (!failed) {
    found = SearchThisLine();
    if (found) break;
    failed = !SearchNextLine();
  }
  search.failed = !found;
  if (!found) {
    search.at = std::max<std::ptrdiff_t>(search.at, 0);
    search.line = search.foundLine;
    return;
  }
  const auto index = static_cast<std::size_t>(search.line);
  search.previousMatch = index;
  if (search.shown != index) SetLine(SearchLine(index));
  search.shown = index;
  line_.point = Snap(static_cast<std::size_t>(search.at));
  line_.mark = std::min(line_.point + search.query.size(), line_.text.size());
  search.foundLine = search.line;
}

// The text looked for in the line `searched` from the byte `at` on (back, or forward):
// whether it is there, `at` on it if so, where the look ended if not.
bool EditModel::SearchThisLine() {
  SearchState::IncrementalSearch& search = searches_.incremental;
  const std::string_view query = search.query;
  const std::string_view line = SearchLine(search.searched);
  if (search.reverse) {
    if (search.at < 0) return false;
    const std::size_t at = FindLast(line, query, static_cast<std::size_t>(search.at));
    search.at = at != std::string_view::npos ? static_cast<std::ptrdiff_t>(at) : 0;
    return at != std::string_view::npos;
  }
  const std::ptrdiff_t pastLastStart =
      static_cast<std::ptrdiff_t>(line.size()) - static_cast<std::ptrdiff_t>(query.size()) + 1;
  if (search.at >= pastLastStart) return false;
  const std::size_t at =
      FindFirst(line, query, static_cast<std::size_t>(std::max<std::ptrdiff_t>(search.at, 0)));
  search.at = at != std::string_view::npos ? static_cast<std::ptrdiff_t>(at) : pastLastStart;
  return at != std::string_view::npos;
}

// The next line that may hold the text, its first byte to look at set: false past the last.
bool EditModel::SearchNextLine() {
  SearchState::IncrementalSearch& search = searches_.incremental;
  const std::string_view query = search.query;
  const auto lines = static_cast<std::ptrdiff_t>(search.lines);
  do {
    search.line += search.reverse ? -1 : 1;
    if (search.line < 0 || search.line >= lines) return false;
    search.searched = static_cast<std::size_t>(search.line);
  } while (
      (search.previousMatch && SearchLine(*search.previousMatch) == SearchLine(search.searched)) ||
      query.size() > SearchLine(search.searched).size());
  const auto size = static_cast<std::ptrdiff_t>(SearchLine(search.searched).size());
  search.at = search.reverse ? size - static_cast<std::ptrdiff_t>(query.size()) : 0;
  return true;
}

// Ctrl-R again: the match before this one, or the text of the last search taken.
void EditModel::SearchAgain() {
  SearchState::IncrementalSearch& search = searches_.incremental;
  if (search.query.empty()) {
    if (!searches_.lastQuery) return;
    search.query = *searches_.lastQuery;
  } else if (search.reverse) {
    --search.at;
  } else if (search.at != static_cast<std::ptrdiff_t>(SearchLine(search.searched).size())) {
    ++search.at;
  }
  SearchLoop();
}

// Backspace: the last character off the text looked for, which is looked for again.
void EditModel::SearchShorter() {
  std::string& query = searches_.incremental.query;
  query.resize(GraphemeStartBefore(query, query.size()));
  SearchLoop();
}

// Ctrl-G: the line and the cursor as they were before the search.
void EditModel::SearchGivenUp() {
  SearchState::IncrementalSearch& search = searches_.incremental;
  SetLine(SearchLine(search.startLine));
  line_.point = std::min(search.startPoint, line_.text.size());
  line_.mark = search.startMark;
  search.active = false;
}

// The word after the match, or the rest of the line, onto the text looked for.
void EditModel::SearchAddFromLine(bool word) {
  SearchState::IncrementalSearch& search = searches_.incremental;
  const std::size_t start = line_.point + search.query.size();
  std::size_t end = line_.text.size();
  if (start < end && word) {
    if (!IsWordAt(start)) {
      end = start;
    } else {
      end = NextBoundary(start);
      while (end < line_.text.size() && IsWordAt(end)) end = NextBoundary(end);
    }
  }
  if (start < end && search.query.size() + (end - start) <= kQueryLimit) {
    search.query.append(line_.text, start, end - start);
  }
  SearchLoop();
}

// The search taken: the line as it was, then a move to the line matched, the cursor on the
// match (readline's _rl_isearch_fini).
void EditModel::SearchDone() {
  SearchState::IncrementalSearch& search = searches_.incremental;
  search.active = false;
  SetLine(SearchLine(search.startLine));
  searches_.lastQuery = search.query;
  const auto start = static_cast<std::ptrdiff_t>(search.startLine);
  const std::ptrdiff_t at = search.at;
  const std::size_t startPoint = search.startPoint;
  if (search.foundLine < start) {
    PreviousLines(static_cast<int>(start - search.foundLine));
  } else {
    NextLines(static_cast<int>(search.foundLine - start));
  }
  std::size_t point = 0;
  if (at < 0) {
    point = search.foundLine == start ? startPoint : line_.text.size();
  } else {
    point = static_cast<std::size_t>(at);
  }
  line_.point = Snap(point);
}

// Alt-P, Alt-N: the text to look for is typed in the line's place, after the prompt and a
// colon.
void EditModel::NonIncrementalReverseSearch(int /*count*/) {
  NonIncrementalStart(-1);
}

void EditModel::NonIncrementalForwardSearch(int /*count*/) {
  NonIncrementalStart(1);
}

void EditModel::NonIncrementalStart(int direction) {
  searches_.nonIncremental = {true, direction, history_.where(), line_.point, line_.mark};
  MaybeSaveLine();
  undo_.Clear();
  SetLine("");
  line_.point = 0;
}

// A key while the text is typed: Enter looks for it, Ctrl-G or Backspace on nothing gives up,
// Ctrl-W and Ctrl-U kill, and every other key is typed as the bytes it is.
void EditModel::NonIncrementalKey(const KeyEvent& event) {
  const unsigned char byte =
      event.key == KeyName::kControl ? static_cast<unsigned char>(event.text[0]) : 0;
  if (event.key == KeyName::kEnter && !event.text.empty()) {
    NonIncrementalDone();
  } else if (byte == 0x17) {
    UnixWordRubout(1);
  } else if (byte == 0x15) {
    UnixLineDiscard(1);
  } else if (byte == 0x08 || byte == 0x7f) {
    if (line_.point == 0) {
      NonIncrementalAbort();
    } else {
      RuboutCharacters(1);
    }
  } else if (byte == 0x03 || byte == 0x07) {
    NonIncrementalAbort();
  } else {
    const std::string_view text = event.key == KeyName::kText ? event.text : event.bytes;
    InsertText(CutToFit(text));
  }
  if (!searches_.nonIncremental.active) {
    EndTurn(searches_.nonIncremental.direction < 0 ? &EditModel::NonIncrementalReverseSearch
                                                   : &EditModel::NonIncrementalForwardSearch);
  }
}

void EditModel::NonIncrementalAbort() {
  SearchState::NonIncrementalSearch& search = searches_.nonIncremental;
  search.active = false;
  MaybeUnsaveLine();
  line_.point = std::min(search.startPoint, line_.text.size());
  line_.mark = search.startMark;
}

// readline's _rl_nsearch_dosearch: the text typed (or, for none before the cursor, the
// last one's) looked for from the line the search began on.
void EditModel::NonIncrementalDone() {
  SearchState::NonIncrementalSearch& search = searches_.nonIncremental;
  search.active = false;
  line_.mark = search.startMark;
  if (line_.point == 0) {
    if (!searches_.nonIncrementalText) return;
  } else {
    searches_.nonIncrementalLine = static_cast<std::ptrdiff_t>(search.startLine);
    searches_.nonIncrementalText = line_.text;
    undo_.Clear();
  }
  const std::string text = *searches_.nonIncrementalText;
  if (text.empty() || searches_.nonIncrementalLine < 0) return;
  std::size_t at = 0;
  const std::ptrdiff_t found = SearchHistory(text, searches_.nonIncrementalLine + search.direction,
                                             ToSearchDirection(search.direction), at);
  if (found < 0) {
    MaybeUnsaveLine();
    line_.point = 0;
    return;
  }
  searches_.nonIncrementalLine = found;
  MakeHistoryLineCurrent(static_cast<std::size_t>(found));
  if (at > 0 && at < line_.text.size()) {
    line_.point = at;
    line_.mark = std::min(at + text.size(), line_.text.size());
  } else {
    line_.point = 0;
    line_.mark = line_.text.size();
  }
}

}  // namespace brassvane
