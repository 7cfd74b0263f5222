// The edit model's commands that move, insert and delete characters, the mark, character
// search, overwrite mode, keyboard macros and the line's end, as readline runs them.

#include <algorithm>
#include <string>

#include "base/utf8.hpp"
#include "editor/edit_model.hpp"
#include "text/text.hpp"

namespace brassvane {

namespace {

bool IsBlank(char byte) {
  return byte == ' ' || byte == '\t';
}

// readline puts in repeated characters past this many as a group of pieces.
constexpr int kRepeatPiece = 1024;

}  // namespace

void EditModel::BeginningOfLine(int /*count*/) {
  line_.point = 0;
}

void EditModel::EndOfLine(int /*count*/) {
  line_.point = line_.text.size();
}

void EditModel::ForwardChar(int count) {
  if (count < 0) {
    BackwardChar(-count);
    return;
  }
  if (count > 0) line_.point = Characters(line_.point, count);
}

void EditModel::BackwardChar(int count) {
  if (count < 0) {
    ForwardChar(-count);
    return;
  }
  if (count > 0) line_.point = Characters(line_.point, -count);
}

void EditModel::ForwardWord(int count) {
  line_.point = count < 0 ? WordsBackward(line_.point, -count) : WordsForward(line_.point, count);
}

void EditModel::BackwardWord(int count) {
  line_.point = count < 0 ? WordsForward(line_.point, -count) : WordsBackward(line_.point, count);
}

// Typed text: the first character as often as the argument says, the rest once each.
void EditModel::SelfInsert(int count) {
  std::string_view text = text_;
  if (count != 1) {
    const std::string_view first = text.substr(0, DecodeAt(text, 0).length);
    InsertRepeated(first, count, overwrite_);
    text.remove_prefix(first.size());
  }
  if (text.empty()) return;
  // A run of text is a read's worth at most: the line's limit is kept before each.
  if (!overwrite_) {
    InsertTyped(text);
    return;
  }
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = DecodeAt(text, pos).length;
    InsertRepeated(text.substr(pos, length), 1, true);
    pos += length;
  }
}

// `c` put in `count` times (readline's _rl_insert_char), or over as many characters in
// overwrite mode, each over its own.
void EditModel::InsertRepeated(std::string_view c, int count, bool over) {
  if (count <= 0 && over) {
    // readline records its group all the same: an undo step that changes nothing.
    undo_.BeginGroup();
    undo_.EndGroup();
  }
  if (count <= 0 || c.empty()) return;
  const std::size_t room = (kLineLimit - std::min(kLineLimit, line_.text.size())) / c.size();
  const auto times = static_cast<std::size_t>(
      std::min<std::size_t>(static_cast<std::size_t>(count), std::max<std::size_t>(room, 1)));
  if (over) {
    undo_.BeginGroup();
    const std::size_t start = line_.point;
    std::string copies;
    copies.reserve(times * c.size());
    for (std::size_t i = 0; i < times; ++i) copies.append(c);
    InsertText(copies);
    const std::size_t end = Characters(line_.point, static_cast<int>(times));
    if (end > line_.point) {
      // readline deletes each character put over with delete-char, which kills once an
      // argument was typed.
      if (arg_.explicit_) {
        const std::size_t point = line_.point;
        KillText(point, end);
        line_.point = point;
      } else {
        DeleteText(line_.point, end);
      }
    }
    (void)start;
    undo_.EndGroup();
    return;
  }
  // readline groups what it puts in as pieces past a thousand: one step to undo, as the one
  // insertion here is.
  const bool grouped = times > static_cast<std::size_t>(kRepeatPiece);
  if (grouped) undo_.BeginGroup();
  std::string copies;
  copies.reserve(times * c.size());
  for (std::size_t i = 0; i < times; ++i) copies.append(c);
  InsertText(copies);
  if (grouped) undo_.EndGroup();
}

void EditModel::TabInsert(int count) {
  InsertRepeated("\t", count, false);
}

void EditModel::QuotedInsert(int count) {
  waiting_ = WaitingFor::kQuoted;
  waitingCount_ = count;
  outcome_ = Outcome::kQuote;
}

