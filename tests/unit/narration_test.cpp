// What a host that reads the game out is told beside the bytes: each text once, in reading
// order, without frames or escape sequences, the clears and the waits; and the bytes exactly
// those a host that is told nothing gets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/input.hpp"
#include "console/output.hpp"
#include "console/recent_boxes.hpp"
#include "console/style.hpp"
#include "platform/host.hpp"

namespace brassvane {
namespace {

// A terminal whose keys are given in advance, that keeps the bytes and writes down what it
// is told: texts as they come, "|" for a clear, "@" for a wait, "[line]" for the typed line,
// "{words}<rows>" for a picture, "/" for a block beside the one before.
class ListeningHost final : public Host {
 public:
  ListeningHost(bool narrates, std::vector<std::string> keys)
      : narrates_(narrates), keys_(std::move(keys)) {}

  std::size_t ReadInput(char*, std::size_t) override { return 0; }
  WriteOutcome Write(std::string_view bytes) override {
    bytes_ += bytes;
    return {};
  }
  bool OutputIsTerminal() override { return true; }
  const char* Env(const char*) override { return nullptr; }
  bool KeysFromTerminal() override { return true; }
  KeyRead ReadKeys(char* buffer, std::size_t size) override {
    if (next_ == keys_.size()) return {};
    const std::string& keys = keys_[next_++];
    const std::size_t n = std::min(size, keys.size());
    keys.copy(buffer, n);
    return {n, false, false};
  }

  bool Narrates() override { return narrates_; }
  void Narrate(Narration what, std::string_view text) override {
    switch (what) {
      case Narration::kText:
        told_ += text;
        break;
      case Narration::kCleared:
        told_ += "|";
        break;
      case Narration::kWaiting:
        told_ += "@";
        break;
      case Narration::kTyping:
        told_ += "[" + std::string(text) + "]";
        break;
      case Narration::kPicture:
        told_ += "{" + std::string(text) + "}";
        break;
      case Narration::kPictureRows:
        told_ += "<" + std::string(text) + ">";
        break;
      case Narration::kNewBlock:
        told_ += "/";
        break;
    }
  }

  const std::string& bytes() const { return bytes_; }
  const std::string& told() const { return told_; }

 private:
  bool narrates_;
  std::vector<std::string> keys_;
  std::size_t next_ = 0;
  std::string bytes_;
  std::string told_;
};

struct Played {
  std::string bytes;
  std::string told;
};

// `screen` drawn in true colour on a console over a host that listens or not, with `keys`
// typed at its reads.
Played Play(bool narrates, const std::function<void()>& screen,
            std::vector<std::string> keys = {}) {
  ListeningHost host(narrates, std::move(keys));
  Console console(host);
  console.output.depth = ColorDepth::TrueColor;
  const UseConsole use(console);
  screen();
  FlushOutput();
  return {host.bytes(), host.told()};
}

struct NarrationCase {
  const char* name;
  std::function<void()> screen;
  std::string told;
};

TEST(Narration, EachTextOnceInReadingOrderWithoutFramesOrEscapes) {
  const std::string story =
      "A text longer than one row of the box, wrapped there at seventy-five cells but told "
      "whole, as it was written.";
  const NarrationCase cases[] = {
      {"a framed box is its text", [] { ShowStyled(storyStyle, "Bum Fight!"); }, "Bum Fight!\n"},
      {"a wrapped box is not cut", [&] { ShowStyled(storyStyle, story); }, story + "\n"},
      {"coloured pieces of a line are plain text",
       [] { PrintLine(Styled(redStyle, "You smash the bum for "), 40, "hit points!"); },
       "You smash the bum for  40 hit points!\n"},
      {"boxes side by side: the left whole, then the right",
       [] {
         JoinRecent(borderStyle, "MAIN MENU\n\n(H)it\n(Q)uit\n", statsStyle, "Money: $5\nLevel: 1",
                    CurrentColorDepth(), Write);
         Write("\n");
       },
       "MAIN MENU\n\n(H)it\n(Q)uit\n/Money: $5\nLevel: 1\n"},
      {"a picture is its words, and its rows apart; the text below it is text",
       [] {
         constexpr std::string_view scene = "/\\\n||\n\nHome.";
         ShowStyled(storyStyle, scene, Picture{scene.substr(0, 6), "A tent."});
       },
       "{A tent.}</\\\n||\n>\nHome.\n"},
      {"a picture alone",
       [] {
         ShowStyled(redStyle, "()", Picture{"()", "A ring."});
       },
       "{A ring.}<()>\n"},
      {"a clear, then what follows it",
       [] {
         PrintLine("Not Implemented");
         ClearScreen();
         PrintText("Your cash: $", 5);
       },
       "Not Implemented\n|Your cash: $5"},
      {"the prompt as written", [] { WriteStyled(greenStyle, "東京 Sam"), Write(">"); },
       "東京 Sam>"},
  };
  for (const NarrationCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Played told = Play(true, c.screen);
    EXPECT_EQ(told.told, c.told);
    // The bytes are the terminal's whoever listens.
    const Played untold = Play(false, c.screen);
    EXPECT_EQ(told.bytes, untold.bytes);
    EXPECT_EQ(untold.told, "");
  }
}

// The prompt is told once, with the screen, before the wait; typed keys only as the line
// they make, never as text; the line editor's drawing is not told.
TEST(Narration, WaitsComeAfterTheScreenAndKeysAreTheLineOnly) {
  const auto screen = [] {
    ShowStyled(statsStyle, "Mash the 'Enter' key!");
    ASSERT_EQ(ReadLine(), "\n");
    PrintLine("Your choice,");
    Write("Sam>");
    ASSERT_EQ(ReadChoiceWord(), "hi");
  };
  const Played told = Play(true, screen, {"\r", "h", "i\r"});
  EXPECT_EQ(told.told, "Mash the 'Enter' key!\n@[][]Your choice,\nSam>@[][h][hi]");
  EXPECT_EQ(told.bytes, Play(false, screen, {"\r", "h", "i\r"}).bytes);
}

// The typed line as the editor shows it, never a character a page would show raw: U+202E
// as its mark, U+009B as the ESC form it stands for, and again as Enter finishes the line.
TEST(Narration, TheTypedLineIsToldAsTheEditorShowsIt) {
  const auto screen = [] {
    Write("Name: ");
    ASSERT_TRUE(ReadLine().has_value());
  };
  const Played told = Play(true, screen, {"a\xe2\x80\xae", "\xc2\x9b", "\r"});
  EXPECT_EQ(told.told, "Name: @[][a<U+202E>][a<U+202E>^[[][a<U+202E>^[[]");
}

}  // namespace
}  // namespace brassvane
