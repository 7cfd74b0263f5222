// The line editor's commands beyond its table of cases (tests/editor_cases.txt): what its
// prompt says while a command reads keys, the lines Ctrl-O starts, the bounds kept, and the
// parts the commands stand on (the words of a history line, the searches through a text).

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/edit_model.hpp"
#include "editor/history.hpp"
#include "editor/line_editor.hpp"
#include "editor/text_search.hpp"
#include "support/editor_cases.hpp"

namespace brassvane::testing {
namespace {

using Phase = LineEditor::Phase;

// An editor with these lines entered before, at a prompt of its own.
LineEditor WithHistory(const std::vector<std::string>& lines) {
  LineEditor editor;
  for (const std::string& line : lines) {
    editor.Begin("", 80);
    editor.Feed(line + "\r");
    editor.TakeLine();
  }
  editor.Begin("Sam>", 80);
  return editor;
}

TEST(EditCommandsTest, ThePromptSaysWhatACommandReads) {
  struct Case {
    const char* keys;
    const char* prompt;
  } cases[] = {
      {"\x12o", "(reverse-i-search)`o': "},
      {"\x12o\x12", "(reverse-i-search)`o': "},
      {"\x12orz", "(failed reverse-i-search)`orz': "},
      {"\x12or\x12", "(failed reverse-i-search)`or': "},
      {"\033[A\x01\033-\x12n", "(i-search)`n': "},
      {"\033[A\x01\033-\x12z", "(failed i-search)`z': "},
      {"\0331", "(arg: 1) "},
      {"\0331\0332", "(arg: 12) "},
      {"\033-5", "(arg: -5) "},
      {"\033pno", "Sam>:"},
      {"\x12o\x07", "Sam>"},
      {"\x12o\x06", "Sam>"},
  };
  for (const Case& c : cases) {
    LineEditor editor = WithHistory({"go north"});
    editor.Feed(c.keys);
    EXPECT_EQ(editor.ShownPrompt(), c.prompt) << ::testing::PrintToString(std::string(c.keys));
  }
}

// A long text looked for shows its end, so that a key costs the same however long it is.
TEST(EditCommandsTest, ALongSearchShowsTheEndOfItsText) {
  LineEditor editor = WithHistory({"go north"});
  editor.Feed("\x12\033[200~" + std::string(100, 'x') + "yz\033[201~");
  EXPECT_EQ(editor.ShownPrompt(),
            "(failed reverse-i-search)`\xe2\x80\xa6" + std::string(62, 'x') + "yz': ");
}

// The text looked for is held to the line's limit: more pasted into it is dropped.
TEST(EditCommandsTest, ASearchsTextIsHeldToTheLinesLimit) {
  LineEditor editor = WithHistory({"go north"});
  const std::string piece(4096, 'q');
  editor.Feed("\x12\033[200~");
  for (std::size_t fed = 0; fed < 2 * LineEditor::kLineLimit; fed += piece.size()) {
    editor.Feed(piece);
  }
  editor.Feed("\033[201~\x05");
  EXPECT_EQ(editor.progress(), Phase::kEditing);
  EXPECT_EQ(editor.line(), "");
}

// Ctrl-O enters the line and starts the next with the history's line after it.
TEST(EditCommandsTest, CtrlOStartsTheNextLineWithTheOneAfter) {
  LineEditor editor = WithHistory({"north", "south", "east"});
  editor.Feed("\033[A\033[A\x0f");
  ASSERT_EQ(editor.progress(), Phase::kLine);
  EXPECT_EQ(editor.TakeLine(), "south\n");
  editor.Begin("Sam>", 80);
  EXPECT_EQ(editor.line(), "east");
  editor.Feed("\r");
  EXPECT_EQ(editor.TakeLine(), "east\n");
  editor.Begin("Sam>", 80);
  EXPECT_EQ(editor.line(), "");
}

// A character of any length goes whole: a letter with thousands of marks after a long line
// of text is erased by one Backspace and stepped over by one Left.
TEST(EditCommandsTest, AGraphemeOfAnyLengthGoesWhole) {
  std::string marks;
  for (int i = 0; i < 3000; ++i) marks += "\xcc\x81";  // U+0301
  const std::string text(100'000, 'x');
  LineEditor editor;
  editor.Begin("> ", 80);
  editor.Feed("\033[200~" + text + "e" + marks + "\033[201~");
  editor.Feed("\033[D");
  EXPECT_EQ(editor.cursor(), text.size());
  editor.Feed("\033[C\x7f");
  EXPECT_EQ(editor.line(), text);
}

// A paste is one change however many reads bring it, and a yank one of its own.
TEST(EditCommandsTest, APasteInPiecesIsUndoneAtOnce) {
  LineEditor editor;
  editor.Begin("> ", 80);
  editor.Feed("x\033[200~ab");
  editor.Feed("cd");
  editor.Feed("ef\033[201~\x1f");
  EXPECT_EQ(editor.line(), "x");
}

// A yank that would take the line past its limit puts in what fits, and the line is handed
// over at the limit.
TEST(EditCommandsTest, AYankStopsAtTheLinesLimit) {
  LineEditor editor;
  editor.Begin("> ", 80);
  const std::string half(LineEditor::kLineLimit / 2 + 10, 'h');
  editor.Feed("\033[200~" + half + "\033[201~\x01\x0b");
  editor.Feed("\x19\x19\x19");
  ASSERT_EQ(editor.progress(), Phase::kLine);
  EXPECT_EQ(editor.TakeLine().size(), LineEditor::kLineLimit);
}

// Every row of the binding table names its key in the tests' notation, and those keys are the
// key the row binds; no key is bound twice.
TEST(KeyBindingsTest, EveryRowsKeysAreTheKeyItBinds) {
  std::vector<const KeyChord*> seen;
  for (const KeyBinding& binding : KeyBindings()) {
    SCOPED_TRACE(std::string(binding.keys) + " " + std::string(binding.name));
    KeyDecoder decoder;
    decoder.Feed(DecodeKeys(binding.keys));
    std::vector<KeyEvent> events;
    std::vector<std::string> texts;
    for (KeyEvent event; decoder.NextKey(event);) {
      events.push_back(event);
      texts.emplace_back(event.text);
    }
    const KeyChord& chord = binding.chord;
    const std::size_t first = chord.map == KeyChord::Keymap::kCtrlX ? 1 : 0;
    ASSERT_EQ(events.size(), first + 1);
    if (first == 1) {
      EXPECT_EQ(texts[0], "\x18");
    }
    const KeyEvent& key = events[first];
    EXPECT_EQ(key.key, chord.key);
    const bool byByte =
        chord.key == KeyName::kControl || chord.key == KeyName::kAlt || chord.key == KeyName::kText;
    if (byByte) {
      ASSERT_FALSE(texts[first].empty());
      EXPECT_EQ(static_cast<unsigned char>(texts[first][0]), chord.code);
    } else {
      EXPECT_EQ(key.modifiers, chord.code);
    }
    for (const KeyChord* other : seen) {
      EXPECT_FALSE(other->map == chord.map && other->key == chord.key && other->code == chord.code);
    }
    seen.push_back(&chord);
  }
}

TEST(HistoryWordTest, SplitsWordsAsReadlinesHistoryDoes) {
  struct Case {
    const char* line;
    int index;
    const char* word;  // null for none
  } cases[] = {
      {"go north", 1, "north"},
      {"go north", '$', "north"},
      {"go north", 0, "go"},
      {"go north", 2, nullptr},
      {"go north", -1, "go"},  // readline counts a negative index from the end, less one
      {"look 'a b' c;d", '$', "d"},
      {"look 'a b' c;d", 1, "'a b'"},
      {"look 'a b' c;d", 3, ";"},
      {"a&&b", 1, "&&"},
      {"x 12>y", 1, "12>"},
      {"2>&1", 0, "2>&1"},
      {"p<(x y)", 0, "p<(x y)"},
      {"w $(a b)", 1, "$(a b)"},
      {"echo \"a b\"c", 1, "\"a b\"c"},
      {"a \\ b", 1, "\\ b"},
      {"go #north", 1, "#north"},
      {"tab\tx", 1, "x"},
      {"a\\", 0, "a\\"},
      {"(x)", 0, "("},
      {"   ", 0, nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> word = HistoryWord(c.line, c.index);
    if (c.word == nullptr) {
      EXPECT_FALSE(word.has_value()) << c.line << " " << c.index;
    } else {
      EXPECT_EQ(word.value_or("(none)"), c.word) << c.line << " " << c.index;
    }
  }
}

// The searches through a line find what a plain search finds, for patterns long enough to
// be hashed, on texts made to hold many near matches.
TEST(TextSearchTest, FindsWhatAPlainSearchFinds) {
  std::mt19937 random(11);
  for (int round = 0; round < 400; ++round) {
    const auto make = [&](std::size_t length) {
      std::string text;
      for (std::size_t i = 0; i < length; ++i) text += random() % 7 == 0 ? 'b' : 'a';
      return text;
    };
    const std::string text = make(50 + random() % 400);
    std::string pattern = make(17 + random() % 40);
    // Half the time a pattern that is surely in the text.
    if (round % 2 == 0 && pattern.size() < text.size()) {
      pattern = text.substr(random() % (text.size() - pattern.size()), pattern.size());
    }
    const std::size_t from = random() % (text.size() + 10);
    EXPECT_EQ(FindFirst(text, pattern, from), std::string_view(text).find(pattern, from));
    EXPECT_EQ(FindLast(text, pattern, from), std::string_view(text).rfind(pattern, from));
  }
}

}  // namespace
}  // namespace brassvane::testing
