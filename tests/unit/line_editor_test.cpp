#include "editor/line_editor.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/editor_cases.hpp"
#include "support/screen_model.hpp"
#include "text/text.hpp"

namespace brassvane::testing {
namespace {

using Phase = LineEditor::Phase;

// The shared screen model, failing the test on anything it cannot show.
class Screen : public ScreenModel {
 public:
  explicit Screen(int width, int height = 0)
      : ScreenModel(width, height, [](const std::string& what) { ADD_FAILURE() << what; }) {}
};

const EditorTable& Table() {
  static const EditorTable table = ReadEditorTable(BRASSVANE_EDITOR_CASES);
  return table;
}

class EditorTableTest : public ::testing::TestWithParam<EditorCase> {};

// Every case twice: its keys in one piece, as a paste or a fast typist sends them, and a
// byte at a time, so that a sequence split between two reads is joined again.
TEST_P(EditorTableTest, ShowsTheLineAndHandsItOver) {
  const EditorCase& c = GetParam();
  const EditorTable& table = Table();
  for (const bool bytewise : {false, true}) {
    SCOPED_TRACE(bytewise ? "a byte at a time" : "in one piece");
    LineEditor editor;
    editor.Begin("", table.width);
    editor.Feed(table.history + "\r");
    ASSERT_EQ(editor.TakeLine(), table.history + "\n");
    Screen screen(table.width);
    screen.Write(editor.Begin(table.prompt, table.width));
    if (bytewise) {
      for (char byte : c.keys) screen.Write(editor.Feed(std::string(1, byte)));
    } else {
      screen.Write(editor.Feed(c.keys));
    }
    ASSERT_EQ(editor.progress(), Phase::kEditing);
    ASSERT_EQ(screen.Rows(), c.shows.size());
    const std::string first = screen.Row(0);
    ASSERT_EQ(first.substr(0, table.prompt.size() - 1),
              table.prompt.substr(0, table.prompt.size() - 1));
    EXPECT_EQ(first.size() > table.prompt.size() ? first.substr(table.prompt.size()) : "",
              c.shows[0]);
    for (std::size_t row = 1; row < c.shows.size(); ++row) {
      EXPECT_EQ(screen.Row(row), c.shows[row]) << "row " << row;
    }
    EXPECT_EQ(screen.row(), c.cursorRow);
    EXPECT_EQ(screen.column(), c.cursorColumn);
    EXPECT_TRUE(screen.pasteMode());

    screen.Write(editor.Feed("\r"));
    ASSERT_EQ(editor.progress(), Phase::kLine);
    EXPECT_EQ(editor.TakeLine(), c.line + "\n");
    // The game's next output starts on a row of its own, below the whole line.
    EXPECT_EQ(screen.row(), static_cast<int>(c.shows.size() - (c.shows.back().empty() ? 1 : 0)));
    EXPECT_EQ(screen.column(), 0);
    EXPECT_FALSE(screen.pasteMode());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorTableTest, ::testing::ValuesIn(Table().cases),
                         [](const auto& test) {
                           std::string name;
                           for (char byte : test.param.name) {
                             name += std::isalnum(static_cast<unsigned char>(byte)) ? byte : '_';
                           }
                           return name;
                         });

// An editor drawn on a screen: its prompt, then `keys` typed.
struct Typed {
  Typed(std::string_view prompt, std::string_view keys, int width = 80) : screen(width) {
    screen.Write(editor.Begin(prompt, width));
    screen.Write(editor.Feed(keys));
  }
  LineEditor editor;
  Screen screen;
};

// Runs lines through one editor as the game asks for them, a prompt each.
std::vector<std::string> Lines(LineEditor& editor, std::string_view keys, int prompts,
                               Screen* screen = nullptr) {
  std::vector<std::string> lines;
  for (int i = 0; i < prompts; ++i) {
    std::string out = editor.Begin("> ", 80);
    if (i == 0) out += editor.Feed(keys);
    if (screen != nullptr) screen->Write(out);
    if (editor.progress() == Phase::kEnded) break;
    if (editor.progress() != Phase::kLine) {
      lines.push_back("(still editing: " + editor.line() + ")");
      break;
    }
    lines.push_back(editor.TakeLine());
  }
  return lines;
}

TEST(LineEditorTest, LineBreaksEndLinesTypedAheadOrPasted) {
  struct Case {
    const char* what;
    std::string keys;
    std::vector<std::string> lines;
  } cases[] = {
      {"typed ahead", "ab\rcd\r", {"ab\n", "cd\n"}},
      {"CR LF is one line end", "ab\r\ncd\n\n", {"ab\n", "cd\n", "\n"}},
      {"a pasted script answers prompt after prompt",
       "\033[200~Sam\r\nh\rq\n\033[201~x",
       {"Sam\n", "h\n", "q\n", "(still editing: x)"}},
      {"a paste's Tab, Ctrl-D and escape sequence are text",
       "\033[200~a\t\x04\033[Hb\033[201~\r",
       {"a\t\x04\033[Hb\n"}},
      {"keypad Enter ends a line; Escape then Enter does not",
       "ab\033OMcd\033\r",
       {"ab\n", "(still editing: cd)"}},
      {"a quoted CR is text", "a\x16\rb\r", {"a\rb\n"}},
  };
  for (const Case& c : cases) {
    LineEditor editor;
    EXPECT_EQ(Lines(editor, c.keys, static_cast<int>(c.lines.size())), c.lines) << c.what;
  }
}

TEST(LineEditorTest, CtrlDOnAnEmptyLineEndsTheInputOnARowOfItsOwn) {
  LineEditor editor;
  Screen screen(80);
  screen.Write(editor.Begin("Sam>", 80));
  screen.Write(editor.Feed("\x04"));
  EXPECT_EQ(editor.progress(), Phase::kEnded);
  EXPECT_EQ(screen.Row(0), "Sam>");
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 0);
  EXPECT_FALSE(screen.pasteMode());
  EXPECT_EQ(editor.TakeLine(), "");
}

// The name in the menu's prompt may hold a byte that is not UTF-8: it is drawn as the
// character terminals show for it, in the one cell counted for it.
TEST(LineEditorTest, APromptsInvalidByteIsDrawnAsTheReplacementCharacter) {
  Typed typed("\033[32mSam\xe9\033[0m>", "x\033[D");
  Screen& screen = typed.screen;
  EXPECT_EQ(screen.Row(0), "Sam\xef\xbf\xbd>x");
  EXPECT_EQ(screen.column(), 5);
}

TEST(LineEditorTest, TheTerminalsEndHandsOverWhatWasTypedThenEnds) {
  Typed typed("> ", "ab");
  LineEditor& editor = typed.editor;
  Screen& screen = typed.screen;
  screen.Write(editor.EndOfInput());
  ASSERT_EQ(editor.progress(), Phase::kLine);
  EXPECT_EQ(editor.TakeLine(), "ab");
  EXPECT_EQ(screen.row(), 1);
  screen.Write(editor.Begin("> ", 80));
  EXPECT_EQ(editor.progress(), Phase::kEnded);
}

TEST(LineEditorTest, UpAndDownCallBackTheLinesOfThisEditor) {
  LineEditor editor;
  for (const char* line : {"p\r", "  \r", "r\r", "r\r"}) Lines(editor, line, 1);
  struct Case {
    const char* keys;
    const char* line;
  } cases[] = {
      {"\033[A\r", "r\n"},              // the same line twice is kept once
      {"\033[A\033[A\r", "p\n"},        // a blank line is not kept
      {"\033[A\033[A\033[A\r", "p\n"},  // the oldest stays at the top
      {"x\033[A\033[B\r", "x\n"},       // the line being typed waits below
      {"\033[A\033[Bz\r", "z\n"},
      {"\033<\r", "p\n"},                         // Alt-<: the first line
      {"x\033<\033>\r", "x\n"},                   // Alt->: back to the line being typed
      {"\x12p\r", "p\n"},                         // Ctrl-R finds a line, Enter takes it
      {"\x12r\x12\r", "r\n"},                     // no older line holds it: the match stays
      {"\x12\x7f\r", "\n"},                       // Backspace on an empty search
      {"q\x12r\x07\r", "q\n"},                    // Ctrl-G: the line as before the search
      {"\x12p\x05!\r", "p!\n"},                   // Ctrl-E leaves the search and acts
      {"\x12p\033[Cx\r", "px\n"},                 // so does an arrow
      {"\x12zz\x7f\x7f\x12\r", "\n"},             // a search given up keeps no query
      {"\033[A\033[A\x01\x0b\033r\r", "p\n"},     // Alt-R: a recalled line as it was recalled
      {"\033[Axy\x02z\x12r\x05\x1f\r", "rxy\n"},  // the edits of a line called back stay
                                                  // through a search, and undo there
  };
  for (const Case& c : cases) {
    LineEditor copy = editor;
    EXPECT_EQ(Lines(copy, c.keys, 1), std::vector<std::string>{c.line}) << c.keys;
  }
}

TEST(LineEditorTest, HistoryKeepsTheNewestLines) {
  LineEditor editor;
  for (std::size_t i = 0; i <= LineEditor::kHistoryLimit; ++i) {
    Lines(editor, std::to_string(i) + "\r", 1);
  }
  std::string keys;
  for (std::size_t i = 0; i < LineEditor::kHistoryLimit + 5; ++i) keys += "\033[A";
  EXPECT_EQ(Lines(editor, keys + "\r", 1), std::vector<std::string>{"1\n"});
}

TEST(LineEditorTest, AWiderTerminalDrawsTheWrappedLineOnOneRow) {
  Typed typed("> ", "abcdefghijklmnopqrstuvwxyz\033[D", 20);
  LineEditor& editor = typed.editor;
  Screen& screen = typed.screen;
  ASSERT_EQ(screen.Rows(), 2u);
  screen.SetWidth(40);
  screen.Write(editor.Resize(40));
  EXPECT_EQ(screen.Row(0), "> abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(screen.Rows(), 1u);
  EXPECT_EQ(screen.column(), 27);
}

TEST(LineEditorTest, RedrawAfterAStopShowsPromptAndLineOnTheCursorsRow) {
  Typed typed("Sam>", "ab\033[D");
  LineEditor& editor = typed.editor;
  Screen& screen = typed.screen;
  screen.Write("\r\n[1]+  Stopped\r\n");
  screen.Write(editor.Redraw());
  EXPECT_EQ(screen.Row(2), "Sam>ab");
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.column(), 5);
  EXPECT_TRUE(screen.pasteMode());
}

// A prompt whose start the terminal shows already (the output before it was long) is taken
// up where the terminal has its cursor: its rows stay as they are, whatever is typed after
// it, and the row the line starts on is written again in the prompt's colours.
TEST(LineEditorTest, APromptPartlyShownAlreadyIsNeverWrittenOver) {
  const std::string wide = "\xe6\x9d\xb1";  // two cells
  std::string wides;
  for (int i = 0; i < 15; ++i) wides += wide;
  struct Case {
    const char* what;
    std::string prompt;
    std::size_t shown;
    int width;
    std::vector<std::string> rows;  // the screen after "abc" and Left
    int column;
  } cases[] = {
      {"wrapped twice, the rest unshown",
       std::string(45, 'n') + ">",
       45,
       20,
       {std::string(20, 'n'), std::string(20, 'n'), "nnnnn>abc"},
       8},
      {"all of it shown",
       std::string(45, 'n') + ">",
       46,
       20,
       {std::string(20, 'n'), std::string(20, 'n'), "nnnnn>abc"},
       8},
      {"its last row full",
       std::string(40, 'n'),
       40,
       20,
       {std::string(20, 'n'), std::string(20, 'n'), "abc"},
       2},
      {"wide characters that wrap a cell early",
       wides + ">",
       wides.size(),
       21,
       {wides.substr(0, 30), wides.substr(30) + ">abc"},
       13},
      {"coloured",
       "\033[32m" + std::string(25, 'n') + "\033[0m>",
       34,
       20,
       {std::string(20, 'n'), "nnnnn>abc"},
       8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen screen(c.width, 10);
    screen.Write(c.prompt.substr(0, c.shown));
    LineEditor editor;
    const std::string first = editor.Begin(c.prompt, c.width, 10, {c.shown});
    screen.Write(first);
    screen.Write(editor.Feed("abc\033[D"));
    ASSERT_EQ(screen.Rows(), c.rows.size());
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
      EXPECT_EQ(screen.Row(row), c.rows[row]) << "row " << row;
    }
    EXPECT_EQ(screen.column(), c.column);
    // Erasing and taking back the whole line leaves the prompt as it was.
    screen.Write(editor.Feed("\x05\x15\x19\x15"));
    EXPECT_EQ(screen.Row(c.rows.size() - 1), c.rows.back().substr(0, c.rows.back().size() - 3));
    if (c.prompt.starts_with("\033[32m")) {
      EXPECT_NE(first.find("\r\033[32m" + std::string(5, 'n') + "\033[0m>"), std::string::npos)
          << "the prompt's row drawn again in its colour";
    }
  }
}

// A line taller than the terminal is seen through a window of its rows that holds the
// cursor: what is typed at its start is shown, and no row of it scrolls off the screen.
TEST(LineEditorTest, ALineTallerThanTheTerminalShowsWhereTheCursorIs) {
  for (const bool pasted : {false, true}) {
    SCOPED_TRACE(pasted ? "pasted" : "typed");
    LineEditor editor;
    Screen screen(20, 10);
    screen.Write("\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");  // the prompt on the bottom row
    screen.Write(editor.Begin("> ", 20, 10));
    std::string text;
    for (int i = 0; i < 500; ++i) text += static_cast<char>('a' + i % 26);
    if (pasted) {
      screen.Write(editor.Feed("\033[200~" + text + "\033[201~"));
    } else {
      for (char key : text) screen.Write(editor.Feed(std::string(1, key)));
    }
    const std::string drawn = "> " + text;
    EXPECT_EQ(screen.Row(9), drawn.substr(500)) << "the line's last row";
    screen.Write(editor.Feed("\033[H>>>"));
    EXPECT_EQ(screen.Row(0), "> >>>" + text.substr(0, 15));
    EXPECT_EQ(screen.row(), 0);
    EXPECT_EQ(screen.column(), 5);
    EXPECT_EQ(screen.scrolled(), 9) << "rows other than the game's";
    screen.Write(editor.Feed("\r"));
    EXPECT_EQ(editor.TakeLine(), ">>>" + text + "\n");
    EXPECT_EQ(screen.Row(8), ("> >>>" + text).substr(500));
    EXPECT_EQ(screen.row(), 9);
    EXPECT_EQ(screen.column(), 0);
  }
}

// A key writes the rows it changes, from the first of them: on a long line, a few rows, not
// the line again.
TEST(LineEditorTest, AKeyOnALongLineWritesTheRowsItChanges) {
  constexpr int kWidth = 120;
  constexpr int kHeight = 40;
  struct Case {
    const char* what;
    std::string keys;
    std::size_t most;  // bytes written
  } cases[] = {
      {"a key at the end", "y", 2 * kWidth},
      {"Backspace at the end", "\x7f", 2 * kWidth},
      {"Left", "\033[D", 16},
      {"a key in the last row", "\033[D\033[Dz", 2 * kWidth},
      {"Home, then a key at the start", "\033[Hz", 3 * kHeight * kWidth},
  };
  const std::string text(100'000, 'x');
  for (const Case& c : cases) {
    LineEditor editor;
    editor.Begin("> ", kWidth, kHeight);
    editor.Feed("\033[200~" + text + "\033[201~");
    EXPECT_LE(editor.Feed(c.keys).size(), c.most) << c.what;
  }
}

// Every way out moves below the whole line first: the bytes prepared for it take the cursor
// from wherever it is in the line to the start of the row after the line's last.
TEST(LineEditorTest, TheWayOutLeadsBelowTheWholeLine) {
  struct Case {
    const char* what;
    std::string keys;
    int height;
    int row;  // where the way out leaves the cursor
    int width = 20;
  } cases[] = {
      {"a line of one row", "ab", 24, 1},
      {"from the first row of two", std::string(30, 'q') + "\033[H\033[C", 24, 2},
      {"from the end of two", std::string(30, 'q'), 24, 2},
      {"a line that fills its row", std::string(18, 'q'), 24, 1},
      {"from the top of a window", std::string(200, 'q') + "\033[H", 5, 5},
      {"a line that fills its row, in a window of one row", std::string(18, 'q'), 1, 0},
      {"a mark wider than the terminal", "\xe2\x80\xae", 24, 2, 6},
      {"a control wider than the terminal", "\t", 24, 3, 1},
  };
  for (const Case& c : cases) {
    LineEditor editor;
    Screen screen(c.width);
    screen.Write(editor.Begin("> ", c.width, c.height));
    screen.Write(editor.Feed(c.keys));
    const int rows = static_cast<int>(screen.Rows());
    screen.Write(std::string(editor.wayOut()));
    EXPECT_EQ(screen.row(), c.row) << c.what;
    EXPECT_EQ(screen.column(), 0) << c.what;
    EXPECT_EQ(screen.Row(static_cast<std::size_t>(c.row)), "") << c.what;
    EXPECT_GE(screen.row(), rows - 1) << c.what;
  }
}

// A long paste, however many reads bring it, is drawn once, as it ends: what the editor
// writes grows with the paste's length, not with its square.
TEST(LineEditorTest, APasteIsDrawnOnceAsItEnds) {
  const std::string text(32000, 'x');
  LineEditor editor;
  std::string out = editor.Begin("> ", 80);
  const std::string keys = "\033[200~" + text + "\033[201~";
  for (std::size_t pos = 0; pos < keys.size(); pos += 1000)
    out += editor.Feed(keys.substr(pos, 1000));
  EXPECT_EQ(editor.line(), text);
  EXPECT_LT(out.size(), 2 * text.size());
}

// However long a line is typed or pasted, the editor holds a bounded part of it: the game
// gets it in pieces that join up to every byte, the last with its line feed.
TEST(LineEditorTest, ALineBeyondTheLimitIsHandedOverInPieces) {
  std::string text;
  for (std::size_t i = 0; text.size() < 2 * LineEditor::kLineLimit + 3 * 4096; ++i)
    text += "abc\t\xe9";
  const std::string keys = "\033[200~" + text + "\033[201~\r";
  LineEditor editor;
  std::string received;
  int pieces = 0;
  std::size_t pos = 0;
  while (pieces < 10) {
    editor.Begin("", 80);
    while (editor.progress() == Phase::kEditing && pos < keys.size()) {
      editor.Feed(keys.substr(pos, 4096));
      pos += 4096;
      ASSERT_LE(editor.line().size(), LineEditor::kLineLimit + 4096);
    }
    ASSERT_EQ(editor.progress(), Phase::kLine);
    received += editor.TakeLine();
    ++pieces;
    if (!received.empty() && received.back() == '\n') break;
  }
  EXPECT_EQ(pieces, 3);
  EXPECT_EQ(received, text + "\n");
}

// Random keys, in random pieces: the editor never writes what the screen cannot take, its
// drawing is the prompt and the line with the cursor in its place, and its cursor stays
// inside the line; pasted, every byte reaches the line as it came.
TEST(LineEditorTest, RandomKeysNeverReachTheScreen) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::string keys;
    const std::size_t length = random() % 64;
    for (std::size_t i = 0; i < length; ++i) {
      const unsigned pick = random() % 8;
      if (pick == 0) {
        keys += "\033[";
      } else if (pick == 1) {
        keys += "\xe6\x9d\xb1";
      } else {
        keys += static_cast<char>(random() % 256);
      }
    }
    LineEditor typed;
    Screen screen(10);
    screen.Write(typed.Begin("> ", 10));
    for (std::size_t pos = 0; pos < keys.size() && typed.progress() == Phase::kEditing;) {
      const std::size_t piece = 1 + random() % 5;
      const std::string out = typed.Feed(keys.substr(pos, piece));
      screen.Write(out);
      pos += piece;
      ASSERT_LE(typed.cursor(), typed.line().size());
      if (!out.empty() && typed.progress() == Phase::kEditing) {
        ASSERT_EQ(DrawingDiffers(screen, typed.ShownPrompt(), typed.line(), typed.cursor()), "")
            << "after " << ::testing::PrintToString(keys.substr(0, pos));
      }
    }

    std::string text;
    for (char byte : keys) {
      if (byte != '\r' && byte != '\n' && byte != '\033') text += byte;
    }
    LineEditor pasted;
    pasted.Begin("> ", 10);
    Screen pasteScreen(10);
    pasteScreen.Write(pasted.Feed("\033[200~" + text + "\033[201~"));
    EXPECT_EQ(pasted.line(), text);
  }
}

}  // namespace
}  // namespace brassvane::testing
