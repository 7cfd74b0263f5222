#include "support/harness.hpp"

#include "console/input.hpp"
#include "console/output.hpp"
#include "console/random.hpp"
#include "console/render.hpp"
#include "console/style.hpp"
#include "state/game_state.hpp"

namespace brassvane::testing {

void GameTest::SetUp() {
  ResetGameState();
  ForceColorDepth(ColorDepth::None);
  SetOutputSink([this](std::string_view text) { output_ += text; });
  ScriptInput("");
  SetDrawSource([this](std::int64_t lo, std::int64_t hi) -> std::int64_t {
    ranges_.emplace_back(lo, hi);
    if (draws_.empty()) {
      ADD_FAILURE() << "unexpected random draw from " << lo << " to " << hi;
      return lo;
    }
    const std::int64_t value = draws_.front();
    draws_.pop_front();
    if (value < lo || value > hi) {
      ADD_FAILURE() << "scripted draw " << value << " outside " << lo << ".." << hi;
      return lo;
    }
    return value;
  });
}

void GameTest::TearDown() {
  FlushOutput();
  SetOutputSink(nullptr);
  SetDrawSource(nullptr);
  ForceColorDepth(std::nullopt);
  ScriptInput("");
  EXPECT_TRUE(draws_.empty()) << draws_.size() << " scripted draws were not used";
}

void GameTest::Input(std::string bytes) {
  ScriptInput(std::move(bytes));
}

void GameTest::Draws(std::initializer_list<std::int64_t> values) {
  draws_.insert(draws_.end(), values.begin(), values.end());
}

void GameTest::Depth(ColorDepth depth) {
  ForceColorDepth(depth);
}

std::string GameTest::TakeOutput() {
  FlushOutput();
  return std::exchange(output_, {});
}

std::string Box(std::string_view text, std::size_t width) {
  Style style;
  style.framed = true;
  style.width = width;
  return Render(style, text, ColorDepth::None) + "\n";
}

std::string Pause() {
  return Box("Mash the 'Enter' key!");
}

std::string Prompt(std::string_view name) {
  return "Your choice,\n" + std::string(name) + ">";
}

std::string Visible(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\033') {
      out += "\\e";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace brassvane::testing
