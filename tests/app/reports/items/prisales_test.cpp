// The sales reports of a bar on the recording device: the period columns from
// the house record, each report's factors (comparisons scale to this period's
// takings, per 10,000, history), an earlier period without takings left blank
// and out of the totals, an item sold only earlier, the averages with their
// takings rows, and the early exits (NIL takings, no lines) that print nothing
// and hide deleted records again.
#include "app/reports/items/PRISALES.h"

#include "app/jobs/HOUSEREC.h"
#include "app/jobs/MAKEFILE.h"
#include "app/reports/audit/REPDRAW.h"
#include "app/reports/audit/report_fixture.h"
#include "app/toolkit/PRINTSES.h"

namespace qv::testing {

namespace {

class SalesReports : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    ASSERT_TRUE(HOUSMAKE(kHouse));
    ASSERT_TRUE(FILEMAKE(kHouse, "HIST"));
    makeFixtureHouse();
    houseRecord();
    setYield("010001", 2);
    {
      tb::AreaGuard keep;
      tb::SELECT("PROD");
      ASSERT_TRUE(tb::SEEK("010001"));
      tb::REPLACE("DESC", "BITTER");
    }
    setYield("020001", 1);
    // Bar 01: 2000.00 taken now, 1000.00 the period before, none recorded the
    // one before that, 500.00 the fourth.
    barFields("01", {{"TAKEINC", "2000"}, {"LASTTAKINC", "1000"}, {"LASTTAKIN2", "0"}, {"LASTTAKIN3", "500"}});
    lineFields("01010001", {{"OLDSALE", 5}, {"OLDSAL2", 7}, {"OLDSAL3", 4}});
    lineFields("01020001", {{"OLDSALE", 3}});
    product("020002", {.cost = 10});
    setYield("020002", 1);
    line("01", "020002", 0, 0, 0, 0, 30);
    lineFields("01020002", {{"OLDSAL3", 2}});  // sold only in an earlier period
    history(Date::fromYMD(2024, 3, 3), 28, 1000, -40);
  }

  // Closed on 31st March 2024 after 28 days; the periods before opened on the
  // 3rd of March, 4th of February, 7th of January and 10th of December.
  static void houseRecord() {
    tb::AreaGuard keep;
    ASSERT_TRUE(tb::SELECT("HOUS"));
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("OPENDATE", Date::fromYMD(2024, 3, 3));
    ASSERT_TRUE(WRITECLOSDATE(Date::fromYMD(2024, 3, 31)));
    tb::REPLACE("DAYS", 28);
    tb::REPLACE("LASTDAT2", Date::fromYMD(2024, 2, 4));
    tb::REPLACE("LASTDAT3", Date::fromYMD(2024, 1, 7));
    tb::REPLACE("LASTDAT4", Date::fromYMD(2023, 12, 10));
  }
  static void setYield(const std::string& item, double yield) {
    tb::AreaGuard keep;
    tb::SELECT("PROD");
    ASSERT_TRUE(tb::SEEK(item));
    tb::REPLACE("YIELD", yield);
  }
  static void lineFields(const std::string& barcode, const std::vector<std::pair<std::string, double>>& fields) {
    tb::AreaGuard keep;
    tb::SELECT("TRAN");
    ASSERT_TRUE(tb::SEEK(barcode)) << barcode;
    for (const auto& [name, value] : fields) tb::REPLACE(name, value);
  }
  static void history(Date closing, int days, double takings, double result) {
    tb::AreaGuard keep;
    ASSERT_TRUE(tb::SELECT("HIST"));
    ASSERT_TRUE(tb::APPENDBLANK());
    tb::REPLACE("CLOSDATE", closing);
    tb::REPLACE("NODAYS", days);
    tb::REPLACE("TAKEINCL", takings);
    tb::REPLACE("RESULT", result);
  }
  // Runs the report for bar 01 through the menu entry, then Esc at the next bar.
  static void run(const SalesChoice& choice) {
    screen::loadScript("type 01\nEnter\nEsc\n");
    PRISALES(true, choice);
  }
  // The same when a message is expected before the next bar is asked.
  static void runToMessage(const SalesChoice& choice) {
    screen::loadScript("type 01\nEnter\nsnap message\nEnter\nEsc\n");
    PRISALES(true, choice);
  }
};