// A paste is text, put in at once; its pieces, as reads bring them, join one change.
void EditModel::BracketedPaste(int /*count*/) {
  const std::string_view text = text_;
  const bool continues = pasting_ && !undo_.empty() &&
                         undo_.top().kind == UndoList::ChangeKind::kInsert &&
                         undo_.top().end == line_.point;
  if (!continues) line_.mark = line_.point;
  if (continues && !text.empty()) {
    undo_.ExtendTop(text.size());
    history_.ExtendChange(undo_.top());
    Changing(line_.point);
    line_.text.insert(line_.point, text);
    Changing(line_.point);
    line_.point += text.size();
  } else {
    InsertText(text);
  }
  pasting_ = true;
}

void EditModel::DeleteChar(int count) {
  if (count < 0) {
    RuboutCharacters(-count);
    return;
  }
  if (line_.point == line_.text.size()) return;
  if (count > 1 || arg_.explicit_) {
    const std::size_t from = line_.point;
    ForwardChar(count);
    KillText(from, line_.point);
    line_.point = from;
  } else {
    DeleteText(line_.point, NextBoundary(line_.point));
  }
}

void EditModel::BackwardDeleteChar(int count) {
  if (count < 0) {
    DeleteChar(-count);
    return;
  }
  if (line_.point == 0) return;
  if (overwrite_) {
    OverwriteRubout(count);
  } else {
    RuboutCharacters(count);
  }
}

// readline's _rl_rubout_char: the characters before the cursor, killed once an argument
// was typed.
void EditModel::RuboutCharacters(int count) {
  if (line_.point == 0) return;
  const std::size_t from = line_.point;
  if (count > 1 || arg_.explicit_) {
    BackwardChar(count);
    KillText(from, line_.point);
  } else {
    line_.point = PreviousBoundary(from);
    DeleteText(line_.point, from);
  }
}

// Backspace in overwrite mode: the characters before the cursor become spaces, one for each
// cell of a plain character, the cursor before them.
void EditModel::OverwriteRubout(int count) {
  const std::size_t from = line_.point;
  std::size_t cells = 0;
  for (int i = 0; i < count && line_.point > 0; ++i) {
    line_.point = PreviousBoundary(line_.point);
    const auto byte = static_cast<unsigned char>(line_.text[line_.point]);
    if (byte == '\t') {
      cells += ((line_.point | 7) + 1) - line_.point;
    } else {
      cells += IsControlByte(byte) ? 2 : 1;
    }
  }
  undo_.BeginGroup();
  if (count > 1 || arg_.explicit_) {
    KillText(from, line_.point);
  } else {
    DeleteText(line_.point, from);
  }
  if (line_.point < line_.text.size()) {
    const std::size_t at = line_.point;
    InsertRepeated(" ", static_cast<int>(std::min<std::size_t>(cells, kLineLimit)), false);
    line_.point = at;
  }
  undo_.EndGroup();
}

void EditModel::DeleteHorizontalSpace(int /*count*/) {
  std::size_t& point = line_.point;
  while (point > 0 && IsBlank(line_.text[point - 1])) --point;
  const std::size_t start = point;
  while (point < line_.text.size() && IsBlank(line_.text[point])) ++point;
  if (start != point) {
    DeleteText(start, point);
    point = start;
  }
}

void EditModel::OverwriteMode(int count) {
  overwrite_ = !arg_.explicit_ ? !overwrite_ : count > 0;
}

void EditModel::SetMark(int count) {
  const long long at = arg_.explicit_ ? count : static_cast<long long>(line_.point);
  if (at >= 0 && static_cast<std::size_t>(at) <= line_.text.size()) {
    line_.mark = static_cast<std::size_t>(at);
  }
}

// The cursor and the mark change places. The mark is a byte that edits do not move, so the
// cursor goes to the start of the character it falls in.
void EditModel::ExchangePointAndMark(int /*count*/) {
  if (line_.mark > line_.text.size()) {
    line_.mark = 0;
    return;
  }
  std::swap(line_.point, line_.mark);
  std::size_t start = line_.point;
  while (start > 0 && IsContinuationByte(static_cast<unsigned char>(line_.text[start]))) --start;
  if (start < line_.point) line_.point = PreviousBoundary(NextBoundary(start));
}

