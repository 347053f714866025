// The takings rows of a period: the layouts of every method over the worked
// dates, and what Start New Period and the house settings form do to them.
#include "app/takings/TAKEROWS.h"

#include <gtest/gtest.h>

#include "../results/house_fixture.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "app/takings/TAKERULE.h"

namespace qv::testing {
namespace {

// Shortens the worked dates, which are given as year, month and day.
Date d(int y, int m, int day) { return Date::fromYMD(y, m, day); }
// Days of the week count from Sunday as 1, so Monday is 2 and the Wednesday used further down is
// 4.
constexpr int kMonday = 2;

// The expected rows are written as start date, number of days, a flag that is false on a deduction
// row, and the amount taken.
struct LayoutCase {
  const char* name;
  int method;
  Date opening, closing;
  bool rowsRemain;
  std::vector<TakingsRow> rows;
};

TEST(TakingsLayout, RowsOfEachMethodOverTheWorkedPeriods) {
  // The closing date is not counted: the row from 27 March has 2 days (27 and 28) when closing is
  // the 29th. A period that opens inside a week or month still gets the whole week or month as a
  // row, preceded by a deduction row for the days before opening. Opening on Wednesday 1 March
  // gives 27 February twice, first with 2 days to deduct and then with the full 7. Opening on 15
  // March gives 14 days to deduct from a 31-day March.
  const LayoutCase cases[] = {
      {"weekly from a Wednesday, weeks from Monday", 2, d(2023, 3, 1), d(2023, 3, 29), false,
       {{d(2023, 2, 27), 2, false, 0}, {d(2023, 2, 27), 7, true, 0}, {d(2023, 3, 6), 7, true, 0},
        {d(2023, 3, 13), 7, true, 0}, {d(2023, 3, 20), 7, true, 0}, {d(2023, 3, 27), 2, true, 0}}},
      {"weekly, rows left from last period: no deduction row", 3, d(2023, 3, 29), d(2023, 4, 12), true,
       {{d(2023, 3, 27), 7, true, 0}, {d(2023, 4, 3), 7, true, 0}, {d(2023, 4, 10), 2, true, 0}}},
      {"weekly from the first day of the week", 2, d(2023, 3, 6), d(2023, 3, 20), false,
       {{d(2023, 3, 6), 7, true, 0}, {d(2023, 3, 13), 7, true, 0}}},
      {"monthly 15 March to 12 April", 6, d(2023, 3, 15), d(2023, 4, 12), false,
       {{d(2023, 3, 1), 14, false, 0}, {d(2023, 3, 1), 31, true, 0}, {d(2023, 4, 1), 11, true, 0}}},
      {"monthly over February of a leap year", 7, d(2024, 2, 1), d(2024, 3, 10), false,
       {{d(2024, 2, 1), 29, true, 0}, {d(2024, 3, 1), 9, true, 0}}},
      {"daily: the opening date to the day before closing", 4, d(2023, 3, 1), d(2023, 3, 4), false,
       {{d(2023, 3, 1), 1, true, 0}, {d(2023, 3, 2), 1, true, 0}, {d(2023, 3, 3), 1, true, 0}}},
      {"total: one row of 0 days", 1, d(2023, 3, 1), d(2023, 3, 29), false, {{d(2023, 3, 1), 0, true, 0}}},
      {"no opening date: no rows", 2, Date(), d(2023, 3, 29), false, {}},
  };
  for (const LayoutCase& c : cases)
    EXPECT_EQ(NEWTAKINGSROWS(c.method, kMonday, c.opening, c.closing, c.rowsRemain), c.rows) << c.name;
}

// TAKINGSROWGOES decides which old rows are dropped before a new period is laid out. Only an
// unfinished last week or month is kept, because its days are part of the new period's first row:
// 2 days of 7, or 11 of April's 30. The amount of 50 on each row plays no part in the expected
// answers.
TEST(TakingsLayout, RowsLeftFromThePreviousPeriod) {
  struct Case {
    int method;
    TakingsRow row;
    bool goes;
  } const cases[] = {
      {2, {d(2023, 3, 27), 2, true, 50}, false},   // the part-week that ended the period stays
      {2, {d(2023, 3, 20), 7, true, 50}, true},    // full weeks go
      {2, {d(2023, 2, 27), 2, false, 50}, true},   // the old deduction row goes
      {6, {d(2023, 4, 1), 11, true, 50}, false},   // 11 days, not April's 30: stays
      {6, {d(2023, 3, 1), 31, true, 50}, true},
      {4, {d(2023, 3, 28), 1, true, 50}, true},
      {0, {d(2023, 3, 1), 0, true, 50}, true},     // total: all old rows go
  };
  for (const Case& c : cases) EXPECT_EQ(TAKINGSROWGOES(c.method, c.row), c.goes) << c.method << " " << c.row.days;
}

// Gives each test a house with its takings tables made, weeks starting on Monday and a tax factor
// of 1.2, which the inclusive and exclusive conversions below divide and multiply by.
class TakingsTableTest : public HouseTest {
 protected:
  void SetUp() override {
    HouseTest::SetUp();
    makeHouse(1, 3);
    ASSERT_TRUE(TAKEMAKE(kHouse));
    ASSERT_TRUE(XTAKMAKE(kHouse));
    STARTDAY(kMonday);
    TAX(1.2);
  }
  // Reads a bar's rows back from the table itself, so the tests see what was stored. The open is
  // checked with EXPECT_TRUE because the ASSERT macros cannot be used in a function that returns a
  // value.
  static std::vector<TakingsRow> rowsOf(const std::string& bar) {
    tb::AreaGuard keep;
    tb::SELECT(16);
    EXPECT_TRUE(FILEOPEN(kHouse, 16));
    auto rows = BARTAKINGSROWS(bar);
    tb::CLOSE();
    return rows;
  }
  // The index counts from 0 at the bar's first row: SEEK finds that row and SKIP moves on from it.
  // It must stay within the bar's own rows, as nothing here checks where SKIP lands.
  static void setTake(const std::string& bar, int index, double amount) {
    tb::AreaGuard keep;
    tb::SELECT(16);
    ASSERT_TRUE(FILEOPEN(kHouse, 16));
    tb::SEEK(bar);
    tb::SKIP(index);
    tb::REPLACE("TAKE1", amount);
    tb::CLOSE();
  }
};

// CREATETAKINGS receives only the bars and a flag, so DIRECTTAKE, ODATE and CDATE have to be set
// before each call.
TEST_F(TakingsTableTest, StartNewPeriodKeepsThePartWeekAsTheDeduction) {
  DIRECTTAKE(2);
  ODATE = d(2023, 3, 1);
  CDATE = d(2023, 3, 29);
  ASSERT_TRUE(CREATETAKINGS({"01", "02"}, false));
  EXPECT_EQ(rowsOf("01").size(), 6u);
  setTake("01", 5, 80);  // the 27 March part-week
  // The next period opens on the closing date.
  ODATE = d(2023, 3, 29);
  CDATE = d(2023, 4, 12);
  ASSERT_TRUE(CREATETAKINGS({"01", "02"}, false));
  // The old 2-day row survives with its 80 but its flag turns false, making it the deduction for
  // the full week of 27 March that follows. The other five old rows are gone.
  const std::vector<TakingsRow> want = {{d(2023, 3, 27), 2, false, 80}, {d(2023, 3, 27), 7, true, 0},
                                        {d(2023, 4, 3), 7, true, 0}, {d(2023, 4, 10), 2, true, 0}};
  EXPECT_EQ(rowsOf("01"), want);
  // Bar 02 never had an amount entered, yet its part-week is carried over too: one deduction row
  // and three new ones.
  EXPECT_EQ(rowsOf("02").size(), 4u);
}

TEST_F(TakingsTableTest, MonthlyPartMonthBecomesTheDeduction) {
  DIRECTTAKE(6);
  ODATE = d(2023, 3, 15);
  CDATE = d(2023, 4, 12);
  ASSERT_TRUE(CREATETAKINGS({"01"}, false));
  setTake("01", 2, 300);  // 1 April, 11 days
  ODATE = d(2023, 4, 12);
  CDATE = d(2023, 5, 10);
  ASSERT_TRUE(CREATETAKINGS({"01"}, false));
  // The new period opens on 12 April, so the 11 days already taken (1 to 11 April, 300) stand
  // against a full 30-day April row. May runs from the 1st to the 9th, the day before closing.
  const std::vector<TakingsRow> want = {{d(2023, 4, 1), 11, false, 300}, {d(2023, 4, 1), 30, true, 0},
                                        {d(2023, 5, 1), 9, true, 0}};
  EXPECT_EQ(rowsOf("01"), want);
}

// The total row has 0 days and starts on the opening date, so moving the closing date by a day
// leaves its layout the same and the 1234.5 must survive. The second call passes true, where the
// new-period tests pass false.
TEST_F(TakingsTableTest, NewDatesKeepATotalMethodsAmount) {
  DIRECTTAKE(0);
  ODATE = d(2023, 3, 1);
  CDATE = d(2023, 3, 29);
  ASSERT_TRUE(CREATETAKINGS({"01"}, false));
  setTake("01", 0, 1234.5);
  CDATE = d(2023, 3, 30);
  ASSERT_TRUE(CREATETAKINGS({"01"}, true));
  const std::vector<TakingsRow> want = {{d(2023, 3, 1), 0, true, 1234.5}};
  EXPECT_EQ(rowsOf("01"), want);
}

TEST_F(TakingsTableTest, MethodChanges) {
  // Inclusive to exclusive of the same period: amounts divided, rows kept.
  DIRECTTAKE(2);
  ODATE = d(2023, 3, 1);
  CDATE = d(2023, 3, 29);
  ASSERT_TRUE(CREATETAKINGS({"01"}, false));
  setTake("01", 1, 120);
  {
    // The table is closed and the guard destroyed at the end of this block, before TAKINGSMETHOD
    // runs.
    tb::AreaGuard keep;
    tb::SELECT(17);
    ASSERT_TRUE(FILEOPEN(kHouse, 17));
    SundryRow row = SUNDRYROW("01");
    // The 60 is the addition's amount and the 24 its last figure; both should be divided by the
    // conversion.
    row.additions[0] = {"Part Day", 60, true, 24};
    PUTSUNDRYROW(row);
    tb::CLOSE();
  }
  // With tax at 1.2 the take of 120 becomes 100, and the sundry addition's 60 and 24 become 50 and
  // 20. TAKINGSMETHOD also stores the new method, which the next line checks.
  EXPECT_EQ(TAKINGSMETHOD(2, 3, false, {"01"}), MethodChange::Converted);
  EXPECT_EQ(DIRECTTAKE(), 3);
  EXPECT_DOUBLE_EQ(rowsOf("01")[1].take, 100);
  EXPECT_EQ(rowsOf("01").size(), 6u);
  {
    tb::AreaGuard keep;
    tb::SELECT(17);
    ASSERT_TRUE(FILEOPEN(kHouse, 17));
    // Fetched again from the table, since the row written earlier was only a local copy.
    const SundryRow row = SUNDRYROW("01");
    EXPECT_DOUBLE_EQ(row.additions[0].amount, 50);
    EXPECT_DOUBLE_EQ(row.additions[0].last, 20);
    tb::CLOSE();
  }
  // The way back multiplies by 1.2, so 100 returns to 120.
  EXPECT_EQ(TAKINGSMETHOD(3, 2, false, {"01"}), MethodChange::Converted);
  EXPECT_DOUBLE_EQ(rowsOf("01")[1].take, 120);

  // Weekly to total: the old rows go and the one total row is laid out.
  EXPECT_EQ(TAKINGSMETHOD(2, 0, false, {"01"}), MethodChange::Rebuilt);
  const std::vector<TakingsRow> total = {{d(2023, 3, 1), 0, true, 0}};
  EXPECT_EQ(rowsOf("01"), total);
  // Same method, new first day of the week: rebuilt from the new day.
  DIRECTTAKE(2);
  // Lays out weekly rows from Monday first, so that the change of day has something to rebuild.
  CREATETAKINGS({"01"}, true);
  STARTDAY(4);  // Wednesday: the period starts on it
  // The method is 2 on both sides, so the third argument is what asks for the rebuild. 1 March
  // 2023 is itself a Wednesday, so the first row is a full week with no deduction row before it.
  EXPECT_EQ(TAKINGSMETHOD(2, 2, true, {"01"}), MethodChange::Rebuilt);
  EXPECT_EQ(rowsOf("01").front(), (TakingsRow{d(2023, 3, 1), 7, true, 0}));
  // Same method and no change of day: nothing is done.
  EXPECT_EQ(TAKINGSMETHOD(2, 2, false, {"01"}), MethodChange::None);
}

}  // namespace
}  // namespace qv::testing
