// Guards for the two properties that keep the game fast however it is played: the cost of
// drawing a text grows in proportion to the text, and a long game needs no more memory than
// a short one. Nothing here is timed: the work is counted as heap allocations (how many, and
// how many bytes), the memory as the heap's high-water mark, and the trickling of output as
// the number of pieces handed to the sink, so every run gives the same figures.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "console/input.hpp"
#include "console/output.hpp"
#include "console/random.hpp"
#include "console/style.hpp"
#include "editor/line_editor.hpp"
#include "headquarters/main_menu.hpp"
#include "state/game_state.hpp"
#include "support/console_scope.hpp"
#include "support/reference_render.hpp"
#include "support/session_input.hpp"
#include "support/texts.hpp"

namespace {

// Every allocation of this test program passes through here; only those made while Measure
// runs its work are counted.
struct HeapFigures {
  std::size_t allocations = 0;
  std::size_t bytes = 0;  // allocated in all, freed or not
  std::int64_t live = 0;  // allocated minus freed since counting began
  std::int64_t peak = 0;  // the highest `live` reached
};
HeapFigures* counting = nullptr;

std::size_t BlockSize(void* p) {
#if defined(__GLIBC__)
  return malloc_usable_size(p);
#else
  (void)p;
  return 0;
#endif
}

void* Allocate(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  if (counting != nullptr) {
    const std::size_t n = BlockSize(p);
    ++counting->allocations;
    counting->bytes += n;
    counting->live += static_cast<std::int64_t>(n);
    if (counting->live > counting->peak) counting->peak = counting->live;
  }
  return p;
}

void Release(void* p) noexcept {
  if (p == nullptr) return;
  if (counting != nullptr) counting->live -= static_cast<std::int64_t>(BlockSize(p));
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Release(p);
}

namespace brassvane {
namespace {

// Counts the heap while `work` runs.
HeapFigures Measure(const std::function<void()>& work) {
  HeapFigures figures;
  counting = &figures;
  work();
  counting = nullptr;
  return figures;
}

// A game played in-process: counted, dropped output; draws from a fixed sequence, so that
// the same input plays the same game on every run.
class PerformanceRegression : public ::testing::Test {
 protected:
  void SetUp() override {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "needs the C library's block sizes";
#endif
    ResetGameState();
    console_.Output([this](std::string_view text) {
      ++writes_;
      bytes_ += text.size();
      for (std::size_t at = text.find(kClearScreen); at != std::string_view::npos;
           at = text.find(kClearScreen, at + 1)) {
        ++screens_;
      }
    });
    console_.Draws([this](std::int64_t lo, std::int64_t hi) {
      draw_ = draw_ * 6364136223846793005ULL + 1442695040888963407ULL;
      return lo +
             static_cast<std::int64_t>((draw_ >> 33) % static_cast<std::uint64_t>(hi - lo + 1));
    });
  }

  void TearDown() override {
    ResetGameState();
  }

  // Plays a whole game of at least `answers` answers from `source`.
  void Play(std::unique_ptr<ByteSource> source) {
    ResetGameState();
    draw_ = 0;
    writes_ = bytes_ = screens_ = 0;
    console_.Input(std::move(source));
    RunGame();
    FlushOutput();
  }