TEST_F(SalesReports, TheColumnsFollowTheHouseRecordWhileTheyHaveLabels) {
  const SalesColumns c = SALESCOLUMNS("01", {});
  const char* labels[] = {"31/03/24", "03/03/24", "04/02/24", "07/01/24", "10/12/23", "  /  /  "};
  const int days[] = {28, 28, 28, 28, 0, 0};
  for (int k = 0; k < kSalesColumns; ++k) {
    EXPECT_EQ(c[static_cast<std::size_t>(k)].label.dmy(), labels[k]) << k;
    EXPECT_EQ(c[static_cast<std::size_t>(k)].days, days[k]) << k;
  }
  EXPECT_FALSE(c[2].hasFactor);  // no takings recorded
  EXPECT_DOUBLE_EQ(c[1].factor, 2.0);
  EXPECT_DOUBLE_EQ(c[3].factor, 4.0);
}

TEST_F(SalesReports, EachReportScalesTheEarlierPeriodsItsOwnWay) {
  struct Case {
    const char* name;
    SalesChoice choice;
    const char* document;
    std::vector<Cell> cells;
  };
  // Bitter (yield 2): 10 sold now, 5, 7 and 4 before; gin: 10 now, 3 before;
  // tonic: 2 four periods ago only. The third column has no takings: blank.
  const std::vector<Case> cases = {
      {"comparisons", {}, "240331-001-Crown & Anchor-Sales 01",
       {{1, 10, 66, "20"}, {1, 10, 75, "20"}, {1, 10, 84, ""}, {1, 10, 93, "32"}, {1, 10, 126, "4"},
        {1, 12, 66, "20"}, {1, 12, 75, "20"}, {1, 12, 84, ""}, {1, 12, 93, "32"},
        {1, 16, 66, "10"}, {1, 16, 75, "6"}, {1, 17, 66, ""}, {1, 17, 93, "8"},
        {1, 19, 66, "10"}, {1, 19, 75, "6"}, {1, 19, 93, "8"}}},
      {"per 10,000", {.per10000 = true}, "240331-001-Crown & Anchor-Sales per 1000001",
       {{1, 10, 66, "100"}, {1, 10, 75, "100"}, {1, 10, 84, ""}, {1, 10, 93, "160"}, {1, 12, 93, "160"}}},
      {"history", {.history = true}, "240331-001-Crown & Anchor-Sales History01",
       {{1, 10, 66, "20"}, {1, 10, 75, "10"}, {1, 10, 84, ""}, {1, 10, 93, "8"}, {1, 10, 126, "38"},
        {1, 12, 126, "38"}, {1, 17, 93, "2"}, {1, 17, 126, "2"}, {1, 19, 126, "15"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run(c.choice);
    ASSERT_EQ(doc().pages.size(), 1u);
    EXPECT_EQ(doc().title, c.document);
    expectCells({{1, 5, 64, "31/03/24"}, {1, 5, 73, "03/03/24"}, {1, 5, 82, "04/02/24"}, {1, 5, 91, "07/01/24"},
                 {1, 5, 100, ""}, {1, 8, 20, "BEER"}, {1, 14, 20, "SPIRITS"}, {1, 10, 18, "10001"}});
    expectCells(c.cells);
  }
  EXPECT_NE(doc().find(1, "SALES HISTORY"), nullptr);
}

TEST_F(SalesReports, ComparisonsSayHowTheyAreAdjusted) {
  run({});
  EXPECT_EQ(at(1, 70, 68), "NB. All sales figures are adjusted in line with latest period's takings for like comparison");
  EXPECT_EQ(at(1, 70, 126), "Page   1");
  EXPECT_EQ(at(1, 2, 68), "(in measures)");
  EXPECT_NE(doc().find(1, "SALES COMPARISONS"), nullptr);
}

TEST_F(SalesReports, WeeklyAveragesBeginWithTheTakingsRows) {
  run({.average = true});
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-AvWkySales01");
  // This period: 2000.00 taken, 1500.00 estimated; the one before, from its
  // history record: 1000.00 taken, 40.00 short.
  expectCells({
      {1, 8, 14, "Average Actual Weekly Takings"}, {1, 8, 66, "500"}, {1, 8, 75, "250"},
      {1, 9, 14, "Average Estimated Weekly Takings"}, {1, 9, 66, "375"}, {1, 9, 75, "260"},
      {1, 10, 14, "Average Weekly Surplus/Shortage"}, {1, 10, 66, "125"}, {1, 10, 75, "-10"},
      {1, 13, 20, "BEER"}, {1, 15, 66, "5"}, {1, 15, 75, "3"}, {1, 15, 84, "4"}, {1, 15, 126, "4"},
  });
}

TEST_F(SalesReports, UnitsStayAsStoredInTheCategorysQuantityMode) {
  run({.average = true, .units = true});
  // The bitter's 10 units over 28 days are 2.5 a week, in tenths on the column.
  EXPECT_EQ(at(1, 2, 68), "(in units)");
  EXPECT_EQ(at(1, 15, 64), "2.5");
  EXPECT_EQ(op(1, 15, 64)->justify, printing::Justify::Decimal);
  EXPECT_EQ(at(1, 15, 66), "");  // nothing where measures would stand
}

TEST_F(SalesReports, SixPeriodAveragesListEveryPeriodsSales) {
  run({.average = true, .sixPeriods = true});
  EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-AvWkySales6Period01");
  // 112 days: the bitter's 26 units are 52 measures, 3.25 a week.
  EXPECT_EQ(at(1, 4, 109), "-----------------------  Actual Sales  (112 days)  -----------------------");
  expectCells({
      {1, 5, 89, "31/03/24"}, {1, 6, 89, "(28 days)"}, {1, 5, 113, "07/01/24"}, {1, 5, 121, "10/12/23"}, {1, 6, 121, "(0 days)"},
      {1, 10, 7, "BITTER"}, {1, 10, 42, "50.00"}, {1, 10, 69, "4"}, {1, 10, 83, "3"}, {1, 10, 92, "20"},
      {1, 10, 100, "10"}, {1, 10, 108, "14"}, {1, 10, 116, "8"},
  });
}

TEST_F(SalesReports, EarlyExitsPrintNothingAndHideDeletedRecordsAgain) {
  ASSERT_TRUE(tb::SETDELETED());
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"NIL takings", [] { barFields("01", {{"TAKEINC", "0"}}); }, "Takings this period are currently recorded as NIL"},
      {"no lines",
       [] {
         tb::AreaGuard keep;
         tb::SELECT("TRAN");
         for (tb::SEEK("01"); !tb::ISEOF() && tb::FIELDC("BAR") == "01"; tb::SKIP()) {
           for (const char* f : {"CLOS", "SALE", "OLDSALE", "OLDSAL2", "OLDSAL3"}) tb::REPLACE(f, 0.0);
         }
       },
       "No transactions found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    // A document of its own before, which the report must not replace.
    ASSERT_TRUE(BEGINREPORT(true, "Marker", "Marker"));
    ENDPRINT(true);
    runToMessage({});
    EXPECT_NE(screen::lastSnap().find(c.message), std::string::npos) << screen::lastSnap();
    EXPECT_EQ(doc().title, "240331-001-Crown & Anchor-Marker");
    EXPECT_TRUE(tb::SETDELETED());
    barFields("01", {{"TAKEINC", "2000"}});
  }
}

TEST_F(SalesReports, DeletedLinesAreListedWhileTheReportRuns) {
  {
    tb::AreaGuard keep;
    tb::SELECT("TRAN");
    ASSERT_TRUE(tb::SEEK("01020001"));
    tb::DELETE();
  }
  run({.history = true});
  EXPECT_EQ(at(1, 16, 20), "");  // description only: the product has none
  EXPECT_EQ(at(1, 16, 66), "10");
  EXPECT_TRUE(tb::SETDELETED());
}

}  // namespace

}  // namespace qv::testing
