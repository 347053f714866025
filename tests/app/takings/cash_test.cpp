// The cash reconciliation through a real cash table and key scripts on the
// headless screen: the weeks of a whole stock period, the rows of the current
// week for a stocktake on a Monday and on a Thursday, the previous-week line,
// the expected cash of a worked example and a house without a cash record.
#include <gtest/gtest.h>

#include "../entry/entry_fixture.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/takings/CASHREAD.h"
#include "app/takings/CASHRECO.h"
#include "platform/screen/screen.h"
#include "platform/text/TEXTUTIL.h"

namespace qv::testing {
namespace {

TEST(CashWeeks, LabelsAndLengthsOfTheWeeksOfAPeriod) {
  struct Case {
    const char* what;
    Date opening, closing;
    int startDay;
    std::vector<std::string> labels;
    bool tooLong;
  };
  const Date mon = Date::fromYMD(2023, 3, 6);  // a Monday
  const std::vector<Case> cases = {
      {"opens on the first day: whole weeks", mon, mon + 14, 2, {"12/03  7", "19/03  7"}, false},
      {"opens mid-week: an odd first week", mon + 2, mon + 14, 2, {"  ODD  5", "19/03  7"}, false},
      {"closes mid-week: an odd last week", mon, mon + 10, 2, {"12/03  7", "  ODD  3"}, false},
      {"Sunday weeks", mon, mon + 14, 1, {"  ODD  6", "18/03  7", "  ODD  1"}, false},
      {"shorter than a week", mon, mon + 4, 2, {"  ODD  4"}, false},
      {"sixty days: seven weeks and the message", mon, mon + 60, 2,
       {"12/03  7", "19/03  7", "26/03  7", "02/04  7", "09/04  7", "16/04  7", "23/04  7"}, true},
  };
  for (const Case& c : cases) {
    const CashWeeks weeks = CASHWEEKS(c.opening, c.closing, c.startDay);
    std::vector<std::string> labels;
    for (const CashWeek& w : weeks.weeks) labels.push_back(w.label);
    EXPECT_EQ(labels, c.labels) << c.what;
    EXPECT_EQ(weeks.tooLong, c.tooLong) << c.what;
    if (!c.tooLong) {
      ASSERT_FALSE(weeks.weeks.empty());
      EXPECT_EQ(weeks.weeks.back().last, c.closing - 1) << c.what;
    }
  }
}

TEST(CashFigures, TheWorkedExampleExpectsThreeHundredAndFifty) {
  CashRecord c;
  c.broughtForward = 100;
  c.takings.resize(7);
  c.takings[0].amounts = {600, 300, 0};
  c.takings[3].amounts = {0, 0, 100};
  c.petty.resize(7);
  c.petty[1].amount = 50;
  c.bankings.resize(7);
  c.bankings[0].amount = 800;
  c.cashFloat = 100;
  c.money.resize(15);
  c.money[0].amount = 300;
  c.money[4].amount = 40;
  const CashFigures f = CASHFIGURES(c);
  EXPECT_DOUBLE_EQ(f.expected, 350.00);
  EXPECT_DOUBLE_EQ(f.counted, 340.00);
  EXPECT_DOUBLE_EQ(f.difference, -10.00);
  c.weekTotals = {10, 20, 30};  // the previous week counts too
  EXPECT_DOUBLE_EQ(CASHFIGURES(c).expected, 410.00);
}

class CashScreenTest : public EntryScreenTest {
 protected:
  void SetUp() override {
    EntryScreenTest::SetUp();
    ASSERT_TRUE(CASHMAKE(kHouse));
    makeHouse(1, 1);
    STARTDAY(2);  // Monday
    DIRECTTAKE(0);
  }
  // The stored record, read back through the readers.
  CashRecord stored() {
    tb::AreaGuard keep;
    tb::SELECT(Area::Cash);
    EXPECT_TRUE(FILEOPEN(kHouse, Area::Cash));
    tb::GOTOP();
    CashRecord r = READCASH();
    tb::CLOSE();
    return r;
  }
  void period(Date opening, Date closing, int span) {
    ODATE = opening;
    CDATE = closing;
    NNODAYS = closing - opening;
    CASHREC(span);
  }
  static bool has(const std::string& row, const std::string& text) { return row.find(text) != std::string::npos; }
};

TEST_F(CashScreenTest, AHouseWithoutACashRecordGetsOneStartingOnSunday) {
  period(Date::fromYMD(2023, 3, 6), Date::fromYMD(2023, 3, 13), 1);
  keys({"Esc"});
  CASHRECO();
  tb::AreaGuard keep;
  tb::SELECT(Area::Cash);
  ASSERT_TRUE(FILEOPEN(kHouse, Area::Cash));
  EXPECT_EQ(tb::LASTREC(), 1);
  EXPECT_DOUBLE_EQ(tb::FIELDN("STARTDAY"), 1);
  tb::CLOSE();
}

TEST_F(CashScreenTest, TheCurrentWeekForAStocktakeOnAMondayAndOnAThursday) {
  // Monday 13 March: the rows are the Monday to Sunday before it, all with a day.
  period(Date::fromYMD(2023, 3, 6), Date::fromYMD(2023, 3, 13), 1);
  keys({"snap monday", "Esc"});
  CASHRECO();
  std::vector<std::string> snap = rows(screen::lastSnap());
  ASSERT_GT(snap.size(), 16u);
  EXPECT_TRUE(has(snap[9], "MON 06/03/23  1")) << snap[9];
  EXPECT_TRUE(has(snap[15], "SUN 12/03/23  1")) << snap[15];
  EXPECT_EQ(stored().takings[0].date, Date::fromYMD(2023, 3, 6));

  // Thursday 16 March: Monday to Wednesday with a day, Thursday without,
  // Friday to Sunday hidden and their amounts cleared. The first date is kept
  // from the last opening only while it is set: clear it to recompute.
  {
    tb::AreaGuard keep;
    tb::SELECT(Area::Cash);
    ASSERT_TRUE(FILEOPEN(kHouse, Area::Cash));
    tb::REPLACE("TAKEDATE1", Date());
    tb::REPLACE("TAKE1DAY6", 55.0);
    tb::CLOSE();
  }
  period(Date::fromYMD(2023, 3, 9), Date::fromYMD(2023, 3, 16), 1);
  keys({"snap thursday", "Esc"});
  CASHRECO();
  snap = rows(screen::lastSnap());
  EXPECT_TRUE(has(snap[9], "MON 13/03/23  1")) << snap[9];
  EXPECT_TRUE(has(snap[11], "WED 15/03/23  1")) << snap[11];
  EXPECT_TRUE(has(snap[12], "THU 16/03/23")) << snap[12];
  EXPECT_FALSE(has(snap[12], "16/03/23  1")) << snap[12];
  EXPECT_FALSE(has(snap[13], "FRI")) << snap[13];
  EXPECT_DOUBLE_EQ(stored().takings[5].amounts[0], 0.0);
}

TEST_F(CashScreenTest, PreviousAndCurrentWeekAddTheWeekLineOnAThursday) {
  WEEKENDING(true);
  period(Date::fromYMD(2023, 3, 9), Date::fromYMD(2023, 3, 16), 2);
  // The cursor starts on the brought-forward amount, then the week line.
  keys({"Enter", "type 70", "Enter", "snap week", "Esc"});
  CASHRECO();
  const std::vector<std::string> snap = rows(screen::lastSnap());
  EXPECT_TRUE(has(snap[9], "W/E 12/03/23  7")) << snap[9];
  EXPECT_TRUE(has(snap[9], "70.00")) << snap[9];
  EXPECT_TRUE(has(snap[10], "MON 13/03/23  1")) << snap[10];
  EXPECT_TRUE(has(snap[18], "Press [F3] to change headings")) << snap[18];
  EXPECT_TRUE(has(snap[25], "70.00")) << snap[25];  // expected cash
  EXPECT_DOUBLE_EQ(stored().weekTotals[0], 70.00);
}

TEST_F(CashScreenTest, TheWorkedExampleOnBothViewsAndStored) {
  period(Date::fromYMD(2023, 3, 6), Date::fromYMD(2023, 3, 13), 1);
  // Takings view: brought forward 100, the date kept, 1,000.00 on Monday,
  // then down past the other rows (the PgDn of the read ends it: the money view
  // follows). Fields: b/f, date, 7 x 3 amounts, other, float, introduced, then
  // the bankings (date, reference, amount) and the petty cash.
  std::vector<std::string> script = {"type 100", "Enter", "Enter", "type 1000", "Enter"};
  for (int n = 0; n < 20; ++n) script.push_back("Enter");  // the other takings
  script.insert(script.end(), {"Enter", "type 100", "Enter", "Enter",  // other income, float, introduced
                               "Enter", "type PAYING IN 1", "Enter", "type 800", "Enter"});  // banking 1
  for (int n = 0; n < 6 * 3; ++n) script.push_back("Enter");  // bankings 2 to 7
  script.insert(script.end(), {"Enter", "type STAMPS", "Enter", "type 50", "Enter", "snap takings",
                               "PgDn",                               // the money view
                               "type 300", "Enter", "type 40", "Enter", "snap money",
                               "F3", "type NOTES", "Enter", "Esc",   // the headings box
                               "Esc"});
  keys(script);
  CASHRECO();
  EXPECT_TRUE(screen::scriptDone());
  const std::vector<std::string> money = rows(screen::lastSnap());
  ASSERT_GT(money.size(), 27u);
  EXPECT_TRUE(has(money[25], "350.00")) << money[25];
  EXPECT_TRUE(has(money[26], "340.00")) << money[26];
  EXPECT_TRUE(has(money[27], "-10.00")) << money[27];
  const CashRecord r = stored();
  EXPECT_DOUBLE_EQ(r.broughtForward, 100.00);
  EXPECT_DOUBLE_EQ(r.takings[0].amounts[0], 1000.00);
  EXPECT_DOUBLE_EQ(r.cashFloat, 100.00);
  EXPECT_DOUBLE_EQ(r.bankings[0].amount, 800.00);
  EXPECT_EQ(trim(r.bankings[0].text), "PAYING IN 1");
  EXPECT_DOUBLE_EQ(r.petty[0].amount, 50.00);
  EXPECT_DOUBLE_EQ(r.money[0].amount, 300.00);
  EXPECT_DOUBLE_EQ(r.money[1].amount, 40.00);
  EXPECT_EQ(trim(r.money[0].heading), "NOTES");
  const CashFigures f = CASHFIGURES(r);
  EXPECT_DOUBLE_EQ(f.expected, 350.00);
  EXPECT_DOUBLE_EQ(f.difference, -10.00);
}

TEST_F(CashScreenTest, AmountsBeyondThePictureAreRefused) {
  period(Date::fromYMD(2023, 3, 6), Date::fromYMD(2023, 3, 13), 1);
  const int beeps = screen::beepCount();
  keys({"type 123456789", "Enter", "Esc"});  // "999999.99": a ninth digit is refused
  CASHRECO();
  EXPECT_GT(screen::beepCount(), beeps);
  EXPECT_DOUBLE_EQ(stored().broughtForward, 123456.78);
}

}  // namespace
}  // namespace qv::testing
