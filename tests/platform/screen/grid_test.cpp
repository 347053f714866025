/*
 * Draws on a headless screen and reads the result back, as rows of a text snapshot or as single
 * cells with their colours. The screen is shared state behind free functions, so the fixture opens
 * it before a test and closes it afterwards; the colour parsing test works on values alone and
 * opens no screen. Snapshot rows carry no trailing blanks, so expected rows end at their last
 * visible character.
 */
#include "platform/screen/screen.h"

#include <gtest/gtest.h>

#include <sstream>

namespace sc = qv::screen;

namespace {

struct Grid : ::testing::Test {
  void SetUp() override {
    sc::Options o;
    o.device = sc::Device::Headless;
    o.exitOnScriptEnd = false;
    sc::open(o);
  }
  void TearDown() override { sc::close(); }
  static std::string line(int row) {
    std::istringstream in(sc::snapText());
    std::string l;
    for (int i = 0; i <= row; ++i) std::getline(in, l);
    return l;
  }
};

TEST(Colour, LetterCodesBrightBlinkInverseAndParts) {
  struct Case {
    const char* spec;
    int part;
    // A + adds 8 to the foreground and a * adds 8 to the background, wherever in the pair they
    // stand: W/B+ is 7 + 8 = 15 on 1. Parts are counted from 0 between commas, and a missing later
    // part gives 0 on 7.
    int fg, bg;
  } cases[] = {
      {"W/N", 0, 7, 0},        {"W+/B", 0, 15, 1},     {"N/BG", 0, 0, 3},   {"GR+/RB", 0, 14, 5},
      {"R/W*", 0, 4, 15},      {"+W/B", 0, 15, 1},     {"W/B+", 0, 15, 1},  {"*N/R", 0, 0, 12},
      {"I", 0, 0, 7},          {"I/W+", 0, 8, 7},      {"I/R", 0, 0, 4},    {" w+ / b ", 0, 15, 1},
      {"GB/RG", 0, 3, 6},      {"N+/W,W+/R", 1, 15, 4}, {"W/B", 1, 0, 7}, {"W/B,,N/G", 2, 0, 2},
      {"W/B,N/W,,,", 4, 0, 7}, {"", 0, 7, 0},          {"R", 0, 4, 0},      {"15/1", 0, 15, 1},
  };
  for (const auto& c : cases) {
    sc::Attr a = sc::parseColour(c.spec, c.part);
    EXPECT_EQ(a.fg, c.fg) << c.spec << " part " << c.part;
    EXPECT_EQ(a.bg, c.bg) << c.spec << " part " << c.part;
  }
  EXPECT_EQ(sc::colourText({15, 1}), "W+/B");
  EXPECT_EQ(sc::colourText({6, 11}), "GR/BG*");
}

TEST_F(Grid, SayWritesInTheCurrentColourCutsAtTheEdgeAndMovesTheCursor) {
  sc::ColourGuard g("GR+/B,W/R");
  // Five of the seven letters fit, in columns 95 to 99, yet the cursor moves by the full length:
  // 95 + 7 = 102.
  sc::say(1, 95, "abcdefg");
  EXPECT_EQ(line(1), std::string(95, ' ') + "abcde");
  EXPECT_EQ(sc::cell(1, 95).attr, (sc::Attr{14, 1}));
  EXPECT_EQ(sc::cursorRow(), 1);
  EXPECT_EQ(sc::cursorCol(), 102);
  sc::say(2, 0, "x", sc::colourAttr(sc::Enhanced));
  EXPECT_EQ(sc::cell(2, 0).attr, (sc::Attr{7, 4}));
  sc::setPos(3, 4);
  sc::out("hi");
  EXPECT_EQ(line(3), "    hi");
}

TEST_F(Grid, TextMapsToUnicodeAtTheEdge) {
  sc::say(0, 0, "\x97\x97 \x80 caf\xE9 \x18\x19\x1A\x1B \xB7");
  EXPECT_EQ(line(0), "—— € café ↑↓→← ·");
}

TEST_F(Grid, BoxesShadowsAndClearTextKeepTheGraphics) {
  sc::Attr a = sc::parseColour("W/B");
  sc::box(2, 2, 5, 8, sc::Frame::Single, a);
  sc::say(3, 4, "12");
  sc::box(2, 10, 4, 14, sc::Frame::Double, a);
  EXPECT_EQ(line(2), "  ┌─────┐ ╔═══╗");
  EXPECT_EQ(line(3), "  │ 12  │ ║   ║");
  EXPECT_EQ(line(5), "  └─────┘");
  sc::shadow(2, 2, 5, 8, sc::parseColour("N+/N"));
  EXPECT_EQ(sc::cell(3, 9).attr, (sc::Attr{8, 0}));
  EXPECT_EQ(sc::cell(6, 4).attr, (sc::Attr{8, 0}));
  EXPECT_EQ(sc::cell(6, 3).attr, (sc::Attr{7, 0}));  // the shadow starts two columns in
  EXPECT_EQ(sc::cell(2, 9).attr, (sc::Attr{7, 0}));  // and one row down
  // Blanks the 12 but keeps the frame, whose cells are marked graphic; the clear() further down
  // removes both.
  sc::clearText(2, 0, 5, 20, sc::parseColour("W/N"));
  EXPECT_EQ(line(3), "  │     │ ║   ║");
  EXPECT_TRUE(sc::cell(2, 2).graphic);
  sc::clear(2, 0, 5, 20);
  EXPECT_EQ(line(2), "");
}

TEST_F(Grid, ScrollMovesTheAreaAndClearsWhatItLeaves) {
  const char* text[] = {"abcd", "efgh", "ijkl", "mnop"};
  for (int r = 0; r < 4; ++r) sc::say(r, 0, text[r]);
  // Positive counts move the area up or left, negative ones down or right. Column 0 lies outside
  // this area, so row 0 keeps its a and takes fgh from row 1.
  sc::scroll(0, 1, 3, 3, 1, 0, {7, 0});
  EXPECT_EQ(line(0), "afgh");
  EXPECT_EQ(line(3), "m");
  sc::scroll(0, 0, 3, 3, -2, 0, {7, 0});
  EXPECT_EQ(line(1), "");
  EXPECT_EQ(line(2), "afgh");
  EXPECT_EQ(line(3), "ejkl");
  sc::scroll(2, 0, 2, 3, 0, 1, {7, 0});
  EXPECT_EQ(line(2), "fgh");
  sc::scroll(3, 0, 3, 3, 0, -1, {7, 0});
  EXPECT_EQ(line(3), " ejk");
}

TEST_F(Grid, SavedRegionsPutScreenCursorAndColourBack) {
  sc::say(10, 10, "under");
  std::string before = sc::snapText();
  {
    // The destructor puts back area, cursor and colour at the closing brace; column 15 is where
    // say() had left the cursor, 10 + 5.
    sc::SavedRegion r(9, 9, 12, 20);
    sc::setColour("R/W");
    sc::box(9, 9, 12, 20, sc::Frame::Double, {0, 7});
    sc::setPos(0, 0);
  }
  EXPECT_EQ(sc::snapText(), before);
  EXPECT_EQ(sc::colour(), "W/N,N/W,N/N,N/N,N/W");
  EXPECT_EQ(sc::cursorCol(), 15);
  sc::Image img = sc::save(10, 10, 10, 14);
  sc::restore(img, 20, 0);
  EXPECT_EQ(line(20), "under");
}

TEST_F(Grid, SizeChangesKeepWhatFits) {
  sc::say(0, 0, "keep");
  sc::setSize(30, 80);
  EXPECT_EQ(sc::maxRow(), 29);
  EXPECT_EQ(sc::maxCol(), 79);
  EXPECT_EQ(line(0), "keep");
}

}  // namespace
