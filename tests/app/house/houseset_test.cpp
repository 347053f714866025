// The House Settings form driven by key scripts: renumbering a house, its
// period dates and the checks behind them.
#include "app/house/HOUSESET.h"
#include "app/jobs/HOUSEREC.h"
#include "platform/screen/screen.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/FRAME.h"
#include "tests/app/jobs/jobs_fixture.h"

namespace qv {
namespace {

namespace tb = qv::tables;
namespace fs = std::filesystem;

// Each test starts with house 001, of stock type 1 and house type 1, made and selected, because
// the form works on whichever house is selected. A test that needs another kind of house makes and
// selects it itself.
class HouseSettings : public JobsScreenTest {
 protected:
  void SetUp() override {
    JobsScreenTest::SetUp();
    // Today is pinned so that limits counted from it, such as 100 days ahead, fall on the same
    // dates at every run.
    TODAYSDATE(Date::fromYMD(2026, 12, 21));
    makeHouse("001", 1, 1, {});
    HOUSE("001");
  }
};

// The cells of the work area (rows 3 to the row above the status line) drawn in
// `attr`, as "row:col" texts.
std::vector<std::string> workAreaCellsIn(const screen::Image& image, screen::Attr attr) {
  // Cells are stored row by row, so row r, column c is at r * width + c. The row number is used as
  // it stands, so the image must have been saved from row 0.
  std::vector<std::string> found;
  const int width = image.right - image.left + 1;
  for (int r = 3; r < STATUSLINE(); ++r)
    for (int c = 0; c < width; ++c)
      if (image.cells.at(static_cast<std::size_t>(r * width + c)).attr == attr)
        found.push_back(std::to_string(r) + ":" + std::to_string(c));
  return found;
}

// The form of a house with a mainstock once showed yellow-on-red bars (the
// house panel's colour, current since the frame was drawn) beside [S], [T],
// [U], across "Leave Blank" and after "No. of Days".
TEST_F(HouseSettings, NoCellOfTheFormTakesThePanelColourOfTheFrame) {
  makeHouse("002", 1, 2, {});
  HOUSE("002");
  BORDERS();
  std::vector<screen::Image> shots;
  // The action keeps a reference to the local list of shots, so the earlier F12 action has to be
  // put back before this test returns.
  const screen::Action before = screen::setKey(screen::key::F12, [&shots] {
    shots.push_back(screen::save(0, 0, MAXROW(), MAXCOL()));
  });
  keys({"F12", "Esc"});
  HOUSESETTINGS(false);
  screen::setKey(screen::key::F12, before);
  ASSERT_EQ(shots.size(), 1u);
  // Comparing lists instead of counting makes a failure print the row and column of each offending
  // cell.
  EXPECT_EQ(workAreaCellsIn(shots[0], screen::parseColour(CCOLOUR(2))), std::vector<std::string>{});
}

TEST_F(HouseSettings, RenumbersEveryFileAndChangesThePeriod) {
  // Dates are typed as day, month and two-digit year: 011126 is 1 November 2026.
  keys({"snap form", "A", "type 002", "Enter", "snap question", "Y",  // renumber
        "B", "type 011126", "Enter", "type 301126", "Enter", "snap dates",  // the period
        "Esc"});
  HOUSESETTINGS(false);
  EXPECT_TRUE(screen::scriptDone());
  EXPECT_NE(snapped("form").find("[A]  House Number"), std::string::npos);
  EXPECT_NE(snapped("form").find("Select information to update [A] to [W], [Esc] when finished"), std::string::npos);
  EXPECT_NE(snapped("question").find("House 001 to number 002 ?"), std::string::npos);
  EXPECT_NE(snapped("dates").find(" 29 Days"), std::string::npos);

  EXPECT_EQ(HOUSE(), "002");
  EXPECT_TRUE(filesWith("001").empty());
  for (const char* file : {"TRANFILE.002", "HOUSEINF.002", "PRODINDX.002", "AREPFILE.002", "TRNWINDX.002"})
    EXPECT_TRUE(DATAEXISTS(file)) << file;
  ASSERT_TRUE(FILEOPEN("002", 7));
  EXPECT_EQ(tb::FIELDC("HSE"), "002");
  EXPECT_EQ(tb::FIELDD("OPENDATE"), Date::fromYMD(2026, 11, 1));
  EXPECT_EQ(READCLOSDATE(), Date::fromYMD(2026, 11, 30));
  // The count is closing date minus opening date, 30 - 1 = 29, so the two end days are not both
  // counted.
  EXPECT_EQ(tb::FIELDN("DAYS"), 29);
  EXPECT_EQ(NEEDDIRSEARCH(), 1);
  EXPECT_EQ(CDATE, Date::fromYMD(2026, 11, 30));  // loaded again on leaving
}

TEST_F(HouseSettings, ARenumberOntoAnExistingHouseIsRefused) {
  makeHouse("005", 1, 1, {});
  // Selected again, so that the form opens on 001 whatever making 005 left selected.
  HOUSE("001");
  keys({"A", "type 005", "Enter", "snap refused", "Enter", "Esc"});
  HOUSESETTINGS(false);
  EXPECT_NE(snapped("refused").find("House Number 005 Already Exists"), std::string::npos);
  EXPECT_TRUE(DATAEXISTS("TRANFILE.001"));
  EXPECT_EQ(HOUSE(), "001");
}

// Calls the file step directly, without the form's own question and check. One clashing file,
// TRANFILE.007, is enough to refuse the whole renumbering: HOUSEINF.001 has no counterpart under
// 007 and still stays where it is.
TEST_F(HouseSettings, RenumberingNeverOverwritesAnotherHousesFiles) {
  std::ofstream(data() + "TRANFILE.007") << "stray";
  EXPECT_FALSE(RENUMBERFILES("001", "007"));
  EXPECT_TRUE(DATAEXISTS("HOUSEINF.001"));
  EXPECT_EQ(readFile(data() + "TRANFILE.007"), "stray");
}

TEST_F(HouseSettings, PeriodChecks) {
  jobui::SETQUIET(true);
  struct Case {
    Date open, close;
    bool invalid;
  };
  const Date today = TODAYSDATE();
  // The cases sit on either side of each limit. Opening today is refused and yesterday accepted;
  // without an opening date, closing 101 days ahead is refused and 100 accepted; a length of 1000
  // days is refused and 999 accepted. Both long periods end before the pinned today, so only their
  // length can decide. Opening and closing on one day is refused, as is a close at the end of
  // 1992.
  for (const Case& c : {Case{today, today + 10, true}, Case{today - 1, today + 10, false},
                        Case{{}, today + 101, true}, Case{{}, today + 100, false},
                        Case{Date::fromYMD(2024, 1, 1), Date::fromYMD(2024, 1, 1) + 1000, true},
                        Case{Date::fromYMD(2024, 3, 1), Date::fromYMD(2024, 3, 1) + 999, false},
                        Case{Date::fromYMD(2026, 5, 1), Date::fromYMD(2026, 5, 1), true},
                        Case{{}, Date::fromYMD(1992, 12, 31), true}}) {
    keys({"Enter"});
    EXPECT_EQ(INVALIDDATES("HOUSEINF", c.open, c.close), c.invalid) << c.open.dmy() << " " << c.close.dmy();
  }
}

TEST_F(HouseSettings, ANewHouseLeftWithoutDatesClosesToday) {
  ASSERT_TRUE(CREATEJOBTABLES("009", "NEW", "PLACE"));
  keys({"Esc"});
  HOUSESETTINGS(true);
  ASSERT_TRUE(FILEOPEN("009", 7));
  EXPECT_EQ(READCLOSDATE(), TODAYSDATE());
  // Only the closing date is filled in. With no opening date there is nothing to count from, so
  // the days stay at 0.
  EXPECT_TRUE(tb::FIELDD("OPENDATE").empty());
  EXPECT_EQ(tb::FIELDN("DAYS"), 0);
}

}  // namespace
}  // namespace qv
