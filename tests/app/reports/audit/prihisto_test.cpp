// The stock audit history on the recording device: closed periods from the
// history table, the current period of the fixture house, the totals and the
// weekly averages; shortages, 300+ days of stock, close-of-business dates and
// the gross-profit-only layout.
#include "app/reports/audit/PRIHISTO.h"

#include "app/jobs/JOBFILES.h"
#include "app/jobs/MAKEFILE.h"
#include "report_fixture.h"

namespace qv::testing {

namespace {

// Closed periods come from records that history() appends, and the current period comes from the
// house's own tables. A house must therefore be open before history() is called, or its check on
// area 6 fails.
class HistoryReport : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    ASSERT_TRUE(FILEMAKE(kHouse, "HIST"));
    NNODAYS = 28;
  }
  // NODAYS is derived from the two dates, so a record cannot disagree with its own period. A
  // failed assertion here ends only this helper, not the calling test.
  static void history(Date open, Date close, std::vector<std::pair<const char*, double>> fields) {
    tb::AreaGuard keep;
    tb::SELECT(6);
    ASSERT_TRUE(tb::USED());
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("OPENDATE", open);
    tb::REPLACE("CLOSDATE", close);
    tb::REPLACE("NODAYS", close - open);
    for (const auto& [name, value] : fields) ASSERT_TRUE(tb::REPLACE(name, value)) << name;
    tb::COMMIT();
  }
  static Date day(int d, int m) { return Date::fromYMD(2024, m, d); }
  // Finds a text anywhere in the row, for marks whose column the test does not fix.
  static bool hasText(int page, double row, const std::string& text) {
    for (const auto& o : doc().textsAt(page, row))
      if (trim(o.text) == text) return true;
    return false;
  }
};

// The first period takes 1200 / 28 = 42.86 a day, and its surplus is 25 / 1200 = 2.1%. The totals
// cover 28 + 29 + 28 = 85 days, as February 2024 has 29. Takings are 1200 + 0 + 1940 = 3140.00,
// the result is 25 - 28 = -3.00, and the weekly average is 3140 / 85 x 7 = 258.59.
TEST_F(HistoryReport, ClosedPeriodsThenTheCurrentOneWithTotals) {
  makeFixtureHouse();
  history(day(6, 1), day(3, 2), {{"TAKEINCL", 1200}, {"TAKEEXCL", 1000}, {"CONSCOST", 400}, {"RESULT", 25},
                                 {"BARRELAGE", 3.5}, {"CLOSCOST", 800}});
  history(day(3, 2), day(3, 3), {{"TAKEINCL", 0}, {"CLOSCOST", 500}});  // stock but no consumption
  PRIHISTO(true, 1, {}, {});
  ASSERT_EQ(doc().pages.size(), 1u);
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-History");
  // Columns are written as offsets from the left edge of the table, which depends on the kind of
  // house.
  const int e = 14;
  expectCells({
      {1, 1, 68, "STOCK AUDIT HISTORY"}, {1, 2, 68, "from 6th January 2024"},
      {1, 5, e + 1, "Stock"}, {1, 5, e + 61, "Barrel"}, {1, 5, e + 77, "Result"},
      // 6th January to 3rd February: 28 days, 600.00 gross profit (60.0%), a surplus.
      {1, 8, e + 1, "03/02/24"}, {1, 8, e + 12, "28"}, {1, 8, e + 24, "1200.00"}, {1, 8, e + 34, "42.86"},
      {1, 8, e + 46, "600.00"}, {1, 8, e + 53, "60.0%"}, {1, 8, e + 62, "3.5"},
      {1, 8, e + 71, "25.00 SURPLUS"}, {1, 8, e + 87, "2.1%"}, {1, 8, e + 100, "800.00"},
      {1, 8, e + 108, "56"},  // 800 / (400 / 28)
      {1, 9, e + 108, "300"},
      // The current period: 1940.00 taken, 28.00 short.
      {1, 10, e + 1, "31/03/24"}, {1, 10, e + 24, "1940.00"}, {1, 10, e + 71, "(28.00 SHORTAGE"},
      {1, 10, e + 87, "1.4%)"},
      {1, 12, e + 1, "TOTALS"}, {1, 12, e + 12, "85"}, {1, 12, e + 24, "3140.00"},
      {1, 12, e + 71, "(3.00 SHORTAGE"},
      {1, 16, e + 39, "Average weekly Takings including VAT"}, {1, 16, e + 50, "258.59"},
      {1, 19, e + 39, "Average weekly Barrelage"},
  });
  // The plus sign is a text of its own beside the 300. It marks stock without consumption, where
  // dividing by daily use gives no number of days; the 56 days in row 8 go without it.
  EXPECT_TRUE(hasText(1, 9, "+"));   // 300 days and more
  EXPECT_FALSE(hasText(1, 8, "+"));
}

