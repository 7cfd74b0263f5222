#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "editor/history.hpp"
#include "editor/key_decoder.hpp"
#include "editor/kill_ring.hpp"
#include "editor/search_state.hpp"
#include "editor/undo_list.hpp"

namespace brassvane {

class EditModel;

// A command of the editor, by readline's name: it runs with the numeric argument's count.
using EditCommand = void (EditModel::*)(int count);

// A key as a binding names it: the map it is pressed in (Ctrl-X starts the second), the kind
// of key, and its byte (a control, an Alt key, a character after Ctrl-X) or its modifiers.
struct KeyChord {
  enum class Keymap : unsigned char { kMain, kCtrlX };
  Keymap map = Keymap::kMain;
  KeyName key = KeyName::kNothing;
  unsigned char code = 0;
};

struct KeyBinding {
  KeyChord chord;
  EditCommand command;
  std::string_view name;  // readline's name of the command
  std::string_view keys;  // the key in the tests' notation
  bool leftOut = false;   // bound by readline to a command the game leaves out
};

// Every key the editor binds, in one table, readline's emacs keymap with the game's own few.
std::span<const KeyBinding> KeyBindings();

// The line being edited, its cursor and mark, the lines entered before, the kill ring and
// the undo lists: keys in, changes out, no byte of a terminal. The commands bear the names of
// readline's emacs mode, whose habits they keep, numeric arguments and keyboard macros
// included.
class EditModel {
 public:
  // A line that reaches this length is handed over as it is: bounded memory, whatever is
  // typed. Yanks and repeated keys are cut to it.
  static constexpr std::size_t kLineLimit = std::size_t{1} << 20;
  // The keys a keyboard macro keeps, and the keys a call of it may play in all.
  static constexpr std::size_t kMacroLimit = std::size_t{64} << 10;
  static constexpr std::size_t kMacroPlayLimit = std::size_t{1} << 20;
  // A macro plays at most this many times at once: readline nests 16 macros and gives up a
  // call of more.
  static constexpr int kMacroCallLimit = 17;
  // A numeric argument beyond this is given up, as readline gives it up.
  static constexpr int kArgumentLimit = 1'000'000;

  enum class Outcome : unsigned char {
    kNone,    // the key was used; the line or the cursor may have changed
    kLine,    // Enter: the line is finished
    kEnded,   // Ctrl-D on an empty line: the input ends
    kQuote,   // Ctrl-V: the next key is text, as it is
    kRedraw,  // Ctrl-L: the line is drawn again whole
  };

  // What the prompt's place shows while a command reads keys of its own, as readline's
  // messages replace its prompt.
  struct PromptMessage {
    enum class MessageKind : unsigned char { kPrompt, kArgument, kSearch, kNonIncremental };
    MessageKind kind = MessageKind::kPrompt;
    int argument = 0;        // kArgument
    bool failed = false;     // kSearch: the text looked for is not found
    bool reverse = true;     // kSearch: back through the lines
    std::string_view query;  // kSearch
  };

  // An empty line, with the history's newest line above it (or the line Ctrl-O asked for).
  void NewLine();
  Outcome Press(const KeyEvent& event);
  // The line as finished: the history as entered again, and the line kept in it unless
  // blank, too long or the newest again.
  void Remember();

  const std::string& line() const { return line_.text; }
  std::size_t cursor() const { return line_.point; }
  // The first byte of the line changed since the last call (npos when none). The call
  // resets what it reports, so the next one reports only what changes after it.
  std::size_t TakeChangedFrom();
  PromptMessage message() const;

  // A keyboard macro called: how many times its keys are to be played (0 for none), and
  // whether an abort stopped what plays; each taken once.
  std::size_t TakeMacroCalls();
  bool TakeAbort();
  const std::string& macro() const { return macro_.keys; }

 private:
  friend std::span<const KeyBinding> KeyBindings();
  static const KeyBinding kBindings[];

