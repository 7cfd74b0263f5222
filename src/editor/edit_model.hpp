#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "editor/key_decoder.hpp"

namespace brassvane {

// The line being edited, its cursor, the lines entered before, the kill ring and the undo
// list: keys in, changes out, no byte of a terminal. The commands bear the names of
// readline's emacs mode, whose habits they keep.
class EditModel {
 public:
  // The lines called back with Up and Down, the oldest dropped first.
  static constexpr std::size_t kHistoryLimit = 500;
  // Longer lines are not kept for calling back, so that the history's memory is bounded.
  static constexpr std::size_t kHistoryLineLimit = 4096;
  // The kills kept for yanking, the oldest dropped first.
  static constexpr std::size_t kKillRingLimit = 10;
  // The changes kept for undoing, and the bytes they may hold between them.
  static constexpr std::size_t kUndoLimit = 500;
  static constexpr std::size_t kUndoBytesLimit = std::size_t{4} << 20;

  enum class Outcome : unsigned char {
    kNone,    // the key was used; the line or the cursor may have changed
    kLine,    // Enter: the line is finished
    kEnded,   // Ctrl-D on an empty line: the input ends
    kQuote,   // Ctrl-V: the next key is text, as it is
    kRedraw,  // Ctrl-L: the line is drawn again whole
  };

  // An empty line, with the history's newest line above it.
  void NewLine();
  Outcome Press(const KeyEvent& event);
  // The line as finished: kept in the history unless blank, too long or the newest again.
  void Remember();

  const std::string& line() const { return line_; }
  std::size_t cursor() const { return cursor_; }
  // The first byte of the line changed since the last call (npos when none), and no longer.
  std::size_t TakeChangedFrom();

  // Whether an incremental search is on, and the text it looks for.
  bool searching() const { return searching_; }
  bool searchFailed() const { return searchFailed_; }
  const std::string& query() const { return query_; }

 private:
  enum class Last : unsigned char { kOther, kInsert, kKill, kYank };
  struct Change {
    std::size_t at = 0;
    std::size_t inserted = 0;  // bytes that stand where `removed` stood
    std::string removed;
    std::size_t cursorBefore = 0;
  };
  using Command = void (EditModel::*)();
  struct Binding {
    unsigned char key;
    Command run;
  };
  static const Binding kControlBindings[];
  static const Binding kAltBindings[];

  Outcome PressControl(unsigned char byte);
  Outcome PressAlt(unsigned char byte);
  Outcome PressSearching(const KeyEvent& event, bool& used);
  void PressNamed(KeyName key);

  // The one way the line changes, so that every change can be undone.
  void Replace(std::size_t from, std::size_t to, std::string_view text);
  void Insert(std::string_view text);
  void MoveTo(std::size_t pos) { cursor_ = pos; }
  void Kill(std::size_t from, std::size_t to);
  void ShowLine(std::size_t index);
  void PutLine(const std::string& text);
  // A place in the history: a line of it (its size for the line being typed), a byte of it.
  struct Place {
    std::size_t line = 0;
    std::size_t at = 0;
  };
  void Search(Place from);
  void SearchAgain();
  void SearchShorter();
  void SearchGivenUp();
  void CaseWord(int how);

  std::size_t PreviousBoundary(std::size_t pos) const;
  std::size_t NextBoundary(std::size_t pos) const;
  bool IsWordAt(std::size_t pos) const;
  std::size_t WordEndAfter(std::size_t pos) const;
  std::size_t WordStartBefore(std::size_t pos) const;
  std::size_t BlankWordStartBefore(std::size_t pos) const;

  // readline's commands, by its names.
  void BeginningOfLine() { MoveTo(0); }
  void EndOfLine() { MoveTo(line_.size()); }
  void ForwardChar() { MoveTo(NextBoundary(cursor_)); }
  void BackwardChar() { MoveTo(PreviousBoundary(cursor_)); }
  void ForwardWord() { MoveTo(WordEndAfter(cursor_)); }
  void BackwardWord() { MoveTo(WordStartBefore(cursor_)); }
  void DeleteChar() { Replace(cursor_, NextBoundary(cursor_), {}); }
  void BackwardDeleteChar() { Replace(PreviousBoundary(cursor_), cursor_, {}); }
  void KillLine() { Kill(cursor_, line_.size()); }
  void UnixLineDiscard() { Kill(0, cursor_); }
  void UnixWordRubout() { Kill(BlankWordStartBefore(cursor_), cursor_); }
  void KillWord() { Kill(cursor_, WordEndAfter(cursor_)); }
  void BackwardKillWord() { Kill(WordStartBefore(cursor_), cursor_); }
  void Yank();
  void YankPop();
  void TransposeChars();
  void TransposeWords();
  void UpcaseWord() { CaseWord(0); }
  void DowncaseWord() { CaseWord(1); }
  void CapitalizeWord() { CaseWord(2); }
  void Undo();
  void RevertLine();
  void PreviousHistory();
  void NextHistory();
  void BeginningOfHistory() { ShowLine(0); }
  void EndOfHistory() { ShowLine(history_.size()); }
  void ReverseSearchHistory();

  std::string line_;
  std::size_t cursor_ = 0;
  std::size_t changedFrom_ = 0;

  std::vector<std::string> history_;
  std::size_t recalled_ = 0;      // history_.size() for the line being typed
  std::string typed_;             // that line, kept while older ones are shown
  std::deque<Change> typedUndo_;  // and its changes, to undo once it is back
  std::size_t typedUndoBytes_ = 0;

  std::deque<std::string> kills_;
  std::size_t yanked_ = 0;  // the kill last yanked, counted from the newest
  std::size_t yankStart_ = 0;
  std::size_t yankEnd_ = 0;
  Last last_ = Last::kOther;
  Last this_ = Last::kOther;

  std::deque<Change> undo_;
  std::size_t undoBytes_ = 0;
  bool undoing_ = false;
  bool afterCtrlX_ = false;

  bool searching_ = false;
  bool searchFailed_ = false;
  std::string query_;
  std::string lastQuery_;
  std::string savedLine_;
  std::size_t savedCursor_ = 0;
  std::size_t savedRecalled_ = 0;
};

}  // namespace brassvane
