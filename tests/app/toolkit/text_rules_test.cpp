// The text rules of the frame, the prompt row and the paged display, and the
// state machines of the grid paging and the step dialogues.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/toolkit/DISPMENU.h"
#include "app/toolkit/GRIDPAGE.h"
#include "app/toolkit/PROMPT.h"
#include "app/toolkit/SCRDISP.h"
#include "app/toolkit/STATUS.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "platform/text/TEXTUTIL.h"

namespace qv {
namespace {

namespace key = screen::key;

// Checks text builders that need no open screen, then the paging and step logic as plain state
// changes. The text tests compare tables of inputs with exact strings, down to double blanks. The
// grid tests call KEYLAST with a key and read the GridPaging state; where a redraw is asked for,
// the test plays the screen's part by setting drawn, moving current on and calling EMPTYSPACE. The
// last test repeats the moves with a real table, whose record must follow the item.
TEST(HeaderDate, OrdinalsAndTheLongWeekdayCut) {
  struct Case { int y, m, d; const char* text; } cases[] = {
      {2022, 9, 21, "Wed 21st September 2022"},  // 29 characters in full
      {2022, 6, 1, "Wednesday 1st June 2022"},
      {2024, 3, 2, "Saturday 2nd March 2024"},
      {2024, 3, 3, "Sunday 3rd March 2024"},
      {2024, 3, 11, "Monday 11th March 2024"},
      {2024, 3, 12, "Tuesday 12th March 2024"},
      {2024, 3, 13, "Wednesday 13th March 2024"},
      {2024, 1, 22, "Monday 22nd January 2024"},
      {2024, 1, 23, "Tuesday 23rd January 2024"},
      {2024, 1, 31, "Wednesday 31st January 2024"},
      {2023, 9, 23, "Saturday 23rd September 2023"},  // 28: not cut
  };
  for (const auto& c : cases)
    EXPECT_EQ(headerDateText(Date::fromYMD(c.y, c.m, c.d)), c.text);
}

TEST(StatusLine, PeriodText) {
  const Date end = Date::fromYMD(2024, 3, 31);
  // The count is the difference of the dates, 31 - 1 = 30, and a difference of 1 drops the plural.
  // Without a start date there is no count.
  EXPECT_EQ(periodText(Date::fromYMD(2024, 3, 1), end), "Period 01/03/24 to 31/03/24  30 Days");
  EXPECT_EQ(periodText(Date::fromYMD(2024, 3, 30), end), "Period 30/03/24 to 31/03/24  1 Day");
  EXPECT_EQ(periodText(Date(), end), "Period   /  /   to 31/03/24");  // blank date slots
}

TEST(PromptRow, ProgressMessagesAndMarkers) {
  // A leading "X" asks for the wait message, and two characters are dropped whatever the second
  // is: "Xmas" leaves "as", and "XY" leaves nothing to add. The marker, when given, overrides the
  // default: false takes the arrows off a wait message, true puts them round ordinary text.
  struct Case { const char* text; std::optional<bool> marker; const char* shown; } cases[] = {
      {"X", {}, "<< Please wait a moment >>"},
      {"X Saving", {}, "<< Please wait a moment   Saving >>"},
      {"Xmas", {}, "<< Please wait a moment   as >>"},
      {"X Saving", false, "Please wait a moment   Saving"},
      {"XY", {}, "<< Please wait a moment >>"},
      {"  Enter the code  ", {}, "Enter the code"},
      {"Enter the code", true, "<< Enter the code >>"},
      {"", {}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(promptText(c.text, c.marker), c.shown) << c.text;
}

TEST(TextFields, PadCentreTrim) {
  EXPECT_EQ(padRight("abc", 5), "abc  ");
  // Text that is too long is cut on the right, by padRight and centre alike.
  EXPECT_EQ(padRight("abcdef", 4), "abcd");
  EXPECT_EQ(padRight("abc", 0), "");
  // Three spare cells split as one before and two after: the odd one goes to the right.
  EXPECT_EQ(centre("ab", 5), " ab  ");
  EXPECT_EQ(centre("abcdef", 4), "abcd");
  EXPECT_EQ(trim("  a b  "), "a b");
  EXPECT_EQ(trim("   "), "");
}

TEST(PagedDisplay, PagePrompts) {
  // A single page takes any key. Otherwise the first page offers no way up and the last no way
  // down.
  EXPECT_EQ(displayPagePrompt(1, 1), "Page 1 of 1 - Press any key to exit");
  EXPECT_EQ(displayPagePrompt(1, 3), "Page 1 of 3 - Press [PgDn][Enter][Down]  or [Esc] to exit");
  EXPECT_EQ(displayPagePrompt(2, 3),
            "Page 2 of 3 - Press [PgUp][Up] [PgDn][Enter][Down]  or [Esc] to exit");
  EXPECT_EQ(displayPagePrompt(3, 3), "Page 3 of 3 - Press [PgUp][Up]  or [Esc] to exit");
}

TEST(MenuEngine, KeyLabels) {
  const char* labels[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9",
                          "A", "B", "C", "H", "P", "Q", "X", " "};
  for (int n = 1; n <= 17; ++n) EXPECT_EQ(menuKeyLabel(n), labels[n - 1]) << n;
}

TEST(StepDialogue, TrapAction) {
  // Up goes back one step but never below 1.
  EXPECT_EQ(TRAPACTION(1, key::Up), 1);
  EXPECT_EQ(TRAPACTION(3, key::Up), 2);
  EXPECT_EQ(TRAPACTION(4, key::PgDn), 6);
  EXPECT_EQ(TRAPACTION(4, key::PgUp), 1);
  // Esc gives 99 whatever comes next in the dialogue, while keys without a meaning of their own,
  // such as "x", move on one step like Enter.
  EXPECT_EQ(TRAPACTION(4, key::Esc), 99);
  EXPECT_EQ(TRAPACTION(4, key::Enter), 5);
  EXPECT_EQ(TRAPACTION(4, 'x'), 5);
}

// A grid of 50 items, 20 lines a page. After a redraw its screen draws the page
// from the current item (moving it on by the lines drawn) and calls EMPTYSPACE.
class GridPagingTest : public ::testing::Test {
 protected:
  GridPaging g{50, 20};
};

TEST_F(GridPagingTest, PgUpWithinAPageThenBackAPageThenAtTop) {
  g.current = 26;  // line 5 of page 2
  g.line = 5;
  // The first PgUp only returns to the top of the page, 26 - 5 = 21, which needs no redraw. The
  // second goes back a page, and the third finds no page left and sets atTop.
  KEYLAST(g, false, key::PgUp);
  EXPECT_EQ(g.current, 21);
  EXPECT_EQ(g.line, 0);
  EXPECT_FALSE(g.redraw);
  KEYLAST(g, false, key::PgUp);
  EXPECT_EQ(g.current, 1);
  EXPECT_TRUE(g.redraw);
  EXPECT_FALSE(g.atTop);
  KEYLAST(g, false, key::PgUp);
  EXPECT_TRUE(g.atTop);
  EXPECT_EQ(g.current, 1);
}

TEST_F(GridPagingTest, UpOnTheFirstLineOfPageThreeResumesOnTheLastLineOfPageTwo) {
  g.current = 41;
  g.line = 0;
  KEYLAST(g, false, key::Up);
  EXPECT_TRUE(g.steppedBack);
  EXPECT_TRUE(g.redraw);
  // Current goes to the start of page 2, not to item 40, because the redraw draws from the current
  // item. The steppedBack flag carries the wish for the last line over to EMPTYSPACE.
  EXPECT_EQ(g.current, 21);
  g.drawn = 20;
  g.current += 20;  // the screen draws items 21 to 40
  EMPTYSPACE(g, 5);
  EXPECT_EQ(g.current, 40);
  EXPECT_EQ(g.line, 19);
  EXPECT_FALSE(g.steppedBack);
}

TEST_F(GridPagingTest, LineMovesPgDnAndEsc) {
  KEYLAST(g, false, key::Up);  // first line of the first page: nothing
  EXPECT_EQ(g.current, 1);
  EXPECT_FALSE(g.redraw);
  KEYLAST(g, false, key::Enter);
  KEYLAST(g, false, key::Down);
  EXPECT_EQ(g.current, 3);
  EXPECT_EQ(g.line, 2);
  // Left acts as Up does, and Enter above acted as Down.
  KEYLAST(g, false, key::Left);
  EXPECT_EQ(g.current, 2);
  EXPECT_EQ(g.line, 1);
  // PgDn goes to the start of the next page, not 20 items on: from item 2 it lands on 21. The key
  // itself is returned.
  EXPECT_EQ(KEYLAST(g, false, key::PgDn), key::PgDn);
  EXPECT_EQ(g.current, 21);
  EXPECT_EQ(g.line, 0);
  EXPECT_TRUE(g.redraw);
  // Esc puts current one past the 50 items.
  KEYLAST(g, false, key::Esc);
  EXPECT_EQ(g.current, 51);
}

TEST_F(GridPagingTest, AFreshPageResumesOnItsFirstLine) {
  g.current = 41;
  g.drawn = 10;  // items 41 to 50
  g.current += 10;
  // Without steppedBack, EMPTYSPACE takes off the lines drawn: 51 - 10 = 41.
  EMPTYSPACE(g, 5);
  EXPECT_EQ(g.current, 41);
  EXPECT_EQ(g.line, 0);
}

// With moveRecords the current table's record follows the current item, also
// over page steps and past the end.
TEST(GridPagingRecords, TheRecordFollowsTheItem) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("qv-grid-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "ITEMS.DBF").string();
  ASSERT_TRUE(tables::CREATE(path, {{"CODE", tables::FieldType::Character, 6, 0}}));
  tables::SELECT(1);
  ASSERT_TRUE(tables::USE(path, "ITEMS"));
  for (int i = 0; i < 50; ++i) tables::APPENDBLANK();
  // Appending leaves the table on its last record; record 1 must be current to match item 1.
  tables::GOTOP();

  GridPaging g{50, 20};
  for (int key : {key::Down, key::Down, key::Down}) KEYLAST(g, true, key);
  EXPECT_EQ(tables::RECNO(), g.current);  // item 4
  KEYLAST(g, true, key::PgDn);
  EXPECT_EQ(tables::RECNO(), 21);
  EXPECT_EQ(g.current, 21);
  KEYLAST(g, true, key::Down);
  KEYLAST(g, true, key::PgUp);
  EXPECT_EQ(tables::RECNO(), 21);
  // The record goes to 1, where the redraw starts, and not to 20, the item above.
  KEYLAST(g, true, key::Up);  // the first line of page 2: back to page 1
  EXPECT_EQ(tables::RECNO(), 1);
  // Item 51 has no record, so the table stands at end of file.
  KEYLAST(g, true, key::Esc);
  EXPECT_TRUE(tables::ISEOF());
  // The table is closed before its folder is deleted.
  tables::CLOSEALL();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qv