  // The line and its two places. The mark is a byte offset that edits do not move.
  struct EditLine {
    std::string text;
    std::size_t point = 0;
    std::size_t mark = 0;
    std::size_t changedFrom = 0;
    bool edited = false;  // by the key being pressed
  };
  // readline's numeric argument while it is typed, and once typed.
  struct NumericArgument {
    int value = 1;
    int sign = 1;
    bool explicit_ = false;
    bool typing = false;    // Alt-digit began it; more digits may follow
    bool sawMinus = false;  // Alt-- began it
  };
  // A key read by a command that waits for one (character-search, quoted-insert) or the
  // second key after Ctrl-X.
  enum class WaitingFor : unsigned char {
    kNothing,
    kCtrlX,
    kSearchForward,
    kSearchBackward,
    kQuoted
  };
  // The bookkeeping of one key's command, readline's turn of its main loop.
  struct Turn {
    bool open = false;
    int killsBefore = 0;
    bool pushedBack = false;  // the key is one a search gave back, its argument kept
    std::size_t keys = 0;     // the bytes of the turn's keys, as readline counts them
  };
  struct KeyboardMacro {
    bool defining = false;
    bool valid = false;
    std::string keys;
    std::size_t calls = 0;
    bool aborted = false;
  };
  // Dispatch (edit_model.cpp).
  static const KeyBinding* FindBinding(const KeyChord& chord);
  void StartTurn(bool pushedBack);
  void EndTurn(EditCommand command);
  void Dispatch(const KeyEvent& event);
  void DispatchText(std::string_view text, bool pasted);
  bool ArgumentKey(const KeyEvent& event);
  bool ArgumentCharacter(char c);
  void WaitingKey(const KeyEvent& event);
  void CtrlXKey(const KeyEvent& event, int count);
  void WaitedCharacter(const KeyEvent& event, bool backward, int count);
  void RunCommand(EditCommand command, unsigned char key);
  void RunBound(const KeyChord& chord, unsigned char key);
  int ArgumentCount() const { return arg_.value * arg_.sign; }
  void Abort();
  void Record(std::string_view bytes);

  // The one way the line changes (edit_model.cpp), so that every change can be undone.
  void InsertText(std::string_view text);
  void InsertTyped(std::string_view text);
  void InsertRepeated(std::string_view c, int count, bool over);
  void DeleteText(std::size_t from, std::size_t to);
  void ReplaceText(std::string_view text, std::size_t from, std::size_t to);
  // The line changes from `from` on: what shows it changes from the start of the character
  // there, before the change and after it, which the change may split or join (bytes put in
  // may complete a character begun before them). The start is looked for near: the view needs
  // a place no later, and a long grapheme is one row whichever of its bytes it is given.
  void Changing(std::size_t from) {
    line_.changedFrom = std::min(line_.changedFrom, Snap(from, SnapReach::kNear));
    line_.edited = true;
  }

  void SetLine(std::string_view text);
  std::string_view CutToFit(std::string_view text) const;

  // Characters and words (edit_words.cpp).
  std::size_t PreviousBoundary(std::size_t pos) const;
  std::size_t NextBoundary(std::size_t pos) const;
  enum class SnapReach : unsigned char { kWhole, kNear };
  std::size_t Snap(std::size_t pos, SnapReach reach = SnapReach::kWhole) const;
  std::size_t Characters(std::size_t pos, int count) const;
  bool IsWordAt(std::size_t pos) const;
  std::size_t WordsForward(std::size_t pos, int count) const;
  std::size_t WordsBackward(std::size_t pos, int count) const;
  enum class Case : unsigned char { kUpper, kLower, kTitle };
  void CaseWord(int count, Case to);

  // Deleting and killing (edit_commands.cpp, edit_kills.cpp).
  void RuboutCharacters(int count);
  void OverwriteRubout(int count);
  void CharacterSearch(std::string_view c, int count, bool backward);
  void KillText(std::size_t from, std::size_t to);

  // Undo (edit_undo.cpp).
  bool UndoStep();

  // History (edit_history.cpp), as readline moves through it.
  void MaybeSaveLine();
  void MaybeUnsaveLine();
  void FreeSavedLine();
  void MaybeReplaceLine();
  void ReplaceFromHistory(const History::LineEntry& entry);
  void SetHistoryPoint();
  void PreviousLines(int count);
  void NextLines(int count);
  void MakeHistoryLineCurrent(std::size_t index);
  enum class SearchDirection : signed char { kBack = -1, kOn = 1 };
  static SearchDirection ToSearchDirection(int direction) {
    return direction < 0 ? SearchDirection::kBack : SearchDirection::kOn;
  }
  std::ptrdiff_t SearchHistory(std::string_view text, std::ptrdiff_t from,
                               SearchDirection direction, std::size_t& at);
  void HistorySearchRestart();
  void HistorySearch(int count, SearchDirection direction);
  // The word `index` of the line `skip` lines before the line before the one shown.
  struct WordOf {
    int index = 0;
    int skip = 0;
  };
  bool YankArgument(WordOf word);

