// The menu engine on a headless screen: where DISPMENU puts its box and items,
// and every way of choosing (digit, letter, arrows, click, Esc, right click, the
// close mark, Home) in DISPMENU and MENUCHOICE.
#include <gtest/gtest.h>

#include "app/toolkit/DISPMENU.h"
#include "platform/text/TEXTUTIL.h"
#include "screen_fixture.h"

namespace qv {
namespace {

using testing::ScreenTest;

// Five items, the longest of 31 characters: on 100 columns and 38 rows the box
// runs from (12, 28) to (24, 71) and the items stand at column 32.
const MenuItems kFive = {"Stocktaking Figures", "Reports", "Information",
                         "Year to Date, History, etc.", "Purchases Next Stocktake Extras"};

class MenuTest : public ScreenTest {};

TEST_F(MenuTest, BoxAndItemGeometry) {
  const MenuBox b = menuBox(5, 31, 17);
  EXPECT_EQ(b.top, 12);
  EXPECT_EQ(b.bottom, 24);
  EXPECT_EQ(b.left, 28);
  EXPECT_EQ(b.right, 71);
  EXPECT_EQ(b.itemCol, 32);

  captureOnF12();
  keys({"F12", "Esc"});
  EXPECT_EQ(DISPMENU(2, kFive), kMenuEsc);
  ASSERT_EQ(shotCount(), 1u);
  EXPECT_EQ(shotRow(0, 14), std::string(32, ' ') + " 1        Stocktaking Figures");
  EXPECT_EQ(shotRow(0, 16), std::string(32, ' ') + " 2              Reports");
  EXPECT_EQ(shotRow(0, 22), std::string(32, ' ') + " 5  Purchases Next Stocktake Extras");
  EXPECT_EQ(shotRow(0, 15), "");
  // The border cells carry the box's colour from column 28 to 71, the shadow
  // follows to the right, and the close mark sits in the top border.
  const screen::Attr border = screen::parseColour("I/" + CCOLOUR(15).substr(0, CCOLOUR(15).find('/')));
  EXPECT_EQ(shot(0, 13, 28).attr, border);
  EXPECT_EQ(shot(0, 13, 71).attr, border);
  EXPECT_EQ(shot(0, 13, 29).attr, slot(15));
  EXPECT_NE(shot(0, 13, 27).attr, border);
  EXPECT_EQ(shot(0, 12, 70).ch, 0xB7);
  // The current choice is lit, the others are not.
  EXPECT_EQ(shot(0, 16, 33).attr, slot(6));
  EXPECT_EQ(shot(0, 14, 33).attr, slot(5));
  // Leaving puts the screen back; the prompt row keeps the menu's prompt.
  const auto after = lines();
  for (int r = 0; r < 37; ++r) EXPECT_EQ(after[static_cast<size_t>(r)], "") << r;
}

TEST_F(MenuTest, ChoosingByKeys) {
  struct Case { std::vector<std::string> script; int current; int result; } cases[] = {
      {{"3"}, 1, 3},
      {{"7", "0"}, 1, 0},                   // no item 7: ignored
      {{"Esc"}, 1, 0},
      {{"Home"}, 1, 50},
      {{"~"}, 1, 50},
      {{"Enter"}, 0, 1},                    // a current choice below 1 lights item 1
      {{"Enter"}, 9, 1},                    // and one past the last item too
      {{"Down", "Down", "Enter"}, 1, 3},
      {{"Up", "Enter"}, 1, 5},              // wraps to the last
      {{"Down", "Enter"}, 5, 1},            // and back to the first
      {{"Right", "Left", "Left", "Enter"}, 3, 2},
      {{"End", "Enter"}, 2, 5},
      {{"rclick 5 5"}, 1, 0},
      {{"PgDn", "x", "F3", "2"}, 1, 2},     // other keys are ignored
  };
  for (const auto& c : cases) {
    keys(c.script);
    EXPECT_EQ(DISPMENU(c.current, kFive), c.result) << c.script.front();
  }
}

TEST_F(MenuTest, LettersChooseItemsTenToSixteen) {
  MenuItems sixteen;
  for (int i = 1; i <= 16; ++i) sixteen.push_back("Item " + std::to_string(i));
  struct Case { const char* key; int result; } cases[] = {
      {"a", 10}, {"B", 11}, {"c", 12}, {"h", 13}, {"#", 13}, {"P", 14}, {"q", 15}, {"X", 16},
      {":", 10}, {"@", 16},
  };
  for (const auto& c : cases) {
    keys({std::string("type ") + c.key});
    EXPECT_EQ(DISPMENU(1, sixteen, 20), c.result) << c.key;
  }
}

TEST_F(MenuTest, ItemsWithoutTextAreDropped) {
  captureOnF12();
  keys({"F12", "2"});
  EXPECT_EQ(DISPMENU(1, {"A", std::nullopt, "C"}), 2);
  // Two items around row 17: the box from row 15, the items on rows 17 and 19.
  EXPECT_EQ(shotRow(0, 17), std::string(47, ' ') + " 1  A");
  EXPECT_EQ(shotRow(0, 19), std::string(47, ' ') + " 2  C");
}

TEST_F(MenuTest, Clicks) {
  // Box (12, 28)-(24, 71); items on rows 14, 16, ... from column 32, 36 wide.
  struct Case { std::vector<std::string> script; int result; } cases[] = {
      {{"click 16 40"}, 2},
      {{"click 22 32"}, 5},
      {{"click 22 67"}, 5},                 // the last cell of the entry
      {{"click 22 68", "click 15 40", "Esc"}, 0},  // past the entry, between rows: nothing
      {{"click 12 70"}, 0},                 // the close mark
      {{"click 12 71"}, 0},
      {{"click 12 72"}, 0},
      {{"click 12 69", "4"}, 4},            // left of the mark: nothing
  };
  for (const auto& c : cases) {
    keys(c.script);
    EXPECT_EQ(DISPMENU(1, kFive), c.result) << c.script.front();
  }
}

TEST_F(MenuTest, ThePromptNamesTheItems) {
  captureOnF12();
  keys({"F12", "Esc"});
  DISPMENU(1, kFive);
  EXPECT_EQ(trim(shotRow(0, 37)), "Select an option number [1] to [5] or [Esc] to Exit");
}

// MENUCHOICE over entries the caller drew, some hidden.
class MenuChoiceTest : public ScreenTest {
 protected:
  std::vector<MenuEntry> entries = {
      {" 1   First ", kHiddenRow, 10}, {" 2   Second", 6, 10}, {" 3   Third ", 8, 10},
      {" 4   Fourth", 10, 10},         {" 5   Fifth ", kHiddenRow, 10},
  };
};

TEST_F(MenuChoiceTest, HiddenEntriesArePassedOverAndCannotBeChosen) {
  struct Case { std::vector<std::string> script; int current; int result; } cases[] = {
      {{"Up", "Enter"}, 2, 4},
      {{"Down", "Enter"}, 4, 2},
      {{"End", "Enter"}, 2, 4},
      {{"1", "5", "3"}, 2, 3},
      {{"Enter"}, 1, 2},  // a hidden current entry gives way to the first shown
  };
  for (const auto& c : cases) {
    keys(c.script);
    EXPECT_EQ(MENUCHOICE(c.current, entries), c.result) << c.script.front();
  }
}

TEST_F(MenuChoiceTest, ArrowsAndAltKeysReturnWhenAsked) {
  MenuChoiceOptions arrows;
  arrows.arrowsReturn = true;
  keys({"Right"});
  EXPECT_EQ(MENUCHOICE(2, entries, arrows), 1004);
  keys({"rclick 3 3"});
  EXPECT_EQ(MENUCHOICE(2, entries, arrows), 0);
  keys({"Space"});
  EXPECT_EQ(MENUCHOICE(2, entries, arrows), 1032);

  MenuChoiceOptions alt;
  alt.altKeys = true;
  keys({"Alt+S"});
  EXPECT_EQ(MENUCHOICE(2, entries, alt), 287);
  keys({"Alt+N"});
  EXPECT_EQ(MENUCHOICE(2, entries, alt), 305);
  keys({"Alt+R", "Esc"});
  EXPECT_EQ(MENUCHOICE(2, entries), 0);  // not allowed: ignored
}

TEST_F(MenuChoiceTest, MovingTheHighlightRedrawsBothEntries) {
  drawMenuEntries(entries, 2);
  EXPECT_EQ(attr(6, 12), slot(6));
  EXPECT_EQ(attr(8, 12), slot(5));
  captureOnF12();
  keys({"Down", "F12", "Esc"});
  MENUCHOICE(2, entries);
  EXPECT_EQ(shot(0, 6, 12).attr, slot(5));
  EXPECT_EQ(shot(0, 8, 12).attr, slot(6));
  EXPECT_EQ(shotRow(0, 8), std::string(10, ' ') + " 3   Third");
  EXPECT_EQ(shotRow(0, 2), "");  // hidden entries are never drawn
}

}  // namespace
}  // namespace qv
