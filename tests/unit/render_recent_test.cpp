// The store of recent renderings must give exactly what rendering anew gives: for every
// shape of join, at every depth, on first sight and when drawn again, and never a result of
// one style or depth for another.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/recent_boxes.hpp"
#include "console/style.hpp"
#include "support/console_scope.hpp"
#include "support/harness.hpp"
#include "support/reference_render.hpp"
#include "support/texts.hpp"

namespace brassvane {
namespace {

constexpr ColorDepth kDepths[] = {ColorDepth::None, ColorDepth::Ansi16, ColorDepth::Ansi256,
                                  ColorDepth::TrueColor};

std::string Joined(const Style& leftStyle, std::string_view left, const Style& rightStyle,
                   std::string_view right, ColorDepth depth) {
  std::string out;
  JoinRecent(leftStyle, left, rightStyle, right, depth,
             [&](std::string_view piece) { out += piece; });
  return out;
}

struct JoinCase {
  const char* name;
  std::string left;
  std::string right;
};

TEST(RenderRecent, JoinsAndBoxesAreThoseRenderedAnew) {
  const testing::ConsoleScope console;  // and so an empty store of recent boxes
  const std::string longName = testing::Words(70'000);
  const JoinCase cases[] = {
      {"right taller", "MAIN MENU\n\n(H)it\n", "a\nb\nc\nd\ne\nf\ng"},
      {"left taller", "a\nb\nc\nd\ne\nf\ng", "Name\nHit Points: 200"},
      {"same height", "ab\ncd", "x\ny"},
      {"empty texts", "", ""},
      {"wide characters", "\xe6\x9d\xb1\xe4\xba\xac", "x\n\xe6\x9d\xb1"},
      {"too large to keep", "MAIN MENU\n\n(H)it\n", "Name\n" + longName + "\nHit Points: 200"},
  };
  for (const JoinCase& c : cases) {
    for (ColorDepth depth : kDepths) {
      SCOPED_TRACE(std::string(c.name) + ", depth " + std::to_string(static_cast<int>(depth)));
      const std::string want = JoinSideBySide(RenderBlock(borderStyle, c.left, depth),
                                              RenderBlock(statsStyle, c.right, depth));
      for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(testing::Visible(Joined(borderStyle, c.left, statsStyle, c.right, depth)),
                  testing::Visible(want))
            << "pass " << pass;
        EXPECT_EQ(RenderRecent(pinkStyle, c.right, depth), Render(pinkStyle, c.right, depth));
      }
    }
  }
}

TEST(RenderRecent, KeepsStylesAndDepthsApart) {
  const testing::ConsoleScope console;  // and so an empty store of recent boxes
  // The same text drawn in turn in styles that differ in one property only, and at each
  // depth: each result must be its own.
  Style narrow = storyStyle;
  narrow.width = 20;
  Style plainFrame = storyStyle;
  plainFrame.frameForeground = Color{};
  const Style* styles[] = {&storyStyle, &narrow, &plainFrame, &propertyStyle, &redStyle};
  const std::string text = "Price: a rather long line that the narrow style has to wrap";
  for (int round = 0; round < 2; ++round) {
    for (const Style* style : styles) {
      for (ColorDepth depth : kDepths) {
        EXPECT_EQ(RenderRecent(*style, text, depth), Render(*style, text, depth));
      }
    }
  }
}

TEST(RenderRecent, ATextChangedInPlaceIsDrawnAnew) {
  const testing::ConsoleScope console;  // and so an empty store of recent boxes
  // The sheets are rebuilt in the same string; only the middle digits change.
  std::string sheet = "Name: X\nHit Points: 200\nMoney: $1800";
  const std::string first(RenderRecent(statsStyle, sheet, ColorDepth::TrueColor));
  sheet[sheet.size() - 3] = '9';
  EXPECT_EQ(RenderRecent(statsStyle, sheet, ColorDepth::TrueColor),
            Render(statsStyle, sheet, ColorDepth::TrueColor));
  EXPECT_NE(RenderRecent(statsStyle, sheet, ColorDepth::TrueColor), first);
}

// A store with room for two boxes of one short line in `border` (76 bytes each at no colour).
TEST(RecentBoxes, ASmallBudgetEvictsTheLeastRecentlyUsed) {
  RecentBoxes store(200);
  auto draw = [&](std::string_view text) {
    EXPECT_EQ(store.Render(borderStyle, text, ColorDepth::None),
              Render(borderStyle, text, ColorDepth::None));
  };
  draw("box AAAA");
  draw("box BBBB");
  draw("box AAAA");  // used again: B is now the older
  draw("box CCCC");
  EXPECT_TRUE(store.Holds(borderStyle, "box AAAA", ColorDepth::None));
  EXPECT_FALSE(store.Holds(borderStyle, "box BBBB", ColorDepth::None));
  EXPECT_TRUE(store.Holds(borderStyle, "box CCCC", ColorDepth::None));
  EXPECT_EQ(store.StoredResults(), 2u);
  EXPECT_LE(store.StoredBytes(), 200u);

  // A box larger than the whole budget is drawn all the same, and pushes nothing out.
  draw("a box far too wide to be kept in a store of two hundred bytes, at no colour at all");
  EXPECT_EQ(store.StoredResults(), 2u);
  EXPECT_TRUE(store.Holds(borderStyle, "box CCCC", ColorDepth::None));
  // An evicted box drawn again is the box rendered anew.
  draw("box BBBB");
  EXPECT_LE(store.StoredBytes(), 200u);
}

TEST(RecentBoxes, HoldsAtMostSixtyFourBoxes) {
  RecentBoxes store;
  for (int i = 0; i <= 64; ++i)
    store.Render(redStyle, "box " + std::to_string(i), ColorDepth::None);
  EXPECT_EQ(store.StoredResults(), 64u);
  EXPECT_FALSE(store.Holds(redStyle, "box 0", ColorDepth::None));
  EXPECT_TRUE(store.Holds(redStyle, "box 64", ColorDepth::None));
  // Another style or depth is another box.
  EXPECT_FALSE(store.Holds(greenStyle, "box 64", ColorDepth::None));
  EXPECT_FALSE(store.Holds(redStyle, "box 64", ColorDepth::TrueColor));
}

// Texts of up to 4096 bytes are kept, a box's or the two of a join together; one byte more is
// drawn anew every time. Uncoloured and unframed, every result here is small enough to keep.
TEST(RecentBoxes, KeepsTextsOfUpTo4096Bytes) {
  const std::string limit(4096, 'a');
  const std::string past(4097, 'a');
  RecentBoxes store;
  EXPECT_EQ(store.Render(redStyle, limit, ColorDepth::None), limit);
  EXPECT_EQ(store.Render(redStyle, past, ColorDepth::None), past);
  EXPECT_TRUE(store.Holds(redStyle, limit, ColorDepth::None));
  EXPECT_FALSE(store.Holds(redStyle, past, ColorDepth::None));
  EXPECT_EQ(store.StoredResults(), 1u);

  std::string joined;
  const auto join = [&](std::size_t left, std::size_t right) {
    joined.clear();
    store.Join(redStyle, std::string(left, 'l'), greenStyle, std::string(right, 'r'),
               ColorDepth::None, [&](std::string_view piece) { joined += piece; });
  };
  join(2048, 2048);
  EXPECT_EQ(joined, std::string(2048, 'l') + std::string(2048, 'r'));
  EXPECT_EQ(store.StoredResults(), 2u);
  join(2048, 2049);
  EXPECT_EQ(joined, std::string(2048, 'l') + std::string(2049, 'r'));
  EXPECT_EQ(store.StoredResults(), 2u);
}

}  // namespace
}  // namespace brassvane