  // Searches (edit_search.cpp).
  std::string_view SearchLine(std::size_t index) const;
  bool SearchKey(const KeyEvent& event);
  bool SearchControl(unsigned char byte);
  void SearchEndedBy();
  void SearchText(std::string_view text);
  void SearchLoop();
  bool SearchThisLine();
  bool SearchNextLine();
  void SearchAgain();
  void SearchShorter();
  void SearchGivenUp();
  void SearchDone();
  void SearchAddFromLine(bool word);
  void NonIncrementalKey(const KeyEvent& event);
  void NonIncrementalStart(int direction);
  void NonIncrementalAbort();
  void NonIncrementalDone();

  // readline's commands, by its names (edit_commands.cpp, edit_words.cpp, edit_kills.cpp,
  // edit_undo.cpp, edit_history.cpp, edit_search.cpp).
  void BeginningOfLine(int count);
  void EndOfLine(int count);
  void ForwardChar(int count);
  void BackwardChar(int count);
  void ForwardWord(int count);
  void BackwardWord(int count);
  void SelfInsert(int count);
  void BracketedPaste(int count);
  void TabInsert(int count);
  void QuotedInsert(int count);
  void DeleteChar(int count);
  void BackwardDeleteChar(int count);
  void DeleteHorizontalSpace(int count);
  void OverwriteMode(int count);
  void TransposeChars(int count);
  void TransposeWords(int count);
  void UpcaseWord(int count) { CaseWord(count, Case::kUpper); }
  void DowncaseWord(int count) { CaseWord(count, Case::kLower); }
  void CapitalizeWord(int count) { CaseWord(count, Case::kTitle); }
  void KillLine(int count);
  void BackwardKillLine(int count);
  void UnixLineDiscard(int count);
  void KillWord(int count);
  void BackwardKillWord(int count);
  void UnixWordRubout(int count);
  void Yank(int count);
  void YankPop(int count);
  void YankNthArg(int count);
  void YankLastArg(int count);
  void SetMark(int count);
  void ExchangePointAndMark(int count);
  void CharacterSearchForward(int count);
  void CharacterSearchBackward(int count);
  void Undo(int count);
  void RevertLine(int count);
  void PreviousHistory(int count);
  void NextHistory(int count);
  void BeginningOfHistory(int count);
  void EndOfHistory(int count);
  void HistorySearchBackward(int count);
  void HistorySearchForward(int count);
  void ReverseSearchHistory(int count);
  void NonIncrementalReverseSearch(int count);
  void NonIncrementalForwardSearch(int count);
  void DigitArgument(int count);
  void Abort(int count);
  void PrefixCtrlX(int count);
  void StartKbdMacro(int count);
  void EndKbdMacro(int count);
  void CallLastKbdMacro(int count);
  void AcceptLine(int count);
  void OperateAndGetNext(int count);
  void InsertComment(int count);
  void ClearScreen(int count);
  void LeftOutCommand(int count);
  void DoLowercaseVersion(int count);

  EditLine line_;
  UndoList undo_;
  bool undoing_ = false;
  KillRing kills_;
  History history_;
  NumericArgument arg_;
  WaitingFor waiting_ = WaitingFor::kNothing;
  int waitingCount_ = 1;
  Turn turn_;
  EditCommand lastCommand_ = nullptr;
  int killsMade_ = 0;  // readline's count of kills in a row
  bool overwrite_ = false;
  unsigned char key_ = 0;  // the key's byte of the command running
  std::string_view text_;  // the text of the self-insert or paste running
  bool pasting_ = false;   // the last key was a piece of a paste
  Outcome outcome_ = Outcome::kNone;
  KeyboardMacro macro_;
  SearchState searches_;
};

}  // namespace brassvane
