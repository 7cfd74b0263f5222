#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/input.hpp"
#include "console/output.hpp"
#include "support/console_scope.hpp"

namespace brassvane::testing {
namespace {

// Stands for the line editor: it takes the unfinished line as its prompt, as the real one
// does, and answers with the lines given.
class Editor final : public ByteSource {
 public:
  Editor(std::vector<std::string> lines, std::vector<std::string>& prompts,
         const std::string& output, std::vector<std::string>& shown)
      : lines_(std::move(lines)), prompts_(prompts), output_(output), shown_(shown) {}

  bool ShowsPrompt() const override { return true; }

  std::size_t Read(char* buffer, std::size_t size) override {
    prompts_.push_back(TakeUnfinishedLine().text);
    shown_.push_back(output_);
    if (next_ == lines_.size()) return 0;
    const std::string& line = lines_[next_++];
    const std::size_t n = std::min(size, line.size());
    line.copy(buffer, n);
    return n;
  }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  std::vector<std::string>& prompts_;
  const std::string& output_;
  std::vector<std::string>& shown_;
};

// The prompt is not written before the read: the editor gets it and draws it itself, so it
// is on screen once. A line typed ahead answers the next prompt without the editor, which
// then shows that answer after its prompt, the row ended, as the editor would have.
TEST(EditedInput, EditorGetsTheUnfinishedLineAsItsPrompt) {
  ConsoleScope console;
  std::vector<std::string> prompts;
  std::vector<std::string> shown;
  std::string output;
  console.Output([&output](std::string_view text) { output += text; });
  console.Input(
      std::make_unique<Editor>(std::vector<std::string>{"h q\n", "\n"}, prompts, output, shown));
  Write("Your choice,\nSam>");
  EXPECT_EQ(ReadChoiceWord(), "h");
  Write("Your choice,\nSam>");
  EXPECT_EQ(ReadChoiceWord(), "q");
  Write("a pause\n");
  EXPECT_EQ(ReadLine(), "\n");
  Write("Sam>");
  EXPECT_EQ(ReadChoiceWord(), std::nullopt);

  EXPECT_EQ(prompts, (std::vector<std::string>{"Sam>", "", "Sam>"}));
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], "Your choice,\n");
  EXPECT_EQ(shown[1], "Your choice,\nYour choice,\nSam>q\na pause\n");
  FlushOutput();
  EXPECT_EQ(output, shown[1]);
}

// An answer taken from a line typed before its prompt is shown after that prompt as the
// editor shows what is typed (nothing typed acts on the terminal), and ends its row; on a
// pipe nothing is added to the game's bytes.
TEST(EditedInput, AnAnswerTypedAheadIsShownAfterItsPrompt) {
  struct Case {
    const char* what;
    std::string rest;   // typed after "first " on the line
    bool (*read)();     // whether it gave an answer
    std::string shown;  // after the prompt "B>"
  };
  const auto word = +[] { return ReadChoiceWord().has_value(); };
  const auto number = +[] { return ReadChoiceNumber().has_value(); };
  const auto line = +[] { return ReadLine().has_value(); };
  const Case cases[] = {
      {"a word", "y", word, "y\n"},
      {"a word before another", "y z", word, "y\n"},
      {"a word that an ideographic space ends", "y\u3000z", word, "y\n"},
      {"a number and the letter that ends it", "42abc", number, "42a\n"},
      {"a line, its spaces kept", "  two words ", line, "  two words \n"},
      {"a bidi control", "\u202e", word, "<U+202E>\n"},
      {"a C1 control sequence introducer", "\u009b2J", word, "^[[2J\n"},
      {"an escape sequence", "\033[2J", word, "^[[2J\n"},
  };
  for (const Case& c : cases) {
    for (const bool edited : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (edited ? ", edited" : ", on a pipe"));
      ConsoleScope console;
      std::vector<std::string> prompts;
      std::vector<std::string> shown;
      std::string output;
      console.Output([&output](std::string_view text) { output += text; });
      const std::string typed = "first " + c.rest + "\n";
      if (edited) {
        console.Input(
            std::make_unique<Editor>(std::vector<std::string>{typed}, prompts, output, shown));
      } else {
        console.Input(typed);
      }
      Write("A>");
      EXPECT_EQ(ReadChoiceWord(), "first");
      Write("B>");
      EXPECT_TRUE(c.read());
      Write("next\n");
      FlushOutput();
      const std::string after = output.substr(output.find("B>") + 2);
      EXPECT_EQ(after, (edited ? c.shown : "") + "next\n");
    }
  }
}