  testing::ConsoleScope console_{ColorDepth::TrueColor};
  std::uint64_t draw_ = 0;
  std::size_t writes_ = 0;
  std::size_t bytes_ = 0;
  std::size_t screens_ = 0;
};

struct GrowthCase {
  const char* name;
  std::function<std::string(std::size_t bytes)> make;  // a text of about that many bytes
  std::function<void(const std::string& text)> draw;
};

TEST_F(PerformanceRegression, TenTimesTheTextCostsAtMostTwelveTimesAsMuch) {
  const auto render = [](const Style& style) {
    return [&style](const std::string& text) { Write(Render(style, text, ColorDepth::TrueColor)); };
  };
  const GrowthCase cases[] = {
      {"paragraph wrapped to 75 cells", testing::Words, render(storyStyle)},
      {"one line in a frame as wide", testing::Words, render(borderStyle)},
      {"short lines in a 77-cell box", [](std::size_t n) { return testing::Lines(n / 60); },
       render(storyStyle)},
      {"headquarters screen for a name that long", testing::Words,
       [](const std::string& text) {
         game.PlayerName = text;
         ScreenMachine();
       }},
  };
  for (const GrowthCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeapFigures figures[2];
    std::size_t written[2];
    for (int i = 0; i < 2; ++i) {
      const std::string text = c.make(i == 0 ? 100'000 : 1'000'000);
      bytes_ = 0;
      figures[i] = Measure([&] {
        c.draw(text);
        FlushOutput();
      });
      written[i] = bytes_;
    }
    EXPECT_LE(figures[1].bytes, 12 * figures[0].bytes)
        << "allocated " << figures[0].bytes << " then " << figures[1].bytes << " bytes";
    EXPECT_LE(figures[1].allocations, 12 * figures[0].allocations)
        << figures[0].allocations << " then " << figures[1].allocations << " allocations";
    // What the screen writes is in proportion too, and drawing it does not copy it over and
    // over: the heap it takes is a few times the output at most.
    EXPECT_LE(written[1], 12 * written[0]);
    EXPECT_LE(figures[1].bytes, 8 * written[1]) << "allocated for " << written[1] << " written";
  }
}

TEST_F(PerformanceRegression, ALongGameNeedsNoMoreMemoryThanAShortOne) {
  // A first game brings every buffer and store to its working size, whatever ran before.
  // The input is made as it is read, so that its own length takes no memory.
  Play(std::make_unique<testing::SessionSource>(10'000));
  const HeapFigures shortGame =
      Measure([&] { Play(std::make_unique<testing::SessionSource>(10'000)); });
  const std::size_t shortOutput = bytes_;
  const HeapFigures longGame =
      Measure([&] { Play(std::make_unique<testing::SessionSource>(100'000)); });
  ASSERT_GT(bytes_, 5 * shortOutput) << "the long game did not play much longer";
  // The buffers of input and output and the game state have their full size from the start.
  // The one store that fills as the game goes on, the boxes kept for drawing again, holds at
  // most 64 of them within a fixed budget; the rarer boxes a longer game meets, and the
  // longer numbers on its sheets, change it by some kilobytes. A leak of half a byte per
  // answer would add more than that over the 90,000 answers more.
  constexpr std::int64_t kStoreSettling = 32 << 10;
  EXPECT_LE(longGame.peak, shortGame.peak + kStoreSettling)
      << "peak heap " << shortGame.peak << " after 10,000 answers";
  // Nothing accumulates from one screen to the next.
  EXPECT_LE(longGame.live, shortGame.live + kStoreSettling)
      << "kept " << shortGame.live << " after 10,000 answers";
  EXPECT_LT(shortGame.peak, 1 << 20) << "peak heap of a game";
}

// Hands the game its input one line at a time, as a terminal does.
class LineAtATime final : public ByteSource {
 public:
  explicit LineAtATime(std::size_t answers) : input_(answers) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    ++reads;
    std::size_t n = 0;
    while (n < size) {
      char c;
      if (input_.Read(&c, 1) == 0) break;
      buffer[n++] = c;
      if (c == '\n') break;
    }
    return n;
  }
  static inline std::size_t reads = 0;

 private:
  testing::SessionSource input_;
};

TEST_F(PerformanceRegression, OutputIsWrittenOncePerWaitForThePlayer) {
  LineAtATime::reads = 0;
  Play(std::make_unique<LineAtATime>(2'000));
  ASSERT_GT(screens_, 500u);
  // Everything shown while the game waits for one line goes out in one piece: one write per
  // read of the input, and one at the end.
  EXPECT_LE(writes_, LineAtATime::reads + 1);

  // With all the input at hand the game never waits, and writes only when its buffer is
  // full: far fewer writes than screens.
  Play(std::make_unique<testing::SessionSource>(2'000));
  EXPECT_LE(writes_, screens_ / 10);
}

// An escape sequence that never ends, however long, is dropped as it comes: the editor holds
// a bounded part of it, not the whole, and types nothing of it.
TEST(LineEditorHeap, AnEndlessSequenceKeepsTheHeapSmall) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "needs the C library's block sizes";
#endif
  for (const char parameter : {'1', ' '}) {
    LineEditor editor;
    editor.Begin("> ", 80);
    editor.Feed("Sam\033[");
    const std::string piece(4096, parameter);
    const HeapFigures figures = Measure([&] {
      for (std::size_t fed = 0; fed < (std::size_t{2} << 20); fed += piece.size()) {
        editor.Feed(piece);
      }
    });
    EXPECT_LT(figures.peak, 64 << 10) << "after 2 MiB of '" << parameter << "'";
    EXPECT_EQ(editor.line(), "Sam");
  }
}

// Whatever is typed, the editor's heap stays within a fixed budget: its line, the kill ring,
// the undo lists of the line and of the lines called back, a search, and the view's layout
// are each bounded, and they fit together.
TEST(LineEditorHeap, NoInputTakesTheHeapPastSixteenMebibytes) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "needs the C library's block sizes";
#endif
  const std::string megabyte(1'000'000, 'k');
  const std::string paste = "\033[200~" + megabyte + "\033[201~";
  // Fed as a terminal's reads bring it.
  const auto feed = [](LineEditor& editor, std::string_view keys) {
    for (std::size_t at = 0; at < keys.size(); at += 4096) editor.Feed(keys.substr(at, 4096));
  };
  struct Case {
    const char* what;
    int columns;
    int rows;
    std::function<void(LineEditor&)> type;
  } cases[] = {
      {"ten kills of a megabyte, each undone and done again", 80, 24,
       [&](LineEditor& editor) {
         for (int i = 0; i < 10; ++i) feed(editor, paste + "\x15\x1f\x15");
       }},
      {"a megabyte line in a window of one cell", 1, 1,
       [&](LineEditor& editor) { feed(editor, paste + "\033[H\033[F\x02"); }},
      {"lines called back, each edited to a megabyte", 80, 24,
       [&](LineEditor& editor) {
         for (int i = 0; i < 8; ++i) feed(editor, "\033[A" + paste + "\x01\x0b");
       }},
      {"a megabyte yanked a hundred times, then 16 MiB pasted into a search", 80, 24,
       [&](LineEditor& editor) {
         feed(editor, paste + "\x15");
         for (int i = 0; i < 100; ++i) feed(editor, "\x19\x15");
         feed(editor, paste + "\x12\033[200~");
         for (int i = 0; i < 16; ++i) feed(editor, std::string(std::size_t{1} << 20, 'k'));
         feed(editor, "\033[201~\x07");
       }},
  };
  for (const Case& c : cases) {
    std::optional<LineEditor> editor;
    const HeapFigures figures = Measure([&] {
      editor.emplace();
      // A history of long lines first, as a long game leaves it.
      for (std::size_t i = 0; i < LineEditor::kHistoryLimit; ++i) {
        editor->Begin("> ", c.columns, c.rows);
        editor->Feed(std::string(LineEditor::kHistoryLineLimit - 8, 'h') + std::to_string(i) +
                     "\r");
        editor->TakeLine();
      }
      editor->Begin("> ", c.columns, c.rows);
      c.type(*editor);
    });
    EXPECT_LT(figures.peak, std::int64_t{16} << 20) << c.what;
    EXPECT_EQ(editor->progress(), LineEditor::Phase::kEditing) << c.what;
  }
}

}  // namespace
}  // namespace brassvane