// The heading takes the start date asked for, not the opening date of a record. With one period in
// row 8, row 9 stays blank and the totals move up to row 10.
TEST_F(HistoryReport, AStartAfterTheLastRecordPrintsOnlyTheCurrentPeriod) {
  makeFixtureHouse();
  history(day(6, 1), day(3, 2), {{"TAKEINCL", 1200}});
  PRIHISTO(true, 1, day(1, 3), {});
  expectCells({{1, 8, 15, "31/03/24"}, {1, 9, 15, ""}, {1, 10, 15, "TOTALS"}, {1, 2, 68, "from 1st March 2024"}});
}

// The closing dates of both the stored period and the current one print a day early: 3 February as
// the 2nd and 31 March as the 30th.
TEST_F(HistoryReport, CloseOfBusinessDatesPrintTheDayBefore) {
  makeFixtureHouse();
  COB(true);
  history(day(6, 1), day(3, 2), {{"TAKEINCL", 1200}});
  PRIHISTO(true, 1, {}, {});
  expectCells({{1, 8, 15, "02/02/24"}, {1, 9, 15, "30/03/24"}});
}

TEST_F(HistoryReport, ANonFoodHouseUsesTheGrossProfitColumnsFromColumnFourteen) {
  makeHouse(3, 1);
  bar("01");
  barFields("01", {{"TAKEINC", "600"}, {"TAKEEXC", "500"}, {"OPENSTOCK", "300"}, {"PURC1", "200"},
                   {"ALLO1", "10"}, {"ALLO1TYPE", "1"}, {"ALLO2", "24"}, {"ALLO2TYPE", "2"}});
  // The percentage after allowances of a closed period prints as stored, 61.5, while the current
  // period's is worked out from the bar's figures.
  history(day(6, 1), day(3, 2), {{"TAKEINCL", 1200}, {"TAKEEXCL", 1000}, {"CONSCOST", 400}, {"GPAFTERALL", 61.5},
                                 {"CLOSCOST", 800}});
  PRIHISTO(true, 3, {}, {});
  const int e = 14;
  expectCells({
      {1, 5, e + 62, "GP% After"}, {1, 5, e + 76, "Stock on"}, {1, 5, e + 61, ""},
      {1, 8, e + 63, "61.5%"}, {1, 8, e + 77, "800.00"}, {1, 8, e + 85, "56"},
      // Now: 500 taken excl., no stock left, so 500 consumed and no gross profit;
      // after allowances (0 + 10 + 24 / 1.2) x 100 / (500 + 20) = 5.8%.
      {1, 9, e + 46, ""}, {1, 9, e + 63, "5.8%"},
  });
}

// The first heading is one column inside the table's edge, so an edge of 24 puts it at column 25.
TEST_F(HistoryReport, AFoodHouseStartsItsTableAtColumnTwentyFour) {
  makeHouse(2, 1);
  bar("01");
  PRIHISTO(true, 2, {}, {});
  EXPECT_EQ(at(1, 5, 25), "Stock");
}

}  // namespace
}  // namespace qv::testing
