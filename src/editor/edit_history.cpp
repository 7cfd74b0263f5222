// The edit model's moves through the history, as readline makes them: the line being typed
// is kept while older ones are shown, an edit made to an older line stays with it until the
// line is entered, and its changes can still be undone when it is shown again.

#include <cstdlib>

#include "editor/edit_model.hpp"
#include "editor/text_search.hpp"

namespace brassvane {

void EditModel::MaybeSaveLine() {
  if (!history_.saved()) history_.Save(line_.text, undo_);
}

// The saved line given up, and with it its changes: the line's own too, where it shares
// them, as readline frees them.
void EditModel::FreeSavedLine() {
  const std::optional<History::SavedLine>& saved = history_.saved();
  if (saved && !undo_.empty() && saved->changes.head() == undo_.head()) undo_.Clear();
  history_.ForgetSaved();
}

void EditModel::MaybeUnsaveLine() {
  std::optional<History::SavedLine> saved = history_.TakeSaved();
  if (!saved) return;
  SetLine(saved->line);
  undo_ = std::move(saved->changes);
  line_.point = line_.text.size();
}

// The line shown from the history, changed since it was shown, keeps its change.
void EditModel::MaybeReplaceLine() {
  const History::LineEntry* shown = history_.Current();
  if (shown != nullptr && shown->changes.head() != undo_.head())
    history_.Replace(line_.text, undo_);
}

void EditModel::ReplaceFromHistory(const History::LineEntry& entry) {
  SetLine(entry.line);
  undo_ = entry.changes;
  line_.point = line_.text.size();
  line_.mark = 0;
}

void EditModel::SetHistoryPoint() {
  line_.point = line_.text.size();
  line_.mark = 0;
}

// readline's rl_get_previous_history: `count` lines back, or the first.
void EditModel::PreviousLines(int count) {
  if (count < 0) {
    NextLines(-count);
    return;
  }
  if (count == 0 || history_.size() == 0) return;
  const bool hadSaved = history_.saved().has_value();
  MaybeSaveLine();
  MaybeReplaceLine();
  const History::LineEntry* reached = nullptr;
  for (; count > 0; --count) {
    const History::LineEntry* entry = history_.PreviousEntry();
    if (entry == nullptr) break;
    reached = entry;
  }
  if (reached == nullptr) {
    if (!hadSaved) FreeSavedLine();
    return;
  }
  ReplaceFromHistory(*reached);
  SetHistoryPoint();
}

// readline's rl_get_next_history: `count` lines on, or the line being typed again.
void EditModel::NextLines(int count) {
  if (count < 0) {
    PreviousLines(-count);
    return;
  }
  if (count == 0) return;
  MaybeReplaceLine();
  const History::LineEntry* reached = nullptr;
  for (; count > 0; --count) {
    reached = history_.NextEntry();
    if (reached == nullptr) break;
  }
  if (reached == nullptr) {
    MaybeUnsaveLine();
    return;
  }
  ReplaceFromHistory(*reached);
  SetHistoryPoint();
}

void EditModel::PreviousHistory(int count) {
  PreviousLines(count);
}

void EditModel::NextHistory(int count) {
  NextLines(count);
}

void EditModel::BeginningOfHistory(int /*count*/) {
  PreviousLines(static_cast<int>(history_.where()) + 1);
}

void EditModel::EndOfHistory(int /*count*/) {
  MaybeReplaceLine();
  history_.SetPlace(history_.size());
  MaybeUnsaveLine();
}

// A history line in the line's place, as one change of it, the line being typed given up
// (readline's make_history_line_current).
void EditModel::MakeHistoryLineCurrent(std::size_t index) {
  const std::string text = history_[index].line;
  ReplaceText(text, 0, line_.text.size());
  FreeSavedLine();
}

// readline's noninc_search_from_pos: the first line from `from` on in `direction` that holds
// `text` (at its start, for a text that begins with ^), and in `at` where; -1 for none.
std::ptrdiff_t EditModel::SearchHistory(std::string_view text, std::ptrdiff_t from,
                                        SearchDirection direction, std::size_t& at) {
  const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(history_.size());
  if (from < 0 || from > size) return -1;
  const bool anchored = !text.empty() && text[0] == '^';
  if (anchored) text.remove_prefix(1);
  const bool reverse = direction == SearchDirection::kBack;
  if (text.empty() || size == 0 || (from >= size && !reverse)) return -1;
  for (std::ptrdiff_t i = reverse && from >= size ? size - 1 : from; i >= 0 && i < size;
       i += reverse ? -1 : 1) {
    const std::string& line = history_[static_cast<std::size_t>(i)].line;
    if (text.size() > line.size()) continue;
    if (anchored) {
      if (line.compare(0, text.size(), text) != 0) continue;
      at = 0;
      return i;
    }
    at = reverse ? FindLast(line, text, line.size() - text.size()) : FindFirst(line, text, 0);
    if (at != std::string::npos) return i;
  }
  return -1;
}

void EditModel::HistorySearchRestart() {
  SearchState::PrefixSearch& prefix = searches_.prefix;
  prefix.line = history_.where();
  prefix.length = line_.point;
  prefix.previousMatch.reset();
  if (line_.point > 0) {
    prefix.text.assign(1, '^');
    prefix.text.append(line_.text, 0, line_.point);
  }
  FreeSavedLine();
}

// readline's rl_history_search_internal: `count` lines that begin with the text before the
// cursor, each line once.
void EditModel::HistorySearch(int count, SearchDirection direction) {
  SearchState::PrefixSearch& prefix = searches_.prefix;
  MaybeSaveLine();
  std::optional<std::size_t> found;
  while (count > 0) {
    std::size_t at = 0;
    const std::ptrdiff_t line = SearchHistory(
        prefix.text, static_cast<std::ptrdiff_t>(prefix.line) + static_cast<int>(direction),
        direction, at);
    if (line < 0) break;
    prefix.line = static_cast<std::size_t>(line);
    found = prefix.line;
    const std::string& text = history_[prefix.line].line;
    if (prefix.previousMatch && *prefix.previousMatch == text) continue;
    prefix.previousMatch = text;
    --count;
  }
  if (!found) {
    MaybeUnsaveLine();
    line_.point = std::min(prefix.length, line_.text.size());
    line_.mark = line_.text.size();
    return;
  }
  MakeHistoryLineCurrent(*found);
  line_.point = std::min(prefix.length, line_.text.size());
  line_.mark = line_.text.size();
}

void EditModel::HistorySearchBackward(int count) {
  if (count == 0) return;
  if (lastCommand_ != &EditModel::HistorySearchBackward &&
      lastCommand_ != &EditModel::HistorySearchForward) {
    HistorySearchRestart();
  }
  if (searches_.prefix.length == 0) {
    PreviousLines(count);
  } else {
    HistorySearch(std::abs(count), count > 0 ? SearchDirection::kBack : SearchDirection::kOn);
  }
}

// Forward is backward with the count turned around, as readline's numeric argument turns it.
void EditModel::HistorySearchForward(int count) {
  HistorySearchBackward(-count);
}

// readline's rl_yank_nth_arg_internal: the word `index` of the line `skip` lines before the
// line before the one shown, put in at the cursor as one change.
bool EditModel::YankArgument(WordOf word) {
  const std::size_t place = history_.where();
  for (int i = 0; i < word.skip; ++i) history_.PreviousEntry();
  const History::LineEntry* entry = history_.PreviousEntry();
  history_.SetPlace(place);
  if (entry == nullptr) return false;
  const std::optional<std::string> text = HistoryWord(entry->line, word.index);
  if (!text || text->empty()) return false;
  undo_.BeginGroup();
  line_.mark = line_.point;
  InsertText(CutToFit(*text));
  undo_.EndGroup();
  return true;
}

void EditModel::YankNthArg(int count) {
  YankArgument({count, 0});
}

// The last word of the line before; again right after, the last word of the line before
// that instead, and back the other way after a negative argument.
void EditModel::YankLastArg(int count) {
  SearchState::LastArgumentYank& last = searches_.lastArgument;
  if (lastCommand_ != &EditModel::YankLastArg) {
    last = {0, arg_.explicit_, count, 1, false};
  } else {
    if (last.undoNeeded) UndoStep();
    if (count < 0) last.direction = -last.direction;
    last.skip = std::max(last.skip + last.direction, 0);
  }
  last.undoNeeded = YankArgument({last.explicit_ ? last.count : '$', last.skip});
}

// Enter, and the next line starts with the history's line after this one (or the line the
// argument numbers).
void EditModel::OperateAndGetNext(int count) {
  searches_.nextLine = arg_.explicit_ && count > 0 ? static_cast<std::size_t>(count)
                                                   : history_.base() + history_.where() + 2;
  outcome_ = Outcome::kLine;
}

}  // namespace brassvane
