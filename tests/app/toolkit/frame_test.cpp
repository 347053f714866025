// The frame, status lines, prompt row and pop-up boxes drawn on a headless
// screen and read back as text and cells.
#include <gtest/gtest.h>

#include "app/settings/DEVICE.h"
#include "app/settings/HOUSEVAR.h"
#include "app/toolkit/FRAME.h"
#include "app/toolkit/POPUP.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/SCRDISP.h"
#include "app/toolkit/STATUS.h"
#include "platform/text/TEXTUTIL.h"
#include "screen_fixture.h"

namespace qv {
namespace {

using testing::ScreenTest;

// Built in a loop because the dash takes several bytes in UTF-8, so the string constructor that
// repeats one char cannot make it.
const std::string kRule = [] {
  std::string s;
  for (int i = 0; i < 100; ++i) s += "\u2014";  // the em dash, code 151
  return s;
}();

class FrameTest : public ScreenTest {
 protected:
  // The tests assign shared house variables such as ODATE and HNAME, which would otherwise still
  // be set in the next test.
  void TearDown() override {
    CLEARHOUSEVARS();
    ScreenTest::TearDown();
  }
};

TEST_F(FrameTest, BordersDrawTheWholeFrame) {
  // Set before BORDERS, which writes this name into the status line.
  CNAME(1, 1, "Ann Smith Stocktaking");
  BORDERS();
  EXPECT_EQ(row(0), "      Quorvel Ver 4.40.33");
  EXPECT_EQ(row(1), " " + headerDateText(Date::today()));
  EXPECT_EQ(row(2), kRule);
  // The name takes columns 1 to 21, and 22 blanks bring the key text to column 44, directly above
  // the calculator text on the next row.
  EXPECT_EQ(row(35), " Ann Smith Stocktaking" + std::string(22, ' ') + "F1 Helpline");
  EXPECT_EQ(row(36), std::string(44, ' ') + "F5 Calculator" + std::string(18, ' ') +
                         DEVICETEXT(PRINTDEVICE()));
  EXPECT_EQ(TODAYSDATE(), Date::today());
  EXPECT_EQ(attr(0, 0), slot(2));
  EXPECT_EQ(attr(0, 40), slot(1));
  EXPECT_EQ(attr(35, 0), slot(2));
  EXPECT_EQ(screen::colour(), CCOLOUR(2));
}

TEST_F(FrameTest, HeadingIsCentredBetweenThePanels) {
  BORDERS();
  screen::say(10, 5, "old text");
  HEADING("Opening Menu");
  // The heading has columns 31 to 68, up to where the house panel starts at 69.
  EXPECT_EQ(cells(1, 31, 38), centre("Opening Menu", 38));
  EXPECT_EQ(attr(1, 40), slot(4));
  EXPECT_EQ(row(10), "");  // the work area was cleared
  HEADING("Second", false);
  // All 38 columns are compared, so letters left from the longer first heading would show.
  EXPECT_EQ(cells(1, 31, 38), centre("Second", 38));
}

TEST_F(FrameTest, OpenHouseStatusLine) {
  BORDERS();
  // The closing date is not counted, so 30 to 31 March is 1 day.
  ODATE = Date::fromYMD(2024, 3, 30);
  CDATE = Date::fromYMD(2024, 3, 31);
  // The spaces around the initials must be trimmed before the colon is added.
  INITIALS = " JB  ";
  AUDIT1("Jones Audits Ltd");
  STOCKTYPE(2);
  FOODTRADING(true);
  HOUSETYPE(2);
  DISDATES();
  EXPECT_EQ(cells(35, 1, 40), padRight("Period 30/03/24 to 31/03/24  1 Day", 40));
  EXPECT_EQ(cells(35, 75, 12), "Food GP Only");
  EXPECT_EQ(cells(35, 88, 6), "Multi ");
  EXPECT_EQ(cells(36, 1, 31), padRight("JB: Jones Audits Ltd", 31));

  // An empty opening date shows as blanks between the slashes and leaves out the number of days.
  // Without initials the colon goes too. The texts are compared at full width, so remains of the
  // longer first status would be caught.
  ODATE = Date();
  INITIALS = "";
  STOCKTYPE(3);
  FOODTRADING(false);
  HOUSETYPE(1);
  DISDATES();
  EXPECT_EQ(cells(35, 1, 40), padRight("Period   /  /   to 31/03/24", 40));
  EXPECT_EQ(cells(35, 75, 12), "GP Only     ");
  EXPECT_EQ(cells(35, 88, 6), "Single");
  EXPECT_EQ(cells(36, 1, 31), padRight("Jones Audits Ltd", 31));
}

TEST_F(FrameTest, HousePanel) {
  HNAME = "The Red Lion";
  LOCTN = "Oxford";
  HOUSE("123");
  HOUSELOC();
  // The name and the town both start five columns into the panel, the town under the name.
  EXPECT_EQ(cells(0, 69, 31), padRight(" 123 The Red Lion", 31));
  EXPECT_EQ(cells(1, 69, 31), padRight("     Oxford", 31));
  COPYRIGHTNOTICE();
  EXPECT_EQ(cells(0, 69, 31), std::string(31, ' '));
  EXPECT_EQ(attr(1, 69), slot(2));
}

TEST_F(FrameTest, PromptRowIsCentredInSlotSeven) {
  // A leading X is not shown: it asks for the rest of the text to be wrapped in the please-wait
  // message.
  EXPECT_TRUE(PROMPTTHIS("X Saving"));
  // The message is 35 characters, so centring puts 32 blanks before it and it ends at 67. The
  // padding after that is cut off, as row() gives no trailing blanks.
  EXPECT_EQ(row(37), centre("<< Please wait a moment   Saving >>", 100).substr(0, 67));
  EXPECT_EQ(attr(37, 0), slot(7));
  PROMPTTHIS("Enter the code");
  EXPECT_EQ(trim(row(37)), "Enter the code");
}

TEST_F(FrameTest, ClearBetweenKeepsTheLinesOfAGrid) {
  screen::box(5, 10, 9, 30, screen::Frame::Single, slot(9));
  screen::vline(20, 5, 9, screen::Frame::Single, slot(9));
  screen::say(7, 12, "12345");
  screen::say(7, 22, "678");
  const std::string lines = row(5);
  // The area cleared is larger than the grid on every side. Line characters must stay while the
  // figures between them go.
  CLEARBETWEEN(4, 0, 10, 99);
  EXPECT_EQ(row(5), lines);
  EXPECT_EQ(row(7), std::string(10, ' ') + "\u2502" + std::string(9, ' ') + "\u2502" +
                        std::string(9, ' ') + "\u2502");
  EXPECT_EQ(attr(7, 12), slot(1));
}

TEST_F(FrameTest, PopupBoxPutsBackBoxAndShadow) {
  BORDERS();
  screen::say(10, 10, "text under the box and its shadow margin");
  const std::string before = screen::snapText();
  // The text snapshot compares characters only; this image also holds the attributes, so a shadow
  // colour left behind would be noticed.
  const screen::Image all = screen::save(0, 0, 37, 99);
  {
    // The box lives for this block only, and its destructor puts the screen back.
    PopupBox box(8, 12, 14, 40);
    EXPECT_EQ(screen::cursorRow(), 9);
    EXPECT_EQ(screen::cursorCol(), 13);
    EXPECT_EQ(attr(10, 13), slot(15));
    EXPECT_EQ(cells(10, 12, 29), std::string(29, ' '));
    // The shadow darkens two columns to the right and one row below.
    EXPECT_EQ(attr(10, 41), screen::parseColour(defaultShadowColour()));
    // Row 15 is the one just below the bottom edge at row 14.
    EXPECT_EQ(attr(15, 20), screen::parseColour(defaultShadowColour()));
    EXPECT_EQ(screen::cell(10, 41).ch, 'o');  // the shadow keeps the characters
  }
  EXPECT_EQ(screen::snapText(), before);
  EXPECT_EQ(screen::save(0, 0, 37, 99).cells, all.cells);
}

TEST_F(FrameTest, ShadowColourFollowsThePromptColour) {
  // In these cases the shadow's background is the text letter of slot 7 without its plus. Spaces,
  // lower case and the pair after the comma make no difference.
  CCOLOUR(7, "W+/N");
  EXPECT_EQ(defaultShadowColour(), "N+/W");
  CCOLOUR(7, " w / n ,N/W");
  EXPECT_EQ(defaultShadowColour(), "N+/W");
  CCOLOUR(7, "N/W");
  EXPECT_EQ(defaultShadowColour(), "N+/N");
}

TEST_F(FrameTest, ScreenDisplayPagesRows) {
  const std::vector<ScreenColumn> columns = {{0, "Code"}, {10, "Name"}, {30, ""}};
  std::vector<DisplayRow> rows;
  // The fifth row carries LOSS so that its special colour can be checked: it lands on screen row 8
  // and must be in slot 10.
  for (int i = 1; i <= 23; ++i) rows.push_back({std::to_string(i), i == 5 ? " LOSS" : "x"});
  captureOnF12();
  // A single page closes on any key, so Enter is enough after the shot.
  keys({"F12", "Enter"});
  SCREENDISPLAY(columns, rows, false);
  EXPECT_EQ(trim(shotRow(0, 37)), "Page 1 of 1 - Press any key to exit");
  EXPECT_EQ(shotRow(0, 3), "   Code" + std::string(11, ' ') + "Name");
  EXPECT_EQ(shotRow(0, 4), " 1         x");
  EXPECT_EQ(shotRow(0, 26), " 23        x");  // 23 rows on one page
  EXPECT_EQ(shot(0, 8, 11).attr, slot(10));
  EXPECT_EQ(row(4), "");  // the work area is cleared on leaving
  EXPECT_EQ(trim(row(37)), "<< Please wait a moment >>");

  // 50 rows are 3 pages: forward, back and forward again, then leave at the end.
  rows.clear();
  for (int i = 1; i <= 50; ++i) rows.push_back({std::to_string(i), "y"});
  // The pages seen are 2, 1 and, after two steps, 3, with a shot at each. On the last page "x"
  // leaves.
  keys({"PgDn", "F12", "Up", "F12", "Down", "Down", "F12", "x"});
  SCREENDISPLAY(columns, rows, false);
  // The shot from the first display still counts, so the new ones are numbers 1 to 3.
  ASSERT_EQ(shotCount(), 4u);
  EXPECT_EQ(trim(shotRow(1, 37)),
            "Page 2 of 3 - Press [PgUp][Up] [PgDn][Enter][Down]  or [Esc] to exit");
  EXPECT_EQ(shotRow(1, 4), " 24        y");
  EXPECT_EQ(trim(shotRow(2, 37)).substr(0, 11), "Page 1 of 3");
  EXPECT_EQ(trim(shotRow(3, 37)).substr(0, 11), "Page 3 of 3");
  // Pages hold 23 rows, from screen row 4 to 26. Two full pages take 46 of the 50, so the last has
  // four and row 50 stands on screen row 7.
  EXPECT_EQ(shotRow(3, 7), " 50        y");
  EXPECT_EQ(shotRow(3, 8), "");  // the short last page is padded with blank rows
}

}  // namespace
}  // namespace qv
