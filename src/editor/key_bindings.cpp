// The one table of the editor's keys: readline's default emacs keymap for every command that
// edits one line, the game's few keys of its own, and the keys readline binds to commands the
// game leaves out (completion, the shell's expansions, its init file), which do nothing.

#include "editor/edit_model.hpp"

namespace brassvane {

namespace {

using Map = Chord::Map;
using E = EditModel;

// For keys known by name, such as Home or Right, the last member of a chord holds modifier bits,
// and zero means the key pressed alone. For kControl, kAlt and kText keys the same member holds a
// byte instead, so these constants belong only in rows of named keys.
constexpr unsigned char kNone = 0;
// FindBinding compares modifier bits as a whole and does not test them one by one. Right with
// kCtrl and Right with kAlt therefore need a row each, and a chord that carries both bits matches
// neither of them. A new combination needs its own row with the bits joined.
constexpr unsigned char kCtrl = KeyModifier::kCtrl;
constexpr unsigned char kAlt = KeyModifier::kAlt;

// Rows are written with the letter on the key, while the decoder reports a control key as the byte
// it read, so the two must come to the same number for a row to be found.
constexpr unsigned char Control(char letter) {
  // Keeping the low five bits gives the control byte: 'A' is 0x41 and becomes 0x01, '_' is 0x5f
  // and becomes 0x1f, and '@' becomes 0. The result is at most 0x1f, so the byte 0x7f cannot be
  // made this way and its rows spell it out. Tab and Ctrl-I are one byte, 0x09, and share the row
  // of Control('I').
  return static_cast<unsigned char>(letter & 0x1f);
}

}  // namespace

// Each row joins a chord to a method, readline's command name and a label for the key. The closing
// true stands on the rows bound to LeftOut and on no others, so a key that gains a command must
// lose it. Command names are not unique: quoted-insert names both Ctrl-V, which has a method of
// its own, and Ctrl-Q, which is left out. Labels spell some characters out, such as lt for the
// less-than sign and x20 for the space. Enter has one row because the decoder turns both CR and LF
// into kEnter.
const Binding EditModel::kBindings[] = {
    // Moving.
    {{Map::kMain, KeyName::kControl, Control('A')},
     &E::BeginningOfLine,
     "beginning-of-line",
     "<C-a>"},
    {{Map::kMain, KeyName::kHome, kNone}, &E::BeginningOfLine, "beginning-of-line", "<Home>"},
    {{Map::kMain, KeyName::kControl, Control('E')}, &E::EndOfLine, "end-of-line", "<C-e>"},
    {{Map::kMain, KeyName::kEnd, kNone}, &E::EndOfLine, "end-of-line", "<End>"},
    {{Map::kMain, KeyName::kControl, Control('F')}, &E::ForwardChar, "forward-char", "<C-f>"},
    {{Map::kMain, KeyName::kRight, kNone}, &E::ForwardChar, "forward-char", "<Right>"},
    {{Map::kMain, KeyName::kControl, Control('B')}, &E::BackwardChar, "backward-char", "<C-b>"},
    {{Map::kMain, KeyName::kLeft, kNone}, &E::BackwardChar, "backward-char", "<Left>"},
    {{Map::kMain, KeyName::kAlt, 'f'}, &E::ForwardWord, "forward-word", "<M-f>"},
    {{Map::kMain, KeyName::kRight, kCtrl}, &E::ForwardWord, "forward-word", "<C-Right>"},
    {{Map::kMain, KeyName::kRight, kAlt}, &E::ForwardWord, "forward-word", "<M-Right>"},
    {{Map::kMain, KeyName::kAlt, 'b'}, &E::BackwardWord, "backward-word", "<M-b>"},
    {{Map::kMain, KeyName::kLeft, kCtrl}, &E::BackwardWord, "backward-word", "<C-Left>"},
    {{Map::kMain, KeyName::kLeft, kAlt}, &E::BackwardWord, "backward-word", "<M-Left>"},
    {{Map::kMain, KeyName::kControl, Control(']')},
     &E::CharacterSearchForward,
     "character-search",
     "<C-]>"},
    {{Map::kMain, KeyName::kAlt, Control(']')},
     &E::CharacterSearchBackward,
     "character-search-backward",
     "<M-C-]>"},
    {{Map::kMain, KeyName::kControl, Control('@')}, &E::SetMark, "set-mark", "<C-@>"},
    {{Map::kMain, KeyName::kAlt, ' '}, &E::SetMark, "set-mark", "<M-x20>"},
    {{Map::kCtrlX, KeyName::kControl, Control('X')},
     &E::ExchangePointAndMark,
     "exchange-point-and-mark",
     "<C-x><C-x>"},
    // Changing the text.
    {{Map::kMain, KeyName::kControl, Control('D')}, &E::DeleteChar, "delete-char", "<C-d>"},
    {{Map::kMain, KeyName::kDelete, kNone}, &E::DeleteChar, "delete-char", "<Del>"},
    {{Map::kMain, KeyName::kControl, 0x7f}, &E::BackwardDeleteChar, "backward-delete-char", "<BS>"},
    {{Map::kMain, KeyName::kControl, Control('H')},
     &E::BackwardDeleteChar,
     "backward-delete-char",
     "<C-h>"},
    {{Map::kMain, KeyName::kControl, Control('I')}, &E::TabInsert, "tab-insert", "<Tab>"},
    {{Map::kMain, KeyName::kControl, Control('V')}, &E::QuotedInsert, "quoted-insert", "<C-v>"},
    {{Map::kMain, KeyName::kControl, Control('T')}, &E::TransposeChars, "transpose-chars", "<C-t>"},
    {{Map::kMain, KeyName::kAlt, 't'}, &E::TransposeWords, "transpose-words", "<M-t>"},
    {{Map::kMain, KeyName::kAlt, 'u'}, &E::UpcaseWord, "upcase-word", "<M-u>"},
    {{Map::kMain, KeyName::kAlt, 'l'}, &E::DowncaseWord, "downcase-word", "<M-l>"},
    {{Map::kMain, KeyName::kAlt, 'c'}, &E::CapitalizeWord, "capitalize-word", "<M-c>"},
    {{Map::kMain, KeyName::kInsert, kNone}, &E::OverwriteMode, "overwrite-mode", "<Ins>"},
    {{Map::kMain, KeyName::kAlt, '\\'},
     &E::DeleteHorizontalSpace,
     "delete-horizontal-space",
     "<M-\\>"},
    {{Map::kMain, KeyName::kAlt, '#'}, &E::InsertComment, "insert-comment", "<M-#>"},
    // Killing and yanking.
    {{Map::kMain, KeyName::kControl, Control('K')}, &E::KillLine, "kill-line", "<C-k>"},
    {{Map::kCtrlX, KeyName::kControl, 0x7f},
     &E::BackwardKillLine,
     "backward-kill-line",
     "<C-x><BS>"},
    {{Map::kMain, KeyName::kControl, Control('U')},
     &E::UnixLineDiscard,
     "unix-line-discard",
     "<C-u>"},
    {{Map::kMain, KeyName::kAlt, 'd'}, &E::KillWord, "kill-word", "<M-d>"},
    {{Map::kMain, KeyName::kDelete, kCtrl}, &E::KillWord, "kill-word", "<C-Del>"},
    {{Map::kMain, KeyName::kAlt, 0x7f}, &E::BackwardKillWord, "backward-kill-word", "<M-BS>"},
    {{Map::kMain, KeyName::kAlt, Control('H')},
     &E::BackwardKillWord,
     "backward-kill-word",
     "<M-C-h>"},
    {{Map::kMain, KeyName::kControl, Control('W')},
     &E::UnixWordRubout,
     "unix-word-rubout",
     "<C-w>"},
    {{Map::kMain, KeyName::kControl, Control('Y')}, &E::Yank, "yank", "<C-y>"},
    {{Map::kMain, KeyName::kAlt, 'y'}, &E::YankPop, "yank-pop", "<M-y>"},
    {{Map::kMain, KeyName::kAlt, Control('Y')}, &E::YankNthArg, "yank-nth-arg", "<M-C-y>"},
    {{Map::kMain, KeyName::kAlt, '.'}, &E::YankLastArg, "yank-last-arg", "<M-.>"},
    {{Map::kMain, KeyName::kAlt, '_'}, &E::YankLastArg, "yank-last-arg", "<M-_>"},
    // Undoing.
    {{Map::kMain, KeyName::kControl, Control('_')}, &E::Undo, "undo", "<C-_>"},
    {{Map::kCtrlX, KeyName::kControl, Control('U')}, &E::Undo, "undo", "<C-x><C-u>"},
    {{Map::kMain, KeyName::kAlt, 'r'}, &E::RevertLine, "revert-line", "<M-r>"},
    {{Map::kMain, KeyName::kAlt, Control('R')}, &E::RevertLine, "revert-line", "<M-C-r>"},
    // The history.
    {{Map::kMain, KeyName::kControl, Control('P')},
     &E::PreviousHistory,
     "previous-history",
     "<C-p>"},
    {{Map::kMain, KeyName::kUp, kNone}, &E::PreviousHistory, "previous-history", "<Up>"},
    {{Map::kMain, KeyName::kControl, Control('N')}, &E::NextHistory, "next-history", "<C-n>"},
    {{Map::kMain, KeyName::kDown, kNone}, &E::NextHistory, "next-history", "<Down>"},
    {{Map::kMain, KeyName::kAlt, '<'}, &E::BeginningOfHistory, "beginning-of-history", "<M-lt>"},
    {{Map::kMain, KeyName::kAlt, '>'}, &E::EndOfHistory, "end-of-history", "<M-gt>"},
    {{Map::kMain, KeyName::kControl, Control('R')},
     &E::ReverseSearchHistory,
     "reverse-search-history",
     "<C-r>"},
    {{Map::kMain, KeyName::kAlt, 'p'},
     &E::NonIncrementalReverseSearch,
     "non-incremental-reverse-search-history",
     "<M-p>"},
    {{Map::kMain, KeyName::kAlt, 'n'},
     &E::NonIncrementalForwardSearch,
     "non-incremental-forward-search-history",
     "<M-n>"},
    {{Map::kMain, KeyName::kPageUp, kNone},
     &E::HistorySearchBackward,
     "history-search-backward",
     "<PgUp>"},
    {{Map::kMain, KeyName::kPageDown, kNone},
     &E::HistorySearchForward,
     "history-search-forward",
     "<PgDn>"},
    {{Map::kMain, KeyName::kControl, Control('O')},
     &E::OperateAndGetNext,
     "operate-and-get-next",
     "<C-o>"},
    // Numeric arguments, keyboard macros, and the rest.
    {{Map::kMain, KeyName::kAlt, '0'}, &E::DigitArgument, "digit-argument", "<M-0>"},
    {{Map::kMain, KeyName::kAlt, '1'}, &E::DigitArgument, "digit-argument", "<M-1>"},
    {{Map::kMain, KeyName::kAlt, '2'}, &E::DigitArgument, "digit-argument", "<M-2>"},
    {{Map::kMain, KeyName::kAlt, '3'}, &E::DigitArgument, "digit-argument", "<M-3>"},
    {{Map::kMain, KeyName::kAlt, '4'}, &E::DigitArgument, "digit-argument", "<M-4>"},
    {{Map::kMain, KeyName::kAlt, '5'}, &E::DigitArgument, "digit-argument", "<M-5>"},
    {{Map::kMain, KeyName::kAlt, '6'}, &E::DigitArgument, "digit-argument", "<M-6>"},
    {{Map::kMain, KeyName::kAlt, '7'}, &E::DigitArgument, "digit-argument", "<M-7>"},
    {{Map::kMain, KeyName::kAlt, '8'}, &E::DigitArgument, "digit-argument", "<M-8>"},
    {{Map::kMain, KeyName::kAlt, '9'}, &E::DigitArgument, "digit-argument", "<M-9>"},
    {{Map::kMain, KeyName::kAlt, '-'}, &E::DigitArgument, "digit-argument", "<M-->"},
    {{Map::kMain, KeyName::kControl, Control('G')}, &E::Abort, "abort", "<C-g>"},
    {{Map::kMain, KeyName::kAlt, Control('G')}, &E::Abort, "abort", "<M-C-g>"},
    {{Map::kCtrlX, KeyName::kControl, Control('G')}, &E::Abort, "abort", "<C-x><C-g>"},
    {{Map::kMain, KeyName::kControl, Control('X')}, &E::PrefixCtrlX, "prefix", "<C-x>"},
    {{Map::kCtrlX, KeyName::kText, '('}, &E::StartKbdMacro, "start-kbd-macro", "<C-x>("},
    {{Map::kCtrlX, KeyName::kText, ')'}, &E::EndKbdMacro, "end-kbd-macro", "<C-x>)"},
    {{Map::kCtrlX, KeyName::kText, 'e'}, &E::CallLastKbdMacro, "call-last-kbd-macro", "<C-x>e"},
    {{Map::kMain, KeyName::kEnter, kNone}, &E::AcceptLine, "accept-line", "<Enter>"},
    {{Map::kMain, KeyName::kControl, Control('L')}, &E::ClearScreen, "clear-screen", "<C-l>"},
    {{Map::kMain, KeyName::kAlt, Control('L')}, &E::ClearScreen, "clear-display", "<M-C-l>"},
    // Bound by readline to what the game leaves out: they do nothing. Ctrl-S and Ctrl-Q stay
    // the terminal's flow control, and reach the editor only where there is no terminal.
    {{Map::kMain, KeyName::kControl, Control('S')},
     &E::LeftOut,
     "forward-search-history",
     "<C-s>",
     true},
    {{Map::kMain, KeyName::kControl, Control('Q')}, &E::LeftOut, "quoted-insert", "<C-q>", true},
    {{Map::kMain, KeyName::kAlt, '\033'}, &E::LeftOut, "complete", "<M-Esc>", true},
    {{Map::kMain, KeyName::kAlt, Control('I')},
     &E::LeftOut,
     "dynamic-complete-history",
     "<M-Tab>",
     true},
    {{Map::kMain, KeyName::kAlt, '!'}, &E::LeftOut, "complete-command", "<M-!>", true},
    {{Map::kMain, KeyName::kAlt, '/'}, &E::LeftOut, "complete-filename", "<M-/>", true},
    {{Map::kMain, KeyName::kAlt, '@'}, &E::LeftOut, "complete-hostname", "<M-@>", true},
    {{Map::kMain, KeyName::kAlt, '{'}, &E::LeftOut, "complete-into-braces", "<M-{>", true},
    {{Map::kMain, KeyName::kAlt, '~'}, &E::LeftOut, "complete-username", "<M-~>", true},
    {{Map::kMain, KeyName::kAlt, '$'}, &E::LeftOut, "complete-variable", "<M-$>", true},
    {{Map::kMain, KeyName::kAlt, '='}, &E::LeftOut, "possible-completions", "<M-=>", true},
    {{Map::kMain, KeyName::kAlt, '?'}, &E::LeftOut, "possible-completions", "<M-?>", true},
    {{Map::kMain, KeyName::kAlt, '*'}, &E::LeftOut, "insert-completions", "<M-x2a>", true},
    {{Map::kMain, KeyName::kAlt, 'g'}, &E::LeftOut, "glob-complete-word", "<M-g>", true},
    {{Map::kMain, KeyName::kAlt, '^'}, &E::LeftOut, "history-expand-line", "<M-^>", true},
    {{Map::kMain, KeyName::kAlt, '&'}, &E::LeftOut, "tilde-expand", "<M-&>", true},
    {{Map::kMain, KeyName::kAlt, Control('E')}, &E::LeftOut, "shell-expand-line", "<M-C-e>", true},
    {{Map::kMain, KeyName::kAlt, Control('B')},
     &E::LeftOut,
     "shell-backward-word",
     "<M-C-b>",
     true},
    {{Map::kMain, KeyName::kAlt, Control('F')}, &E::LeftOut, "shell-forward-word", "<M-C-f>", true},
    {{Map::kMain, KeyName::kAlt, Control('D')}, &E::LeftOut, "shell-kill-word", "<M-C-d>", true},
    {{Map::kMain, KeyName::kAlt, Control('T')},
     &E::LeftOut,
     "shell-transpose-words",
     "<M-C-t>",
     true},
    {{Map::kCtrlX, KeyName::kControl, Control('E')},
     &E::LeftOut,
     "edit-and-execute-command",
     "<C-x><C-e>",
     true},
    {{Map::kCtrlX, KeyName::kControl, Control('R')},
     &E::LeftOut,
     "re-read-init-file",
     "<C-x><C-r>",
     true},
    {{Map::kCtrlX, KeyName::kControl, Control('V')},
     &E::LeftOut,
     "display-shell-version",
     "<C-x><C-v>",
     true},
    {{Map::kCtrlX, KeyName::kText, '*'}, &E::LeftOut, "glob-expand-word", "<C-x>*", true},
    {{Map::kCtrlX, KeyName::kText, 'g'}, &E::LeftOut, "glob-list-expansions", "<C-x>g", true},
    {{Map::kCtrlX, KeyName::kText, 's'}, &E::LeftOut, "spell-correct-word", "<C-x>s", true},
    {{Map::kCtrlX, KeyName::kText, '!'},
     &E::LeftOut,
     "possible-command-completions",
     "<C-x>!",
     true},
    {{Map::kCtrlX, KeyName::kText, '/'},
     &E::LeftOut,
     "possible-filename-completions",
     "<C-x>/",
     true},
    {{Map::kCtrlX, KeyName::kText, '@'},
     &E::LeftOut,
     "possible-hostname-completions",
     "<C-x>@",
     true},
    {{Map::kCtrlX, KeyName::kText, '~'},
     &E::LeftOut,
     "possible-username-completions",
     "<C-x>~",
     true},
    {{Map::kCtrlX, KeyName::kText, '$'},
     &E::LeftOut,
     "possible-variable-completions",
     "<C-x>$",
     true},
};

// The array takes its length from its initialisers, and the span takes its length from the array,
// so a new row is seen here and by FindBinding with no count to change. The span only refers to
// the table, which lasts as long as the program.
std::span<const Binding> KeyBindings() {
  return EditModel::kBindings;
}

// The binding of a key; an upper-case letter with Alt or after Ctrl-X is its lower-case one,
// as readline's do-lowercase-version makes it.
const Binding* EditModel::FindBinding(const Chord& chord) {
  // Rows are tried in table order and the first match wins, so a second row with the same chord
  // would never be reached. The whole table is searched for the chord as given before any letter
  // is folded, so a row written with an upper-case letter would take precedence over its
  // lower-case one.
  for (const Binding& binding : KeyBindings()) {
    const Chord& bound = binding.chord;
    // All three parts must agree, since a code means nothing without its key and map. Control('E')
    // is end-of-line in kMain but left out in kCtrlX, and '*' is one command as a kAlt key in
    // kMain and another as kText in kCtrlX.
    if (bound.map == chord.map && bound.key == chord.key && bound.code == chord.code) {
      // This points into the table itself and not at a copy, so it stays valid after the call.
      return &binding;
    }
  }
  // Only these two kinds of key carry a printable character in their code. A named key carries
  // modifier bits there, which must not be read as a letter.
  const bool letterKey = chord.key == KeyName::kAlt || chord.key == KeyName::kText;
  // The range is held to letters because setting 0x20 also alters the signs that follow 'Z'.
  // Ctrl-X and then '^' has no row, and 0x5e with that bit is 0x7e, so without the upper bound it
  // would be taken for the row of '~'.
  if (letterKey && chord.code >= 'A' && chord.code <= 'Z') {
    // Alt with 'F' has no row of its own, so 0x46 becomes 0x66 and the second search finds
    // forward-word under 'f'. The folded code lies outside 'A' to 'Z', so the call goes no deeper
    // than one level, and a letter with no lower-case row, such as Alt with 'Q', ends in null.
    return FindBinding({chord.map, chord.key, static_cast<unsigned char>(chord.code | 0x20)});
  }
  // Null is an ordinary answer that callers must expect. The table has no kText row in kMain, so
  // plain typed text ends here, as do the decoder's kFunction and kNothing keys.
  return nullptr;
}

}  // namespace brassvane