void EditModel::CharacterSearchForward(int count) {
  waiting_ = WaitingFor::kSearchForward;
  waitingCount_ = count;
}

void EditModel::CharacterSearchBackward(int count) {
  waiting_ = WaitingFor::kSearchBackward;
  waitingCount_ = count;
}

// The key after Ctrl-] or Alt-Ctrl-]: its character is looked for. A key that comes as an
// escape sequence is looked for as Escape and then acts as well, as readline reads it; the
// rest of a text typed after the character is typed.
void EditModel::WaitedCharacter(const KeyEvent& event, bool backward, int count) {
  std::string_view c;
  std::string_view rest;
  bool acts = false;
  if (event.key == KeyName::kText) {
    c = event.text.substr(0, DecodeAt(event.text, 0).length);
    rest = event.text.substr(c.size());
  } else if (event.key == KeyName::kControl ||
             (event.key == KeyName::kEnter && !event.text.empty())) {
    c = event.text;
  } else {
    c = "\033";
    acts = true;
  }
  CharacterSearch(c, count < 0 ? -count : count, backward != (count < 0));
  EndTurn(backward ? &EditModel::CharacterSearchBackward : &EditModel::CharacterSearchForward);
  if (!rest.empty()) {
    StartTurn(false);
    DispatchText(rest, false);
  } else if (acts) {
    StartTurn(false);
    Dispatch(event);
  }
}

void EditModel::CharacterSearch(std::string_view c, int count, bool backward) {
  const std::size_t end = line_.text.size();
  const auto matchesAt = [&](std::size_t at) {
    return at < end ? line_.text.compare(at, c.size(), c) == 0 : c == std::string_view("\0", 1);
  };
  std::size_t pos = line_.point;
  while (count > 0) {
    if ((backward && pos == 0) || (!backward && pos >= end)) return;
    pos = backward ? PreviousBoundary(pos) : NextBoundary(pos);
    while (true) {
      if (matchesAt(pos)) {
        --count;
        line_.point = std::min(pos, end);
        break;
      }
      const std::size_t before = pos;
      pos = backward ? PreviousBoundary(before) : NextBoundary(before);
      if (pos == before) break;
    }
  }
}

void EditModel::InsertComment(int /*count*/) {
  line_.point = 0;
  if (arg_.explicit_ && !line_.text.empty() && line_.text[0] == '#') {
    DeleteText(0, 1);
  } else {
    InsertText("#");
  }
  outcome_ = Outcome::kLine;
}

void EditModel::AcceptLine(int /*count*/) {
  outcome_ = Outcome::kLine;
}

void EditModel::ClearScreen(int /*count*/) {
  outcome_ = Outcome::kRedraw;
}

void EditModel::StartKbdMacro(int /*count*/) {
  if (macro_.defining) {
    Abort();
    return;
  }
  // With an argument the macro plays first, and what it types goes on it.
  if (arg_.explicit_ && macro_.valid) {
    macro_.calls = 1;
  } else {
    macro_.keys.clear();
  }
  macro_.defining = true;
}

void EditModel::EndKbdMacro(int count) {
  if (!macro_.defining) {
    Abort();
    return;
  }
  // The keys that ended it are no part of it.
  macro_.keys.resize(macro_.keys.size() - std::min(turn_.keys, macro_.keys.size()));
  macro_.defining = false;
  macro_.valid = true;
  CallLastKbdMacro(count - 1);
}

void EditModel::CallLastKbdMacro(int count) {
  if (!macro_.valid && !macro_.defining) {
    Abort();
    return;
  }
  if (macro_.defining) {
    // No macro calls itself: the key that called it is taken back off it.
    if (!macro_.keys.empty()) macro_.keys.pop_back();
    return;
  }
  if (count > kMacroCallLimit) {
    Abort();
    return;
  }
  if (count <= 0 || macro_.keys.empty()) return;
  const std::size_t most = std::max<std::size_t>(kMacroPlayLimit / macro_.keys.size(), 1);
  macro_.calls = std::min(static_cast<std::size_t>(count), most);
}

}  // namespace brassvane