// The editor is told the whole unfinished row, and how much of it is on screen already:
// none where the row is still the game's to write, all of its start where the output before
// the prompt was long enough to be handed on; a row too long to keep ends on screen, and
// the editor starts on the next.
TEST(EditedInput, TheEditorKnowsTheRowItsPromptEnds) {
  const std::string name(70'000, 'n');  // more than the output hands on at once
  struct Case {
    const char* what;
    std::vector<std::string> writes;
    std::string text;
    std::size_t shown;
    std::string tail;  // how the output ends once the editor has its prompt
  } cases[] = {
      {"a short prompt", {"Your choice,\n", "Sam>"}, "Sam>", 0, "Your choice,\n"},
      {"after a row handed on whole", {"Your choice,\n", name + "\n", "Sam>"}, "Sam>", 0, "nn\n"},
      {"a long name, then its prompt",
       {"Your choice,\n", name, ">"},
       name + ">",
       name.size(),
       "nn"},
      {"a row too long to keep", {"\n", name, name, ">"}, "", 0, "n>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleScope console;
    std::string output;
    console.Output([&output](std::string_view text) { output += text; });
    for (const std::string& piece : c.writes) Write(piece);
    const UnfinishedLine line = TakeUnfinishedLine();
    EXPECT_EQ(line.text.size(), c.text.size());
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.shown, c.shown);
    EXPECT_TRUE(output.ends_with(c.tail)) << output.substr(output.size() - 10);
    // The editor leaves the cursor at the start of a row: the next prompt starts there.
    Write("Sam>");
    EXPECT_EQ(TakeUnfinishedLine().text, "Sam>");
  }
}

}  // namespace
}  // namespace brassvane::testing

namespace brassvane::testing {
namespace {

// A terminal that hands over keys for the line editor: `typed` comes one piece per wait for
// keys, `lines` through the plain reads; it may refuse to hand over keys at all, and its
// output may fail after it has taken `writesTaken` writes.
class KeyTerminal final : public Host {
 public:
  // A line at a time, as a terminal that edits lines itself hands them over.
  std::size_t ReadInput(char* buffer, std::size_t size) override {
    ++plainReads;
    return Give(lines, buffer, std::min(size, lines.find('\n') + 1));
  }
  WriteOutcome Write(std::string_view bytes) override {
    if (writesTaken == 0) return {failure};
    if (writesTaken > 0) --writesTaken;
    shown += bytes;
    return {};
  }
  bool OutputIsTerminal() override { return true; }
  const char* Env(const char*) override { return nullptr; }
  bool KeysFromTerminal() override { return true; }
  bool StartKeyInput() override {
    ++starts;
    return !refusesKeys;
  }
  void StopKeyInput() override { ++stops; }
  KeyRead ReadKeys(char* buffer, std::size_t size) override {
    ++keyReads;
    return {.size = Give(typed, buffer, size)};
  }

  bool refusesKeys = false;
  int writesTaken = -1;  // -1: every write is taken
  int failure = ENOSPC;
  std::string typed;
  std::string lines;
  std::string shown;
  int starts = 0, stops = 0, keyReads = 0, plainReads = 0;

 private:
  static std::size_t Give(std::string& from, char* buffer, std::size_t size) {
    const std::size_t n = std::min(size, from.size());
    from.copy(buffer, n);
    from.erase(0, n);
    return n;
  }
};

// Raw mode refused: the terminal edits that line itself, so the prompt goes out as the game
// wrote it and the line comes through a plain read, with none of the editor's bytes.
TEST(EditedInput, ATerminalThatRefusesKeysIsReadPlainly) {
  KeyTerminal terminal;
  terminal.refusesKeys = true;
  terminal.typed = "never\r";
  terminal.lines = "Sam\nq\n";
  Console console(terminal);
  const UseConsole inUse(console);
  Write("Your name\nName>");
  EXPECT_EQ(ReadLine(), "Sam\n");
  EXPECT_EQ(terminal.shown, "Your name\nName>");
  Write("Sam>");
  EXPECT_EQ(ReadChoiceWord(), "q");
  EXPECT_EQ(terminal.shown, "Your name\nName>Sam>");
  EXPECT_EQ(terminal.keyReads, 0);
  EXPECT_EQ(terminal.plainReads, 2);
}

// The editor's drawing goes the way of the game's output: once a write of it fails, the
// input ends there, however much is still being typed, the reason is kept for the game's
// end, and the terminal gets its settings back as that end comes.
TEST(EditedInput, AFailedDrawingEndsTheInputAtOnce) {
  struct Case {
    const char* what;
    int writesTaken;
    int keyReads;
  };
  for (const Case& c : {Case{"the prompt", 0, 0}, Case{"the first keys", 1, 1}}) {
    SCOPED_TRACE(c.what);
    KeyTerminal terminal;
    terminal.writesTaken = c.writesTaken;
    terminal.typed = std::string(100, 'x');  // never an Enter: only the failure ends the line
    {
      Console console(terminal);
      const UseConsole inUse(console);
      Write("Sam>");
      EXPECT_EQ(ReadChoiceWord(), std::nullopt);
      EXPECT_EQ(terminal.keyReads, c.keyReads);
      EXPECT_EQ(OutputError(), ENOSPC);
      Write("more for nobody\n");
      FlushOutput();
      EXPECT_EQ(terminal.shown.find("nobody"), std::string::npos);
      EXPECT_EQ(ReadLine(), std::nullopt);
      EXPECT_EQ(terminal.starts, 1);
    }
    EXPECT_EQ(terminal.stops, 1);
  }
}

}  // namespace
}  // namespace brassvane::testing
